# The 32-bit Windows cross build with the win32 thread model compilers
# (Debian's g++-mingw-w64-i686-win32): a libstdc++ without std::mutex and
# std::thread, and no winpthread. The DLLs the host loads are built with it,
# so that loading them adds no thread-local storage callback of a threading
# runtime, installs no exception handler in the host and imports nothing
# newer than the Windows their header names.
set(TAVRINK_MINGW_THREADS win32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-i686.cmake)
