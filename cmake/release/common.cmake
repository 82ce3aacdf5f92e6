# What every part of the release uses: its error, its way of running a tool,
# and of emptying a folder. It reads source_dir, where the tools run.
include_guard(GLOBAL)

# fail(<text>...): the texts, joined, as the release's error. Each is read
# from ARGV<n>, so that a ; in a command's output stays in the message.
function(fail)
    set(text "")
    math(EXPR last "${ARGC} - 1")
    foreach(index RANGE ${last})
        string(APPEND text "${ARGV${index}}")
    endforeach()
    message(FATAL_ERROR "release: ${text}")
endfunction()

# empty(<folder>): removes what the folder holds, and creates it if it is missing.
function(empty folder)
    file(GLOB entries LIST_DIRECTORIES true "${folder}/*")
    if(entries)
        file(REMOVE_RECURSE ${entries})
    endif()
    file(MAKE_DIRECTORY "${folder}")
endfunction()

# run(<output variable> <command>...): the command's standard output, stripped;
# a failure stops the release.
function(run out_var)
    execute_process(COMMAND ${ARGN}
        WORKING_DIRECTORY "${source_dir}"
        OUTPUT_VARIABLE output
        ERROR_VARIABLE error
        RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        list(JOIN ARGN " " command)
        fail("'${command}' failed (${status}):\n${output}${error}")
    endif()
    string(STRIP "${output}" output)
    set(${out_var} "${output}" PARENT_SCOPE)
endfunction()

# run_logged(<log> <command>...): for the long steps, whose output goes to a
# log that is quoted where the step fails.
function(run_logged log)
    execute_process(COMMAND ${ARGN}
        WORKING_DIRECTORY "${source_dir}"
        OUTPUT_FILE "${log}" ERROR_FILE "${log}"
        RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        file(READ "${log}" log_text)
        list(JOIN ARGN " " command)
        fail("'${command}' failed (${status}); from ${log}:\n${log_text}")
    endif()
endfunction()
