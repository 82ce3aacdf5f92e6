# Holds check_links.cmake to a table of pages: each case writes one page
# beside a file and a folder that exist, runs the link check on it, and fails
# unless the check passes a page whose links all lead somewhere and stops on
# one that has a link leading nowhere, naming that link.
#
#   cmake -DCHECK=<check_links.cmake> -DWORK=<scratch folder> -P check_links_cases.cmake

cmake_minimum_required(VERSION 3.25)

# Each case: its name, then "pass" or the link that the check must name, then
# the page. A page is one line; \n in it is a line break.
set(cases
    plain_link           pass          "[a](here.md)"
    plain_broken         missing.md    "[a](missing.md)"
    title_double         pass          "[a](here.md \"a title\")"
    title_double_broken  missing.md    "[a](missing.md \"t\")"
    title_single_broken  missing.md    "[a](missing.md 't')"
    heading              pass          "# A heading\\n[a](#a-heading) [b](here.md#here)"
    heading_broken       "here.md#gone" "[a](here.md#gone)"
    folder               pass          "[a](folder)"
    address              pass          "[a](https://example.org/missing.md \"t\")"
    in_code              pass          "`[a](missing.md)`\\n```\\n[b](missing.md)\\n```"
    image_src_broken     missing.svg   "<img src=\"missing.svg\">")

set(failures "")
while(cases)
    list(POP_FRONT cases name expected page)
    set(root "${WORK}/${name}")
    file(REMOVE_RECURSE "${root}")
    file(MAKE_DIRECTORY "${root}/folder")
    file(WRITE "${root}/here.md" "# Here\n")
    string(REPLACE "\\n" "\n" page "${page}")
    file(WRITE "${root}/page.md" "${page}\n")
    execute_process(COMMAND "${CMAKE_COMMAND}" "-DROOT=${root}" -P "${CHECK}"
        OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
    if(expected STREQUAL "pass")
        if(NOT status EQUAL 0)
            list(APPEND failures "${name}: the check failed on a page whose links all lead somewhere:\n${output}")
        endif()
    elseif(status EQUAL 0)
        list(APPEND failures "${name}: the check passed a page with a link to ${expected}:\n${page}")
    elseif(NOT output MATCHES "page\\.md: ${expected} \\(")
        list(APPEND failures "${name}: the check failed without naming ${expected}:\n${output}")
    endif()
endwhile()

if(failures)
    list(JOIN failures "\n" failures)
    message(FATAL_ERROR "${failures}")
endif()
message(STATUS "check_links.cmake passes and fails each page of its table as it should")
