# .ci/install tells an installed package from a missing one. In copies of it
# whose base part is planted with dpkg, which every Debian system has
# installed, and with a name that no package has, --check must pass on dpkg
# alone and name only the missing one: a test of what is installed that was
# inverted, or that took every package as installed, fails here.
#
#   cmake -DSCRIPT=<.ci/install> -DBASH=<bash> -DWORK=<scratch folder> -P check_ci_install.cmake
foreach(variable SCRIPT BASH WORK)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "usage: cmake -DSCRIPT=<.ci/install> -DBASH=<bash> -DWORK=<scratch folder> -P check_ci_install.cmake")
    endif()
endforeach()

set(missing rotate-demo-no-such-package)
# planted packages | exit status | what --check must print
set(cases
    "dpkg|0|=== Every package of base is installed"
    "dpkg ${missing}|1|=== Missing for base: ${missing}\n")

file(READ "${SCRIPT}" script)
set(base_part "base\\) packages\\+=\\([^)]*\\)")
if(NOT script MATCHES "${base_part}")
    message(FATAL_ERROR "${SCRIPT} has no line 'base) packages+=(...)' to plant packages in: mend this check with it.")
endif()

file(REMOVE_RECURSE "${WORK}")
set(failed FALSE)
set(index 0)
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 planted)
    list(GET fields 1 expected_status)
    list(GET fields 2 expected_output)
    string(REGEX REPLACE "${base_part}" "base) packages+=(${planted})" copy "${script}")
    set(copy_path "${WORK}/${index}/install")
    file(WRITE "${copy_path}" "${copy}")
    math(EXPR index "${index} + 1")
    execute_process(COMMAND "${BASH}" "${copy_path}" --check base
        RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    string(FIND "${output}" "${expected_output}" at)
    if(NOT status STREQUAL expected_status OR at EQUAL -1)
        set(failed TRUE)
        message(SEND_ERROR "With base planted as '${planted}', .ci/install --check base exited ${status} "
            "(expected ${expected_status}) and printed:\n${output}${errors}\nwhere it must print:\n${expected_output}")
    else()
        message(STATUS "base planted as '${planted}': exit ${status}, '${expected_output}'")
    endif()
endforeach()
if(NOT failed)
    file(REMOVE_RECURSE "${WORK}")
endif()
