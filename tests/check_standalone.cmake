# Fails unless PROGRAM needs no shared library but the operating system's own:
# on Windows only the DLLs that ship with it, elsewhere none at all.
#
#   cmake -DPROGRAM=<file> -DOBJDUMP=<objdump of its toolchain> -P check_standalone.cmake

execute_process(COMMAND "${OBJDUMP}" -p "${PROGRAM}"
    OUTPUT_VARIABLE headers
    ERROR_VARIABLE error
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "'${OBJDUMP} -p ${PROGRAM}' failed (${status}): ${error}")
endif()

# objdump lists a PE file's imports as "DLL Name: X" and an ELF file's as
# "NEEDED X"; an ELF file that asks for a dynamic loader has an INTERP header.
string(REGEX MATCHALL "DLL Name: [^\r\n]+|NEEDED +[^\r\n]+" import_lines "${headers}")
set(imports "")
set(foreign "")
foreach(line IN LISTS import_lines)
    string(REGEX REPLACE "^(DLL Name:|NEEDED) +" "" import "${line}")
    list(APPEND imports "${import}")
    string(TOLOWER "${import}" import_lower)
    if(NOT import_lower MATCHES "^(kernel32|msvcrt|ucrtbase|api-ms-win-[a-z0-9-]+)\\.dll$")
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
