# Third-party libraries, from Debian packages (see scripts/setup.sh).

# The 32-bit Windows cross build finds its own (scripts/setup-windows.sh).
if(WIN32)
  include(TavrinkDepsWindows)
  return()
endif()

# TinyXML 2.6: Debian's libtinyxml-dev; its header turns on TIXML_USE_STL,
# the definition the library was built with.
find_path(TINYXML_INCLUDE_DIR tinyxml.h REQUIRED)
find_library(TINYXML_LIBRARY NAMES tinyxml REQUIRED)
add_library(tinyxml_lib INTERFACE)
target_include_directories(tinyxml_lib SYSTEM INTERFACE ${TINYXML_INCLUDE_DIR})
target_link_libraries(tinyxml_lib INTERFACE ${TINYXML_LIBRARY})
target_compile_definitions(tinyxml_lib INTERFACE TIXML_USE_STL)

# The host program's libraries: inih (Debian's libinih-dev, the C parser)
# reads its INI configuration; CLI11 and nlohmann-json are header-only.
find_path(INIH_INCLUDE_DIR ini.h REQUIRED)
find_library(INIH_LIBRARY NAMES inih REQUIRED)
add_library(inih_lib INTERFACE)
target_include_directories(inih_lib SYSTEM INTERFACE ${INIH_INCLUDE_DIR})
target_link_libraries(inih_lib INTERFACE ${INIH_LIBRARY})
find_package(CLI11 REQUIRED CONFIG)
find_package(nlohmann_json REQUIRED CONFIG)

if(TAVRINK_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(TAVRINK_BUILD_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()
