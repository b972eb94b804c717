# The DLLs the host loads, in the Windows build of the tests.
#
# The tests, GoogleTest and the host program are built with the POSIX thread
# model compilers (GoogleTest needs std::mutex), whose runtime brings
# winpthread into every binary: an import of GetTickCount64 (Vista and
# later), a thread-local storage callback beside the C runtime's two, and a
# vectored exception handler installed at load. None of that may enter the
# host, and the module starts no thread. So tavrink.dll and the stand-ins of
# the host's libraries (korvex.dll, os_log.dll) are built by a configure of
# their own with the win32 thread model compilers (mingw-i686-win32.cmake),
# in <build>/module, straight into this build's bin folder; this build knows
# them as imported targets under their usual names, so that the tests, the
# host program and the package use exactly those DLLs.
include(ExternalProject)

set(TAVRINK_MODULE_BINARY_DIR ${CMAKE_BINARY_DIR}/module)
set(TAVRINK_MODULE_DLLS
    ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/tavrink.dll
    ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/korvex.dll
    ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/os_log.dll)
set(TAVRINK_MODULE_IMPLIBS
    ${TAVRINK_MODULE_BINARY_DIR}/lib/libkorvex.dll.a
    ${TAVRINK_MODULE_BINARY_DIR}/lib/libos_log.dll.a)

# Built at every build of this one (the sources are shared, so only the
# module's own build knows what changed); an up-to-date build costs one make
# run. Its configure step runs on the first build.
ExternalProject_Add(tavrink_module_build
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${TAVRINK_MODULE_BINARY_DIR}
  CMAKE_ARGS
    -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/mingw-i686-win32.cmake
    -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
    -DTAVRINK_MINGW_DEPS=${TAVRINK_MINGW_DEPS}
    -DTAVRINK_OUTPUT_DIR=${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
    -DTAVRINK_BUILD_TESTS=OFF
    -DTAVRINK_BUILD_HOST=OFF
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${TAVRINK_MODULE_DLLS} ${TAVRINK_MODULE_IMPLIBS})

add_library(tavrink MODULE IMPORTED GLOBAL)
set_target_properties(tavrink PROPERTIES
  IMPORTED_LOCATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/tavrink.dll)
foreach(dll IN ITEMS korvex os_log)
  add_library(${dll} SHARED IMPORTED GLOBAL)
  set_target_properties(${dll} PROPERTIES
    IMPORTED_LOCATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${dll}.dll
    IMPORTED_IMPLIB ${TAVRINK_MODULE_BINARY_DIR}/lib/lib${dll}.dll.a
    INTERFACE_INCLUDE_DIRECTORIES ${CMAKE_SOURCE_DIR})
endforeach()
# Whatever links or loads one of them waits for the module's build.
foreach(dll IN ITEMS tavrink korvex os_log)
  add_dependencies(${dll} tavrink_module_build)
endforeach()
