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

# The host program's libraries, all header-only: SimpleIni (Debian's
# libsimpleini-dev) reads its INI configuration, CLI11 its command line,
# nlohmann-json writes its JSON. SimpleIni is used without its character
# conversion, so that values stay the file's bytes, and with the
# implementation its header holds (Debian's header shows it only with
# SI_IMPLEMENTATION), so that nothing is linked: neither Debian's library,
# built with ICU, nor ICU. Both definitions are the target's, the same on
# every platform and for every user.
find_path(SIMPLEINI_INCLUDE_DIR SimpleIni.h REQUIRED)
add_library(ini_lib INTERFACE)
target_include_directories(ini_lib SYSTEM INTERFACE ${SIMPLEINI_INCLUDE_DIR})
target_compile_definitions(ini_lib INTERFACE SI_NO_CONVERSION SI_IMPLEMENTATION)
find_package(CLI11 REQUIRED CONFIG)
find_package(nlohmann_json REQUIRED CONFIG)

if(TAVRINK_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(TAVRINK_BUILD_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()
