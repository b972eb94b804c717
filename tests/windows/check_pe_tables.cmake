# Checks a built Windows binary's export and import tables as objdump shows
# them. Run as: cmake -DOBJDUMP=<objdump> -DFILE=<dll> [options] -P <this>
#
#   EXPORTS=a,b,...            the exports, exactly these and no other
#   REQUIRED_EXPORTS=a,b,...   exports that must be there (others allowed)
#   PROJECT_IMPORTS=x.dll/a/b,y.dll/c
#                              the project's DLLs it may import from, each
#                              with the names it may import from it
#   NO_THREADING_RUNTIME=ON    a DLL the host loads: it starts no thread and
#                              carries no threading runtime (below)
#
# Every exported name, and every name imported from a project DLL, must be
# undecorated (no leading underscore, no @N, no C++ mangling). Any imported
# DLL that is neither a project DLL nor a Windows system DLL fails: the C
# and C++ runtime (libstdc++, libgcc, winpthread) must be linked in.
#
# No import from KERNEL32 may be newer than the oldest Windows the optional
# header claims (the higher of its operating system and subsystem versions):
# the loader of an older Windows refuses the DLL over a missing function.
# The table below names the functions of later versions that a MinGW build
# is known to reach for; it is a list of known offenders, not a full
# history of KERNEL32.
#
# With NO_THREADING_RUNTIME, the binary must show none of what MinGW's
# threading runtime (winpthread, brought in by the POSIX thread model
# compilers) adds to a DLL: an import of libwinpthread, an import of the
# functions with which it starts and steers threads or watches the process's
# exceptions (a vectored exception handler installed in the host at load),
# and a thread-local storage callback beyond the C runtime's own two
# (__dyn_tls_init, __dyn_tls_dtor; winpthread adds __dyn_tls_pthread). The
# callbacks are read from the TLS directory through objdump -s.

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

# KERNEL32 functions of Windows versions after NT 4.0, by the version
# (major.minor) that brought them: 5.0 Windows 2000, 5.1 XP, 5.2 Server
# 2003, 6.0 Vista, 6.1 7, 6.2 8, 10.0 10.
set(KERNEL32_SINCE_5.0
    GetFileSizeEx SetFilePointerEx GlobalMemoryStatusEx CreateHardLinkA
    CreateHardLinkW QueueUserWorkItem CreateTimerQueue CreateTimerQueueTimer
    DeleteTimerQueueTimer ProcessIdToSessionId VerSetConditionMask)
set(KERNEL32_SINCE_5.1
    AddVectoredExceptionHandler RemoveVectoredExceptionHandler
    GetModuleHandleExA GetModuleHandleExW GetNativeSystemInfo IsWow64Process
    InitializeSListHead InterlockedPushEntrySList InterlockedPopEntrySList
    InterlockedFlushSList QueryDepthSList GetProcessId AttachConsole
    CheckRemoteDebuggerPresent GetSystemTimes)
set(KERNEL32_SINCE_5.2
    FlsAlloc FlsFree FlsGetValue FlsSetValue GetThreadId
    GetProcessIdOfThread AddVectoredContinueHandler
    RemoveVectoredContinueHandler SetThreadStackGuarantee)
set(KERNEL32_SINCE_6.0
    GetTickCount64 InitializeConditionVariable SleepConditionVariableCS
    SleepConditionVariableSRW WakeConditionVariable WakeAllConditionVariable
    InitializeSRWLock AcquireSRWLockExclusive AcquireSRWLockShared
    ReleaseSRWLockExclusive ReleaseSRWLockShared InitOnceInitialize
    InitOnceExecuteOnce InitOnceBeginInitialize InitOnceComplete
    InitializeCriticalSectionEx CreateEventExA CreateEventExW CreateMutexExA
    CreateMutexExW CreateSemaphoreExA CreateSemaphoreExW
    GetCurrentProcessorNumber FlushProcessWriteBuffers
    GetFinalPathNameByHandleA GetFinalPathNameByHandleW CreateSymbolicLinkA
    CreateSymbolicLinkW GetFileInformationByHandleEx
    SetFileInformationByHandle CancelIoEx GetLocaleInfoEx LCMapStringEx
    CompareStringEx GetUserDefaultLocaleName LocaleNameToLCID LCIDToLocaleName
    QueryFullProcessImageNameA QueryFullProcessImageNameW GetErrorMode
    CreateThreadpoolWork SubmitThreadpoolWork InterlockedCompareExchange64)
set(KERNEL32_SINCE_6.1
    TryAcquireSRWLockExclusive TryAcquireSRWLockShared
    QueryUnbiasedInterruptTime GetActiveProcessorCount
    GetCurrentProcessorNumberEx GetThreadGroupAffinity SetThreadGroupAffinity
    GetLogicalProcessorInformationEx)
set(KERNEL32_SINCE_6.2
    GetSystemTimePreciseAsFileTime CreateFile2 GetCurrentThreadStackLimits
    SetDefaultDllDirectories)
set(KERNEL32_SINCE_10.0 SetThreadDescription GetThreadDescription)
set(KERNEL32_VERSIONS 5.0 5.1 5.2 6.0 6.1 6.2 10.0)

# What a threading runtime imports and a DLL that starts no thread and
# leaves the host's exception handling alone never needs, in any version.
set(THREADING_IMPORTS
    kernel32.dll/CreateThread kernel32.dll/ExitThread
    kernel32.dll/TerminateThread kernel32.dll/SuspendThread
    kernel32.dll/ResumeThread kernel32.dll/GetThreadContext
    kernel32.dll/SetThreadContext kernel32.dll/GetThreadPriority
    kernel32.dll/SetThreadPriority kernel32.dll/SetThreadAffinityMask
    kernel32.dll/GetProcessAffinityMask kernel32.dll/SetProcessAffinityMask
    kernel32.dll/AddVectoredExceptionHandler
    kernel32.dll/RemoveVectoredExceptionHandler
    kernel32.dll/AddVectoredContinueHandler
    kernel32.dll/RemoveVectoredContinueHandler kernel32.dll/GetTickCount64
    msvcrt.dll/_beginthread msvcrt.dll/_beginthreadex msvcrt.dll/_endthread
    msvcrt.dll/_endthreadex)
# The C runtime's own TLS callbacks.
set(CRT_TLS_CALLBACKS 2)

set(problems)
# problem(text...): one line of the report, its pieces joined.
function(problem)
  string(CONCAT text ${ARGN})
  set(problems ${problems} "${text}" PARENT_SCOPE)
endfunction()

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
set(imports)  # dll/name, the DLL's name in lower case
foreach(line IN LISTS lines)
  if(line MATCHES "^\tDLL Name: (.+)$")
    set(dll_name "${CMAKE_MATCH_1}")
    string(TOLOWER "${dll_name}" dll)
    list(APPEND imported_dlls ${dll})
    if(dll MATCHES "winpthread")
      problem("imports ${dll_name}, the threading runtime")
    elseif(NOT dll IN_LIST project_dlls AND NOT dll IN_LIST SYSTEM_DLLS)
      problem("imports ${dll_name}, neither a project nor a system DLL")
    endif()
  elseif(dll AND line MATCHES "^\t[0-9a-f]+\t +[0-9]+ +(.+)$")
    set(member "${CMAKE_MATCH_1}")
    list(APPEND imports "${dll}/${member}")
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

# The oldest Windows the header claims.
foreach(field OSystem Subsystem)
  if(NOT dump MATCHES "\nMajor${field}Version\t+([0-9]+)\nMinor${field}Version\t+([0-9]+)\n")
    message(FATAL_ERROR "check_pe_tables: no ${field} version in the header")
  endif()
  set(${field}_version "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}")
endforeach()
set(claimed "${OSystem_version}")
if(Subsystem_version VERSION_GREATER claimed)
  set(claimed "${Subsystem_version}")
endif()
foreach(version IN LISTS KERNEL32_VERSIONS)
  if(version VERSION_GREATER claimed)
    foreach(function IN LISTS KERNEL32_SINCE_${version})
      if("kernel32.dll/${function}" IN_LIST imports)
        problem("imports ${function} from KERNEL32.dll, of Windows ${version}, "
                "newer than the Windows ${claimed} its header claims")
      endif()
    endforeach()
  endif()
endforeach()

# Reads N bytes of the image at the virtual address VA (a number) as hex
# digits, in memory order; fewer when the image ends before.
function(read_image va n out)
  math(EXPR stop "${va} + ${n}")
  execute_process(COMMAND ${OBJDUMP} -s --start-address=${va}
                          --stop-address=${stop} ${FILE}
                  OUTPUT_VARIABLE contents RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "check_pe_tables: ${OBJDUMP} -s ${FILE} failed")
  endif()
  # " <address> <up to four groups of 8 digits>  <text>": the groups stand
  # in the 35 columns after the address.
  string(REPLACE "\n" ";" contents "${contents}")
  set(hex "")
  foreach(line IN LISTS contents)
    if(line MATCHES "^ [0-9a-f]+ ")
      string(REGEX MATCH "^ [0-9a-f]+ " address "${line}")
      string(LENGTH "${address}" start)
      string(SUBSTRING "${line}" ${start} 35 groups)
      string(REPLACE " " "" groups "${groups}")
      string(APPEND hex "${groups}")
    endif()
  endforeach()
  set(${out} "${hex}" PARENT_SCOPE)
endfunction()

# The little-endian 32-bit word at word INDEX of HEX, as a number.
function(word hex index out)
  math(EXPR at "${index} * 8")
  string(SUBSTRING "${hex}" ${at} 8 w)
  string(SUBSTRING "${w}" 6 2 b3)
  string(SUBSTRING "${w}" 4 2 b2)
  string(SUBSTRING "${w}" 2 2 b1)
  string(SUBSTRING "${w}" 0 2 b0)
  math(EXPR value "0x${b3}${b2}${b1}${b0}")
  set(${out} ${value} PARENT_SCOPE)
endfunction()

if(NO_THREADING_RUNTIME)
  foreach(import IN LISTS THREADING_IMPORTS)
    if(import IN_LIST imports)
      string(REPLACE "/" ";" parts "${import}")
      list(GET parts 0 from)
      list(GET parts 1 function)
      problem("imports ${function} from ${from}, a function of a threading "
              "runtime")
    endif()
  endforeach()

  # The TLS directory (data directory entry 9): its fourth word is the
  # address of the callbacks, a list that ends with a null word.
  set(callbacks 0)
  if(NOT dump MATCHES "\nImageBase\t+([0-9a-f]+)\n")
    message(FATAL_ERROR "check_pe_tables: no ImageBase in the header")
  endif()
  math(EXPR image_base "0x${CMAKE_MATCH_1}")
  if(NOT dump MATCHES "\nEntry 9 ([0-9a-f]+) ([0-9a-f]+) ")
    message(FATAL_ERROR "check_pe_tables: no data directory entry 9")
  endif()
  math(EXPR tls_rva "0x${CMAKE_MATCH_1}")
  math(EXPR tls_size "0x${CMAKE_MATCH_2}")
  if(tls_size GREATER 0)
    math(EXPR tls_va "${image_base} + ${tls_rva}")
    read_image(${tls_va} 24 directory)
    string(LENGTH "${directory}" got)
    if(got LESS 48)
      problem("has a TLS directory that cannot be read")
    else()
      word("${directory}" 3 list_va)
      if(list_va GREATER 0)
        read_image(${list_va} 64 list)  # up to 16 callbacks
        string(LENGTH "${list}" got)
        math(EXPR words "${got} / 8")
        set(index 0)
        while(index LESS words)
          word("${list}" ${index} callback)
          if(callback EQUAL 0)
            break()
          endif()
          math(EXPR callbacks "${callbacks} + 1")
          math(EXPR index "${index} + 1")
        endwhile()
      endif()
    endif()
  endif()
  if(callbacks GREATER CRT_TLS_CALLBACKS)
    problem("has ${callbacks} thread-local storage callbacks, beyond the C "
            "runtime's ${CRT_TLS_CALLBACKS}")
  endif()
endif()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "${name}:\n  ${text}")
endif()
list(LENGTH exports n_exports)
string(CONCAT summary "${name}: PE32 i386, Windows ${claimed}, ${n_exports} "
       "undecorated exports, imports ${imported_dlls}")
if(NO_THREADING_RUNTIME)
  string(APPEND summary ", ${callbacks} TLS callbacks, no threading runtime")
endif()
message(STATUS "${summary}")
