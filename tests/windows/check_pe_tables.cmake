# Checks a built Windows binary's export and import tables as objdump shows
# them. Run as: cmake -DOBJDUMP=<objdump> -DFILE=<dll> [options] -P <this>
#
#   EXPORTS=a,b,...            the exports, exactly these and no other
#   REQUIRED_EXPORTS=a,b,...   exports that must be there (others allowed)
#   PROJECT_IMPORTS=x.dll/a/b,y.dll/c
#                              the project's DLLs it may import from, each
#                              with the names it may import from it
#
# Every exported name, and every name imported from a project DLL, must be
# undecorated (no leading underscore, no @N, no C++ mangling). Any imported
# DLL that is neither a project DLL nor a Windows system DLL fails: the C
# and C++ runtime (libstdc++, libgcc, winpthread) must be linked in.

cmake_minimum_required(VERSION 3.25)

# Windows' own DLLs that a MinGW binary may import (msvcrt is the C runtime
# that ships with Windows).
set(SYSTEM_DLLS
    kernel32.dll user32.dll advapi32.dll msvcrt.dll ntdll.dll shell32.dll
    ole32.dll oleaut32.dll gdi32.dll ws2_32.dll bcrypt.dll)

foreach(var OBJDUMP FILE)
  if(NOT ${var})
    message(FATAL_ERROR "check_pe_tables: ${var} not given")
  endif()
endforeach()
foreach(var EXPORTS REQUIRED_EXPORTS PROJECT_IMPORTS)
  string(REPLACE "," ";" ${var} "${${var}}")
endforeach()

set(problems)
macro(problem text)
  list(APPEND problems "${text}")
endmacro()

function(decorated name out)
  if(name MATCHES "^[_?]" OR name MATCHES "@[0-9]+$")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

execute_process(COMMAND ${OBJDUMP} -p ${FILE} OUTPUT_VARIABLE dump
                ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "check_pe_tables: ${OBJDUMP} -p ${FILE} failed: ${err}")
endif()

get_filename_component(name ${FILE} NAME)

# A 32-bit x86 PE image; a DLL when it is one.
if(NOT dump MATCHES "file format pei-i386")
  problem("is not a PE32 i386 image")
endif()
if(name MATCHES "\\.dll$" AND NOT dump MATCHES "\n\tDLL\n")
  problem("is not marked as a DLL")
endif()

# objdump -p prints one line per line of text; work on a list of lines.
string(REPLACE ";" "\\;" dump "${dump}")
string(REPLACE "\n" ";" lines "${dump}")

# Exports: the name table, "\t[   0] Name" lines after its heading.
set(exports)
set(in_names FALSE)
foreach(line IN LISTS lines)
  if(line MATCHES "^\\[Ordinal/Name Pointer\\] Table")
    set(in_names TRUE)
  elseif(in_names AND line MATCHES "^\t\\[ *[0-9]+\\] (.+)$")
    list(APPEND exports "${CMAKE_MATCH_1}")
  elseif(in_names)
    set(in_names FALSE)
  endif()
endforeach()
foreach(export IN LISTS exports)
  decorated("${export}" is_decorated)
  if(is_decorated)
    problem("exports the decorated name ${export}")
  endif()
endforeach()
if(DEFINED EXPORTS AND NOT EXPORTS STREQUAL "")
  foreach(export IN LISTS exports)
    if(NOT export IN_LIST EXPORTS)
      problem("exports ${export} beyond its interface")
    endif()
  endforeach()
  foreach(export IN LISTS EXPORTS)
    if(NOT export IN_LIST exports)
      problem("does not export ${export}")
    endif()
  endforeach()
endif()
foreach(export IN LISTS REQUIRED_EXPORTS)
  if(NOT export IN_LIST exports)
    problem("does not export ${export}")
  endif()
endforeach()

# Imports: a "DLL Name: x.dll" heading, then "\t<vma>\t<hint>  <name>".
set(project_dlls)
foreach(entry IN LISTS PROJECT_IMPORTS)
  string(REPLACE "/" ";" parts "${entry}")
  list(POP_FRONT parts dll)
  string(TOLOWER "${dll}" dll)
  list(APPEND project_dlls ${dll})
  set(allowed_${dll} ${parts})
endforeach()
set(dll "")
set(imported_dlls)
foreach(line IN LISTS lines)
  if(line MATCHES "^\tDLL Name: (.+)$")
    string(TOLOWER "${CMAKE_MATCH_1}" dll)
    list(APPEND imported_dlls ${dll})
    if(NOT dll IN_LIST project_dlls AND NOT dll IN_LIST SYSTEM_DLLS)
      problem("imports ${CMAKE_MATCH_1}, neither a project nor a system DLL")
    endif()
  elseif(dll AND line MATCHES "^\t[0-9a-f]+\t +[0-9]+ +(.+)$")
    set(member "${CMAKE_MATCH_1}")
    if(dll IN_LIST project_dlls)
      decorated("${member}" is_decorated)
      if(is_decorated)
        problem("imports the decorated name ${member} from ${dll}")
      elseif(NOT member IN_LIST allowed_${dll})
        problem("imports ${member} from ${dll}")
      endif()
    endif()
  elseif(line MATCHES "^[^\t ]")
    set(dll "")  # the next section of the dump begins
  endif()
endforeach()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "${name}:\n  ${text}")
endif()
list(LENGTH exports n_exports)
message(STATUS "${name}: PE32 i386, ${n_exports} undecorated exports, "
               "imports ${imported_dlls}")
