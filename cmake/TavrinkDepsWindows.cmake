# Third-party libraries of the 32-bit Windows build, under the target names
# the Linux build uses. TinyXML, which only the tests link, has no MinGW
# package: the set-up step (scripts/setup-windows.sh) builds it from its
# Debian source package into TAVRINK_MINGW_DEPS, with the tests' compilers
# (the posix thread model, lib/posix). The host
# program's libraries are header-only and serve MinGW as Debian installs
# them. GoogleTest is built here from the sources of Debian's googletest
# package.

set(TAVRINK_MINGW_DEPS "${CMAKE_SOURCE_DIR}/build/mingw-deps"
    CACHE PATH "Libraries built for MinGW by scripts/setup-windows.sh")

function(tavrink_mingw_dep VAR KIND NAME)
  if(KIND STREQUAL "include")
    find_path(${VAR} ${NAME} PATHS ${TAVRINK_MINGW_DEPS}/include
              NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  else()
    find_library(${VAR} NAMES ${NAME}
                 PATHS ${TAVRINK_MINGW_DEPS}/lib/${TAVRINK_MINGW_THREADS}
                 NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  endif()
endfunction()

# TinyXML 2.6, with TIXML_USE_STL as Debian builds it (its patched header
# turns it on as well): the tests' oracle for the member file's reader, so
# looked for only where the tests are built. The module's own build (win32
# thread model, tests off) neither needs nor finds it.
if(TAVRINK_BUILD_TESTS)
  tavrink_mingw_dep(TINYXML_INCLUDE_DIR include tinyxml.h)
  # The cache entry is the thread model's own: a build folder never keeps
  # the other model's library.
  tavrink_mingw_dep(TINYXML_${TAVRINK_MINGW_THREADS}_LIBRARY lib libtinyxml.a)
  set(TINYXML_LIBRARY ${TINYXML_${TAVRINK_MINGW_THREADS}_LIBRARY})
  if(NOT TINYXML_INCLUDE_DIR OR NOT TINYXML_LIBRARY)
    message(FATAL_ERROR "TinyXML for MinGW (${TAVRINK_MINGW_THREADS} thread "
                        "model) is not in ${TAVRINK_MINGW_DEPS}: "
                        "run scripts/setup-windows.sh")
  endif()
  add_library(tinyxml_lib INTERFACE)
  target_include_directories(tinyxml_lib SYSTEM INTERFACE
                             ${TINYXML_INCLUDE_DIR})
  target_link_libraries(tinyxml_lib INTERFACE ${TINYXML_LIBRARY})
  target_compile_definitions(tinyxml_lib INTERFACE TIXML_USE_STL)
endif()

# The header-only SimpleIni, CLI11 and nlohmann-json, as Debian installs
# them. Only their own headers are put on the include path, through links in
# the build tree: /usr/include as a whole would hand MinGW glibc's headers.
# SimpleIni is a single header directly in /usr/include, so it gets a
# folder of its own. All three are needed by the host program.
set(TAVRINK_HEADER_ONLY_DIR ${CMAKE_BINARY_DIR}/header-only)
file(MAKE_DIRECTORY ${TAVRINK_HEADER_ONLY_DIR}/simpleini)
function(tavrink_header_link source link)
  if(NOT EXISTS ${source})
    message(FATAL_ERROR "${source} is missing: run scripts/setup-windows.sh")
  endif()
  if(NOT EXISTS ${link})
    file(CREATE_LINK ${source} ${link} SYMBOLIC)
  endif()
endfunction()
tavrink_header_link(/usr/include/CLI ${TAVRINK_HEADER_ONLY_DIR}/CLI)
tavrink_header_link(/usr/include/nlohmann ${TAVRINK_HEADER_ONLY_DIR}/nlohmann)
tavrink_header_link(/usr/include/SimpleIni.h
                    ${TAVRINK_HEADER_ONLY_DIR}/simpleini/SimpleIni.h)

add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE
                           ${TAVRINK_HEADER_ONLY_DIR})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE
                           ${TAVRINK_HEADER_ONLY_DIR})
# Without its character conversion and with the header's implementation, as
# on Linux: the file's bytes, nothing to link, and no windows.h pulled into
# the host program's sources.
add_library(ini_lib INTERFACE)
target_include_directories(ini_lib SYSTEM INTERFACE
                           ${TAVRINK_HEADER_ONLY_DIR}/simpleini)
target_compile_definitions(ini_lib INTERFACE SI_NO_CONVERSION SI_IMPLEMENTATION)

# GoogleTest from Debian's sources, built with the same compiler as the
# tests; Google Benchmark is not built for Windows.
if(TAVRINK_BUILD_TESTS)
  set(TAVRINK_GTEST_SOURCE_DIR /usr/src/googletest
      CACHE PATH "GoogleTest sources (Debian's googletest package)")
  if(NOT EXISTS ${TAVRINK_GTEST_SOURCE_DIR}/CMakeLists.txt)
    message(FATAL_ERROR "No GoogleTest sources in ${TAVRINK_GTEST_SOURCE_DIR}: "
                        "run scripts/setup-windows.sh")
  endif()
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  # Its own Windows threading, not winpthread.
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  add_subdirectory(${TAVRINK_GTEST_SOURCE_DIR}
                   ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # Its build names the targets GTest::gtest, GTest::gtest_main, ... as the
  # Linux package's config does.
  foreach(lib IN ITEMS gtest gtest_main gmock gmock_main)
    # Third-party code: its warnings are not ours to fix.
    target_compile_options(${lib} PRIVATE -w)
    if(NOT TARGET GTest::${lib})
      add_library(GTest::${lib} ALIAS ${lib})
    endif()
  endforeach()
endif()
if(TAVRINK_BUILD_BENCHMARKS)
  message(FATAL_ERROR "The benchmarks build for Linux only")
endif()
