# Fails unless PROGRAM needs no shared library but the operating system's own:
# on Windows only DLLs that ship with Windows, elsewhere none at all.
#
#   cmake -DPROGRAM=<file> -DTOOL=<objdump of its toolchain, or dumpbin> -P check_standalone.cmake

if(NOT TOOL)
    message(FATAL_ERROR
        "No tool to read ${PROGRAM}'s imports: the toolchain's objdump (binutils) "
        "or MSVC's dumpbin is needed.")
endif()

get_filename_component(tool_name "${TOOL}" NAME_WE)
string(TOLOWER "${tool_name}" tool_name)
if(tool_name STREQUAL "dumpbin")
    set(command "${TOOL}" /nologo /dependents "${PROGRAM}")
else()
    set(command "${TOOL}" -p "${PROGRAM}")
endif()
execute_process(COMMAND ${command}
    OUTPUT_VARIABLE headers
    ERROR_VARIABLE error
    RESULT_VARIABLE status)
list(JOIN command " " command_text)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "'${command_text}' failed (${status}): ${error}")
endif()

# objdump lists a PE file's imports as "DLL Name: X" and an ELF file's as
# "NEEDED X"; an ELF file that asks for a dynamic loader has an INTERP header.
# dumpbin lists one DLL a line under "Image has the following dependencies".
set(imports "")
if(tool_name STREQUAL "dumpbin")
    string(REGEX MATCH "following dependencies:(.*)Summary" dependencies "${headers}")
    string(REGEX MATCHALL "[^ \r\n]+\\.[dD][lL][lL]" imports "${CMAKE_MATCH_1}")
else()
    string(REGEX MATCHALL "DLL Name: [^\r\n]+|NEEDED +[^\r\n]+" import_lines "${headers}")
    foreach(line IN LISTS import_lines)
        string(REGEX REPLACE "^(DLL Name:|NEEDED) +" "" import "${line}")
        list(APPEND imports "${import}")
    endforeach()
endif()

# DLLs that are part of every Windows since 7: the kernel, the C runtime, the
# API sets that stand for them, and the system libraries a console program may
# reasonably call.
set(windows_dlls
    advapi32 bcrypt comctl32 comdlg32 crypt32 dbghelp dnsapi gdi32 imm32 iphlpapi
    kernel32 kernelbase mpr msvcrt mswsock netapi32 normaliz ntdll ole32 oleaut32
    powrprof psapi rpcrt4 secur32 setupapi shell32 shlwapi ucrtbase user32 userenv
    uxtheme version winhttp wininet winmm ws2_32 wtsapi32)
list(JOIN windows_dlls "|" windows_dlls)
set(foreign "")
foreach(import IN LISTS imports)
    string(TOLOWER "${import}" import_lower)
    if(NOT import_lower MATCHES "^((${windows_dlls})|(api|ext)-ms-win-[a-z0-9-]+)\\.dll$")
        list(APPEND foreign "${import}")
    endif()
endforeach()
if(headers MATCHES "\n *INTERP ")
    list(APPEND foreign "INTERP (a dynamic loader)")
endif()

list(JOIN imports ", " imports_text)
if(NOT imports_text)
    set(imports_text "none")
endif()
if(foreign)
    list(JOIN foreign "\n  " foreign_text)
    message(FATAL_ERROR "${PROGRAM} is not standalone; it needs:\n  ${foreign_text}")
endif()
message(STATUS "${PROGRAM} is standalone; imports: ${imports_text}")
