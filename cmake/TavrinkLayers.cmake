# The module's layers, from the floor up: tavrink_platform <- tavrink_host_link
# <- tavrink_common <- tavrink_member_feed, tavrink_roster_feed <-
# tavrink_coordinator <- the module (plugin/). Each folder is one static
# library, compiled as module code (hidden symbols, GBK texts), that links
# only the layers below it.
#
# On Linux each layer is also linked on its own, whole and with no symbol
# left undefined, against the layers below it alone: a layer that calls into
# one above it fails that link, so the layering is a fact of the build. Not
# in clang builds (fuzzing only), whose sanitizer runtimes a shared library
# leaves undefined for the program to bring.
function(tavrink_layer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;BELOW" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${TAVRINK_GBK_FLAGS}
                         -fvisibility=hidden -fvisibility-inlines-hidden)
  target_link_libraries(${name} PUBLIC ${ARG_BELOW})
  if(NOT WIN32 AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set(check ${CMAKE_CURRENT_BINARY_DIR}/${name}_links_down.cc)
    file(CONFIGURE OUTPUT ${check}
         CONTENT "// ${name}, linked alone against the layers below it.\n")
    add_library(${name}_links_down SHARED ${check})
    target_link_libraries(${name}_links_down PRIVATE
                          "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}>" ${ARG_BELOW})
    target_link_options(${name}_links_down PRIVATE -Wl,--no-undefined)
    set_target_properties(${name}_links_down PROPERTIES
                          LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
endfunction()
