# Fails unless every relative link in the Markdown files under ROOT leads to
# a file or folder that exists, and, where it names a heading (#anchor), to a
# heading of that file. With GIT, the files are those that git tracks, so
# that a build folder inside the source (its npm packages, say) is not read;
# without, every Markdown file under ROOT, as in an installed folder.
#
#   cmake -DROOT=<folder> [-DGIT=<git>] -P check_links.cmake

cmake_minimum_required(VERSION 3.25)

if(GIT)
    include("${CMAKE_CURRENT_LIST_DIR}/tracked_files.cmake")
    tracked_files(pages "${GIT}" "${ROOT}" "The link check reads the Markdown files that git tracks" "*.md")
else()
    file(GLOB_RECURSE pages RELATIVE "${ROOT}" "${ROOT}/*.md")
endif()

# The anchors GitHub makes of a page's headings: lower case, spaces to
# hyphens, punctuation dropped.
function(anchors_of out_var page)
    file(STRINGS "${page}" headings REGEX "^#+ ")
    set(anchors "")
    foreach(heading IN LISTS headings)
        string(REGEX REPLACE "^#+ +" "" anchor "${heading}")
        string(TOLOWER "${anchor}" anchor)
        string(REGEX REPLACE "[^a-z0-9 _-]" "" anchor "${anchor}")
        string(REPLACE " " "-" anchor "${anchor}")
        list(APPEND anchors "${anchor}")
    endforeach()
    set(${out_var} "${anchors}" PARENT_SCOPE)
endfunction()

set(broken "")
set(checked 0)
foreach(page IN LISTS pages)
    file(READ "${ROOT}/${page}" text)
    # Links outside code: fenced blocks and inline code may show link syntax.
    string(REGEX REPLACE "```[^`]*```" "" text "${text}")
    string(REGEX REPLACE "`[^`\n]*`" "" text "${text}")
    # A CMake list keeps an element with an unmatched ] whole, so the ] of
    # "](target)" must not be part of what is matched.
    string(REPLACE "](" "\n@link(" text "${text}")
    # A link may give a title after its target, in either kind of quotes:
    # [text](target "title").
    string(REGEX MATCHALL "@link\\([^) ]+( +(\"[^\"]*\"|'[^']*'))?\\)|src=\"[^\"]+\"" links "${text}")
    get_filename_component(page_dir "${ROOT}/${page}" DIRECTORY)
    foreach(link IN LISTS links)
        string(REGEX REPLACE "^(@link\\(|src=\")([^)\" ]+).*$" "\\2" target "${link}")
        if(target MATCHES "^[a-z]+:")
            continue() # an address, not a file here
        endif()
        math(EXPR checked "${checked} + 1")
        string(REGEX MATCH "#.*$" anchor "${target}")
        string(REGEX REPLACE "#.*$" "" path "${target}")
        if(path)
            set(file "${page_dir}/${path}")
        else()
            set(file "${ROOT}/${page}")
        endif()
        if(NOT EXISTS "${file}")
            list(APPEND broken "${page}: ${target} (no such file)")
        elseif(anchor)
            string(SUBSTRING "${anchor}" 1 -1 anchor)
            anchors_of(anchors "${file}")
            if(NOT anchor IN_LIST anchors)
                list(APPEND broken "${page}: ${target} (no such heading)")
            endif()
        endif()
    endforeach()
endforeach()

if(broken)
    list(JOIN broken "\n  " broken)
    message(FATAL_ERROR "Links that lead nowhere:\n  ${broken}")
endif()
list(LENGTH pages page_count)
message(STATUS "${checked} relative links in ${page_count} pages all lead somewhere")
