# Cross build for the real target, 32-bit Windows, with Debian's MinGW-w64
# (i686-w64-mingw32). Test executables run under Wine through
# scripts/wine-run.sh, which ctest puts in front of each of them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(TAVRINK_MINGW_HOST i686-w64-mingw32)
# The POSIX thread model: its libstdc++ has std::mutex and std::thread
# (GoogleTest needs them); winpthread is linked statically like the rest.
set(CMAKE_C_COMPILER ${TAVRINK_MINGW_HOST}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TAVRINK_MINGW_HOST}-g++-posix)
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
