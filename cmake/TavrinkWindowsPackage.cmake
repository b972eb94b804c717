# The operator's package of the Windows build (cpack --preset windows, or
# cpack in the build folder): what goes into the host's folder.
#
#   tavrink-<version>-win32/
#     tavrink.dll          the module, its C and C++ runtime inside
#     README.md            the operator's page (docs/package-readme.md)
#     docs/                the documentation, with its images (docs/images/)
#     examples/            an example configuration and the day it names
#     tavrink-host/        the host program, to check a day's files before
#                          the host loads them: tavrink-host.exe, a copy of
#                          tavrink.dll, and the stand-in libraries it runs
#                          the module with (korvex.dll, os_log.dll)
#
# The stand-in libraries stay in tavrink-host/: the host's folder gets the
# real ones from the host. tavrink-host.exe finds examples/tavrink.ini from
# its own folder (../examples/), so that run without --config runs the
# package's example wherever the package is unpacked. Every link of the
# packaged pages leads to a file of the package (tests/windows/
# package_test.py).

# tavrink.dll is the win32 thread model build's (TavrinkWindowsModule), an
# imported target here; the file is installed as it is, so it is stripped
# here when the install strips (CPACK_STRIP_FILES), as install(TARGETS)
# would.
install(IMPORTED_RUNTIME_ARTIFACTS tavrink LIBRARY DESTINATION .
        COMPONENT operator)
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\"
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/$<TARGET_FILE_NAME:tavrink>\"
      COMMAND_ERROR_IS_FATAL ANY)
  endif()" COMPONENT operator)
# The repository's README speaks to a developer with a source tree; the
# package has a page of its own for the operator.
install(FILES ${CMAKE_SOURCE_DIR}/docs/package-readme.md DESTINATION .
        RENAME README.md COMPONENT operator)
install(TARGETS tavrink-host RUNTIME DESTINATION tavrink-host
        COMPONENT operator)
install(IMPORTED_RUNTIME_ARTIFACTS tavrink LIBRARY DESTINATION tavrink-host
        COMPONENT operator)
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\"
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/tavrink-host/$<TARGET_FILE_NAME:tavrink>\"
      COMMAND_ERROR_IS_FATAL ANY)
  endif()" COMPONENT operator)
install(FILES $<TARGET_FILE:korvex> $<TARGET_FILE:os_log>
        DESTINATION tavrink-host COMPONENT operator)
# Every page of docs/ and the pictures they show: the pages link to one
# another and to docs/images/ by relative paths.
file(GLOB TAVRINK_PACKAGE_DOCS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/*.md)
# The package's README is its own page, not a page of docs/.
list(REMOVE_ITEM TAVRINK_PACKAGE_DOCS ${CMAKE_SOURCE_DIR}/docs/package-readme.md)
file(GLOB TAVRINK_PACKAGE_DOC_IMAGES CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/docs/images/*.png)
file(GLOB TAVRINK_PACKAGE_EXAMPLES CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/examples/*.ini ${CMAKE_SOURCE_DIR}/examples/*.xml
     ${CMAKE_SOURCE_DIR}/examples/*.tsv)
if(TAVRINK_PACKAGE_DOCS)
  install(FILES ${TAVRINK_PACKAGE_DOCS} DESTINATION docs COMPONENT operator)
endif()
if(TAVRINK_PACKAGE_DOC_IMAGES)
  install(FILES ${TAVRINK_PACKAGE_DOC_IMAGES} DESTINATION docs/images
          COMPONENT operator)
endif()
if(TAVRINK_PACKAGE_EXAMPLES)
  install(FILES ${TAVRINK_PACKAGE_EXAMPLES} DESTINATION examples
          COMPONENT operator)
endif()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME tavrink)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_SYSTEM_NAME win32)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
# Only the operator's files, whatever else the project installs; the DLL
# without its debug information.
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL operator)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_ARCHIVE_FILE_NAME tavrink-${PROJECT_VERSION}-win32)
set(CPACK_STRIP_FILES ON)
include(CPack)
