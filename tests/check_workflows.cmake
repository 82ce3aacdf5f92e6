# Fails unless every hosted workflow pins each action to a full commit SHA,
# with its release in a comment, keeps the checkout's token out of
# .git/config, starts from read-only permissions, and names no fixed Visual
# Studio, which a hosted runner may no longer have.
#
#   cmake "-DWORKFLOWS=<file>;<file>..." -P check_workflows.cmake

string(REPEAT "[0-9a-f]" 40 sha)
set(faults "")
foreach(workflow IN LISTS WORKFLOWS)
    get_filename_component(name "${workflow}" NAME)
    file(READ "${workflow}" text)
    file(STRINGS "${workflow}" uses REGEX "uses:")
    foreach(line IN LISTS uses)
        if(NOT line MATCHES "uses: [^@ ]+@${sha} # v[0-9]")
            string(STRIP "${line}" line)
            list(APPEND faults "${name}: not pinned to a commit SHA with its release: ${line}")
        endif()
    endforeach()
    string(REGEX MATCHALL "uses: actions/checkout@" checkouts "${text}")
    string(REGEX MATCHALL "persist-credentials: false" kept_out "${text}")
    list(LENGTH checkouts checkout_count)
    list(LENGTH kept_out kept_out_count)
    if(NOT checkout_count EQUAL kept_out_count)
        string(CONCAT fault "${name}: ${checkout_count} checkouts, "
            "but persist-credentials: false on ${kept_out_count}")
        list(APPEND faults "${fault}")
    endif()
    # Top-level keys are not indented; a job that needs more asks for it.
    if(NOT text MATCHES "\npermissions:\n  contents: read\n[^ ]")
        list(APPEND faults "${name}: the top-level permissions are not 'contents: read' alone")
    endif()
    if(text MATCHES "Visual Studio [0-9]+ [0-9]+")
        list(APPEND faults "${name}: names ${CMAKE_MATCH_0}")
    endif()
endforeach()

if(faults)
    list(JOIN faults "\n  " faults)
    message(FATAL_ERROR "Hosted workflows:\n  ${faults}")
endif()
list(LENGTH WORKFLOWS count)
message(STATUS "${count} workflows are pinned and least-privileged")
