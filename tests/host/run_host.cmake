# Runs tavrink-host once and checks what it did. Called by ctest as
#   cmake -DHOST=<program> [-DEMULATOR=<runner>] -DARGS=a|b|c [checks] -P this
# Lists are given with "|" between items (ctest's command line would split
# them at ";").
#
#   WORKDIR=dir               run there (default: the current folder)
#   CLEAN=dir                 remove dir before the run
#   EXPECT_RC=n               the exit code (default 0)
#   STDOUT_GOLDEN=file        standard output is exactly the file's bytes,
#                             but for a last JSON summary line (its paths
#                             are the machine's), which STDOUT_CONTAINS
#                             can check
#   STDOUT_CONTAINS=a|b       each text is in standard output
#   STDERR_CONTAINS=a|b       each text is in standard error
#   STDERR_LACKS=a|b          no text of these is in standard error
#   FILE_GOLDEN=file|golden   a file the run wrote is exactly golden's bytes
#   FUNCTIONS=112236*2|...    the records' function numbers, in order, as
#                             runs of one number: number*count
#   FINDINGS=a|b              check --format json: its findings, in order,
#                             each as list/cause/line/key/field ("-" for
#                             null; FINDINGS given empty: none at all)
#   CHANGES=a|b               diff --format json: its changes and
#                             duplicates, in order, each as
#                             list/key/change/field ("duplicate" for the
#                             change of a duplicate, "-" for no field;
#                             CHANGES given empty: none at all)
#   ALIGNED=1                 check --format text: every table's columns
#                             start at the same terminal column in each row
#                             (display widths by tests/host/columns.py)
#   PAGE=page|expected        a report page the run wrote (--html) read in
#                             headless chromium by tests/host/report_page.py
#                             against expected (its tables, charts,
#                             filters; no console error, no request)
#   THEN_ARGS=a|b             a second run after the first (e.g. decode of a
#                             captured message), its output checked against
#                             THEN_STDOUT_GOLDEN and THEN_EXPECT_RC
cmake_minimum_required(VERSION 3.25)

# FUNCTIONS given empty means: no record at all.
set(check_functions FALSE)
if(DEFINED FUNCTIONS)
  set(check_functions TRUE)
endif()
set(check_findings FALSE)
if(DEFINED FINDINGS)
  set(check_findings TRUE)
endif()
set(check_changes FALSE)
if(DEFINED CHANGES)
  set(check_changes TRUE)
endif()
foreach(var ARGS STDOUT_CONTAINS STDERR_CONTAINS STDERR_LACKS FUNCTIONS
        FINDINGS CHANGES PAGE
        THEN_ARGS EMULATOR FILE_GOLDEN)
  string(REPLACE "|" ";" ${var} "${${var}}")
endforeach()
if(NOT DEFINED EXPECT_RC)
  set(EXPECT_RC 0)
endif()
if(NOT DEFINED THEN_EXPECT_RC)
  set(THEN_EXPECT_RC 0)
endif()
if(NOT WORKDIR)
  set(WORKDIR ${CMAKE_CURRENT_BINARY_DIR})
endif()
if(CLEAN)
  file(REMOVE_RECURSE ${CLEAN})
endif()

set(failures)
macro(fail text)
  list(APPEND failures "${text}")
endmacro()

# Line ends as written on Linux; a Windows console stream adds CR.
function(run_host args out_var err_var rc_var)
  execute_process(COMMAND ${EMULATOR} ${HOST} ${args}
                  WORKING_DIRECTORY ${WORKDIR}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  string(REPLACE "\r\n" "\n" out "${out}")
  string(REPLACE "\r\n" "\n" err "${err}")
  set(${out_var} "${out}" PARENT_SCOPE)
  set(${err_var} "${err}" PARENT_SCOPE)
  set(${rc_var} "${rc}" PARENT_SCOPE)
endfunction()

function(check_golden label actual golden)
  string(REGEX REPLACE "{\"type\":\"summary\"[^\n]*\n$" "" actual "${actual}")
  file(READ ${golden} expected)
  string(REPLACE "\r\n" "\n" expected "${expected}")
  if(NOT "${actual}" STREQUAL "${expected}")
    file(WRITE ${WORKDIR}/actual_${label} "${actual}")
    set(failures ${failures}
        "${label} differs from ${golden} (got ${WORKDIR}/actual_${label})"
        PARENT_SCOPE)
  endif()
endfunction()

run_host("${ARGS}" out err rc)
if(NOT "${rc}" STREQUAL "${EXPECT_RC}")
  fail("exit code ${rc}, expected ${EXPECT_RC}")
endif()
if(STDOUT_GOLDEN)
  check_golden(stdout "${out}" ${STDOUT_GOLDEN})
endif()
if(FILE_GOLDEN)
  list(GET FILE_GOLDEN 0 written)
  list(GET FILE_GOLDEN 1 golden)
  if(EXISTS ${written})
    file(READ ${written} content)
    check_golden(file "${content}" ${golden})
  else()
    fail("the run wrote no ${written}")
  endif()
endif()
foreach(text IN LISTS STDOUT_CONTAINS)
  string(FIND "${out}" "${text}" pos)
  if(pos EQUAL -1)
    fail("standard output lacks: ${text}")
  endif()
endforeach()
foreach(text IN LISTS STDERR_CONTAINS)
  string(FIND "${err}" "${text}" pos)
  if(pos EQUAL -1)
    fail("standard error lacks: ${text}")
  endif()
endforeach()
foreach(text IN LISTS STDERR_LACKS)
  string(FIND "${err}" "${text}" pos)
  if(NOT pos EQUAL -1)
    fail("standard error has: ${text}")
  endif()
endforeach()

if(check_functions)
  # Runs of equal function numbers in the JSON lines.
  string(REGEX MATCHALL "\"function\":[0-9]+" found "${out}")
  set(runs)
  set(current "")
  set(count 0)
  foreach(item IN LISTS found)
    string(REGEX REPLACE "\"function\":" "" number "${item}")
    if(number STREQUAL current)
      math(EXPR count "${count} + 1")
    else()
      if(NOT current STREQUAL "")
        list(APPEND runs "${current}*${count}")
      endif()
      set(current ${number})
      set(count 1)
    endif()
  endforeach()
  if(NOT current STREQUAL "")
    list(APPEND runs "${current}*${count}")
  endif()
  if(NOT "${runs}" STREQUAL "${FUNCTIONS}")
    string(REPLACE ";" "|" got "${runs}")
    string(REPLACE ";" "|" wanted "${FUNCTIONS}")
    fail("function numbers in order: ${got}; expected ${wanted}")
  endif()
endif()

# The JSON lines of standard output whose "type" matches type_regex, each
# as its values of keys joined by "/": "-" for null or a key it lacks, the
# "type" for a key "change" it lacks (a duplicate of diff).
function(json_items type_regex keys found_var)
  # Brackets would hold a CMake list together: they become parentheses
  # (no compared value holds one).
  string(REPLACE ";" "," lines "${out}")
  string(REPLACE "[" "(" lines "${lines}")
  string(REPLACE "]" ")" lines "${lines}")
  string(REPLACE "\n" ";" lines "${lines}")
  set(found)
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^{\"type\":\"(${type_regex})\"")
      continue()
    endif()
    set(line_type "${CMAKE_MATCH_1}")
    set(parts)
    foreach(key IN LISTS keys)
      string(JSON value ERROR_VARIABLE json_error GET "${line}" ${key})
      if(json_error AND key STREQUAL "change")
        set(value "${line_type}")
      elseif(json_error)
        set(value "-")
      elseif(value STREQUAL "null" OR value STREQUAL "")
        # string(JSON) gives null as "null" and an empty text as "".
        string(JSON type TYPE "${line}" ${key})
        if(type STREQUAL "NULL")
          set(value "-")
        endif()
      endif()
      list(APPEND parts "${value}")
    endforeach()
    string(REPLACE ";" "/" item "${parts}")
    list(APPEND found "${item}")
  endforeach()
  set(${found_var} "${found}" PARENT_SCOPE)
endfunction()

function(check_items label found wanted)
  if(NOT "${found}" STREQUAL "${wanted}")
    string(REPLACE ";" "\n    " got "${found}")
    string(REPLACE ";" "\n    " expected "${wanted}")
    set(failures ${failures}
        "${label}:\n    ${got}\n  expected:\n    ${expected}" PARENT_SCOPE)
  endif()
endfunction()

if(check_findings)
  json_items(finding "list;cause;line;key;field" found)
  check_items(findings "${found}" "${FINDINGS}")
endif()
if(check_changes)
  json_items("change|duplicate" "list;key;change;field" found)
  check_items(changes "${found}" "${CHANGES}")
endif()

if(ALIGNED)
  file(WRITE ${WORKDIR}/aligned_${ALIGNED}.txt "${out}")
  execute_process(COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/columns.py
                          ${WORKDIR}/aligned_${ALIGNED}.txt
                  OUTPUT_VARIABLE columns_out ERROR_VARIABLE columns_out
                  RESULT_VARIABLE columns_rc)
  if(NOT columns_rc EQUAL 0)
    fail("columns not aligned:\n${columns_out}")
  endif()
endif()

if(PAGE)
  list(GET PAGE 0 page)
  list(GET PAGE 1 expected)
  execute_process(COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/report_page.py
                          ${page} ${expected}
                  OUTPUT_VARIABLE page_out ERROR_VARIABLE page_out
                  RESULT_VARIABLE page_rc TIMEOUT 120)
  if(NOT page_rc EQUAL 0)
    fail("the page in a browser:\n${page_out}")
  endif()
endif()

if(THEN_ARGS)
  run_host("${THEN_ARGS}" out2 err2 rc2)
  if(NOT "${rc2}" STREQUAL "${THEN_EXPECT_RC}")
    fail("second run: exit code ${rc2}, expected ${THEN_EXPECT_RC}: ${err2}")
  endif()
  if(THEN_STDOUT_GOLDEN)
    check_golden(then_stdout "${out2}" ${THEN_STDOUT_GOLDEN})
  endif()
endif()

if(failures)
  string(REPLACE ";" "\n  " report "${failures}")
  message(FATAL_ERROR "tavrink-host ${ARGS}:\n  ${report}\n"
                      "standard error was:\n${err}")
endif()
