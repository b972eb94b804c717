# The Windows test suite, run under Wine (CMAKE_CROSSCOMPILING_EMULATOR).
#
# One ctest test per test executable: a Wine process costs far more than a
# Linux one, and every fixture resets the module state it relies on, so a
# whole executable runs in one process (the end-to-end fixture loads and
# unloads the module around each case). gtest_discover_tests, as the test
# folders call it, is redefined here to register the executable itself;
# ctest then runs it through scripts/wine-run.sh.
function(gtest_discover_tests TARGET)
  cmake_parse_arguments(ARG "NO_PRETTY_TYPES;NO_PRETTY_VALUES"
    "TEST_PREFIX;TEST_SUFFIX;WORKING_DIRECTORY;TEST_LIST;DISCOVERY_TIMEOUT;XML_OUTPUT_DIR;DISCOVERY_MODE"
    "EXTRA_ARGS;PROPERTIES" ${ARGN})
  if(NOT ARG_WORKING_DIRECTORY)
    set(ARG_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  set(name ${ARG_TEST_PREFIX}${TARGET}${ARG_TEST_SUFFIX})
  add_test(NAME ${name} COMMAND ${TARGET} ${ARG_EXTRA_ARGS}
           WORKING_DIRECTORY ${ARG_WORKING_DIRECTORY})
  if(ARG_PROPERTIES)
    set_tests_properties(${name} PROPERTIES ${ARG_PROPERTIES})
  endif()
endfunction()

# The binary interface of the three DLLs, read from their export and import
# tables: what the host and the closed libraries see of them.
set(TAVRINK_PE_CHECK ${CMAKE_CURRENT_LIST_DIR}/check_pe_tables.py)
# The module's exports as its .def names them (one a line under EXPORTS;
# the unit tests check the .def against host_api.h's list).
file(STRINGS ${CMAKE_SOURCE_DIR}/plugin/tavrink.def TAVRINK_DEF_LINES)
list(FIND TAVRINK_DEF_LINES EXPORTS TAVRINK_DEF_EXPORTS_AT)
math(EXPR TAVRINK_DEF_EXPORTS_AT "${TAVRINK_DEF_EXPORTS_AT} + 1")
list(SUBLIST TAVRINK_DEF_LINES ${TAVRINK_DEF_EXPORTS_AT} -1 TAVRINK_EXPORTS)
list(TRANSFORM TAVRINK_EXPORTS STRIP)
list(JOIN TAVRINK_EXPORTS "," TAVRINK_EXPORTS)
set(TAVRINK_PROJECT_IMPORTS korvex.dll/NewPacker/NewESBMessage,os_log.dll/g_iLogLevel)

function(tavrink_pe_test name target)
  add_test(NAME windows.pe_tables.${name}
           COMMAND python3 ${TAVRINK_PE_CHECK} --objdump=${CMAKE_OBJDUMP}
                   $<TARGET_FILE:${target}> ${ARGN})
endfunction()

# The module: exactly its ten exports; imports only the two libraries'
# contract names and system DLLs (the runtime linked in), nothing newer than
# the Windows its header names, and no threading runtime.
tavrink_pe_test(tavrink tavrink --exports=${TAVRINK_EXPORTS}
                --project-imports=${TAVRINK_PROJECT_IMPORTS}
                --no-threading-runtime)
# The stand-ins export the contract's names undecorated, as the real
# libraries do (the stand-in's test controls besides); loaded into the
# same processes as the module, they carry no threading runtime either.
tavrink_pe_test(korvex korvex --required-exports=NewPacker,NewESBMessage
                --no-threading-runtime)
tavrink_pe_test(os_log os_log --required-exports=g_iLogLevel
                --no-threading-runtime)

# The check itself fails on what it guards against: a DLL with other exports
# (korvex.dll in the module's place), and an import from a DLL that is
# neither allowed nor a system one.
tavrink_pe_test(rejects_foreign_exports korvex --exports=${TAVRINK_EXPORTS})
set_tests_properties(windows.pe_tables.rejects_foreign_exports PROPERTIES
  PASS_REGULAR_EXPRESSION "exports NewPacker beyond its interface")
tavrink_pe_test(rejects_foreign_imports tavrink --exports=${TAVRINK_EXPORTS}
                --project-imports=korvex.dll/NewPacker/NewESBMessage)
set_tests_properties(windows.pe_tables.rejects_foreign_imports PROPERTIES
  PASS_REGULAR_EXPRESSION "imports os_log.dll, neither a project nor a system DLL")

# DLLs of the POSIX thread model, as the module would be if the tests'
# compilers built it: the check finds the XP and Vista imports, the thread
# functions and the third TLS callback that winpthread brings when it is
# linked in, and the import of winpthread's own DLL when it is not (a C
# library, whose link takes the import library before the static one).
add_library(threading_runtime_static SHARED
            ${CMAKE_CURRENT_LIST_DIR}/threading_runtime_dll.cc)
add_library(threading_runtime_dynamic SHARED
            ${CMAKE_CURRENT_LIST_DIR}/threading_runtime_import.c)
find_library(TAVRINK_WINPTHREAD_IMPLIB libwinpthread.dll.a REQUIRED)
target_link_libraries(threading_runtime_dynamic PRIVATE
                      ${TAVRINK_WINPTHREAD_IMPLIB})
set_target_properties(threading_runtime_static threading_runtime_dynamic
                      PROPERTIES PREFIX ""
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
tavrink_pe_test(rejects_threading_runtime threading_runtime_static
                --no-threading-runtime)
set_tests_properties(windows.pe_tables.rejects_threading_runtime PROPERTIES
  PASS_REGULAR_EXPRESSION
  "AddVectoredExceptionHandler from KERNEL32.dll, of Windows 5.1.*GetTickCount64 from KERNEL32.dll, of Windows 6.0.*SuspendThread from kernel32.dll, a function of a threading runtime.*_beginthreadex from msvcrt.dll, a function of a threading runtime.*has 3 thread-local storage callbacks, beyond the C runtime's 2")
tavrink_pe_test(rejects_threading_runtime_dll threading_runtime_dynamic
                --no-threading-runtime)
set_tests_properties(windows.pe_tables.rejects_threading_runtime_dll PROPERTIES
  PASS_REGULAR_EXPRESSION "imports libwinpthread-1.dll, the threading runtime")

# The operator's package as an operator gets it: packed first (a fixture, so
# that the test meets this build's zip), then unpacked into an empty folder
# and tavrink-host.exe run from there under Wine (tests/windows/
# package_test.py).
add_test(NAME windows.package.pack
         COMMAND ${CMAKE_CPACK_COMMAND}
                 --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake
         WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
set_tests_properties(windows.package.pack PROPERTIES
                     FIXTURES_SETUP windows_package)
add_test(NAME windows.package.unpacked
         COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/package_test.py
                 --zip ${CMAKE_BINARY_DIR}/package/tavrink-${PROJECT_VERSION}-win32.zip
                 --wine-run ${CMAKE_SOURCE_DIR}/scripts/wine-run.sh
                 --golden ${CMAKE_SOURCE_DIR}/tests/fixtures/host/example_pass.jsonl)
set_tests_properties(windows.package.unpacked PROPERTIES
                     FIXTURES_REQUIRED windows_package)
