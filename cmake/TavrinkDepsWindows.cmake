# Third-party libraries of the 32-bit Windows build, under the target names
# the Linux build uses. TinyXML and inih have no MinGW package: the set-up
# step (scripts/setup-windows.sh) builds them from their Debian source
# packages into TAVRINK_MINGW_DEPS. GoogleTest is built here from the
# sources of Debian's googletest package.

set(TAVRINK_MINGW_DEPS "${CMAKE_SOURCE_DIR}/build/mingw-deps"
    CACHE PATH "Libraries built for MinGW by scripts/setup-windows.sh")

function(tavrink_mingw_dep VAR KIND NAME)
  if(KIND STREQUAL "include")
    find_path(${VAR} ${NAME} PATHS ${TAVRINK_MINGW_DEPS}/include
              NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  else()
    find_library(${VAR} NAMES ${NAME} PATHS ${TAVRINK_MINGW_DEPS}/lib
                 NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  endif()
endfunction()

# TinyXML 2.6, with TIXML_USE_STL as Debian builds it (its patched header
# turns it on as well).
tavrink_mingw_dep(TINYXML_INCLUDE_DIR include tinyxml.h)
tavrink_mingw_dep(TINYXML_LIBRARY lib libtinyxml.a)
if(NOT TINYXML_INCLUDE_DIR OR NOT TINYXML_LIBRARY)
  message(FATAL_ERROR "TinyXML for MinGW is not in ${TAVRINK_MINGW_DEPS}: "
                      "run scripts/setup-windows.sh")
endif()
add_library(tinyxml_lib INTERFACE)
target_include_directories(tinyxml_lib SYSTEM INTERFACE ${TINYXML_INCLUDE_DIR})
target_link_libraries(tinyxml_lib INTERFACE ${TINYXML_LIBRARY})
target_compile_definitions(tinyxml_lib INTERFACE TIXML_USE_STL)

# inih (C parser and INIReader), for the host program only.
tavrink_mingw_dep(INIH_INCLUDE_DIR include ini.h)
tavrink_mingw_dep(INIH_LIBRARY lib libinih.a)
tavrink_mingw_dep(INIREADER_LIBRARY lib libINIReader.a)
if(INIH_INCLUDE_DIR AND INIH_LIBRARY AND INIREADER_LIBRARY)
  add_library(inih_lib INTERFACE)
  target_include_directories(inih_lib SYSTEM INTERFACE ${INIH_INCLUDE_DIR})
  target_link_libraries(inih_lib INTERFACE ${INIREADER_LIBRARY}
                        ${INIH_LIBRARY})
else()
  message(STATUS "inih for MinGW is not in ${TAVRINK_MINGW_DEPS}: "
                 "no inih_lib, so no Windows host program")
endif()

# The header-only CLI11 and nlohmann-json serve MinGW as Debian installs
# them. Only their own folders are put on the include path, through links
# in the build tree: /usr/include as a whole would hand MinGW glibc's
# headers.
set(TAVRINK_HEADER_ONLY_DIR ${CMAKE_BINARY_DIR}/header-only)
file(MAKE_DIRECTORY ${TAVRINK_HEADER_ONLY_DIR})
foreach(dep IN ITEMS CLI nlohmann)
  if(EXISTS /usr/include/${dep} AND NOT EXISTS ${TAVRINK_HEADER_ONLY_DIR}/${dep})
    file(CREATE_LINK /usr/include/${dep} ${TAVRINK_HEADER_ONLY_DIR}/${dep}
         SYMBOLIC)
  endif()
endforeach()
if(EXISTS ${TAVRINK_HEADER_ONLY_DIR}/CLI/CLI.hpp)
  add_library(CLI11::CLI11 INTERFACE IMPORTED)
  target_include_directories(CLI11::CLI11 SYSTEM INTERFACE
                             ${TAVRINK_HEADER_ONLY_DIR})
endif()
if(EXISTS ${TAVRINK_HEADER_ONLY_DIR}/nlohmann/json.hpp)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE
                             ${TAVRINK_HEADER_ONLY_DIR})
endif()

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
