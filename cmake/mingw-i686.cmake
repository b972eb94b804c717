# Cross build for the real target, 32-bit Windows, with Debian's MinGW-w64
# (i686-w64-mingw32). Test executables run under Wine through
# scripts/wine-run.sh, which ctest puts in front of each of them.
#
# The thread model of the compilers is TAVRINK_MINGW_THREADS: "posix" (this
# file's default) for the tests, the host program and GoogleTest, whose
# libstdc++ needs std::mutex and so winpthread; "win32"
# (mingw-i686-win32.cmake) for the DLLs the host loads, which start no
# thread and must carry no threading runtime (see TavrinkWindowsModule).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

if(NOT DEFINED TAVRINK_MINGW_THREADS)
  set(TAVRINK_MINGW_THREADS posix)
endif()
set(TAVRINK_MINGW_HOST i686-w64-mingw32)
set(CMAKE_C_COMPILER ${TAVRINK_MINGW_HOST}-gcc-${TAVRINK_MINGW_THREADS})
set(CMAKE_CXX_COMPILER ${TAVRINK_MINGW_HOST}-g++-${TAVRINK_MINGW_THREADS})
set(CMAKE_RC_COMPILER ${TAVRINK_MINGW_HOST}-windres)

# Libraries and headers come from the MinGW sysroot only, never from the
# build machine's /usr (whose glibc headers would shadow MinGW's). The
# libraries built by scripts/setup-windows.sh are found by explicit paths.
set(CMAKE_FIND_ROOT_PATH /usr/${TAVRINK_MINGW_HOST})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every DLL and executable carries its C and C++ runtime (and, with the
# POSIX thread model, winpthread): the module must import nothing but
# korvex.dll, os_log.dll and system DLLs, and the tests must run under Wine
# without MinGW's runtime DLLs on the search path.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

set(CMAKE_CROSSCOMPILING_EMULATOR
    ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh)
