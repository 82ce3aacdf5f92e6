# The archives, whose bytes depend on nothing but the files' names and
# contents. tests/check_archive.cmake builds archives with this file alone.
include_guard(GLOBAL)
include("${CMAKE_CURRENT_LIST_DIR}/common.cmake")

# archive(<archive file> <folder> [<executable>...]): the folder, with
# everything in it, in an archive whose bytes depend on nothing but the
# files' names and contents: owner and group 0, stated modes (755 for the
# executables and folders, 644 for the rest), sorted entries, every time the
# commit's, and no name or time in the gzip header. It reads epoch, the
# commit's time, and tar, gzip and zip, the tools' paths; a .zip file is
# written with zip, anything else with tar and gzip.
function(archive archive_file folder)
    get_filename_component(parent "${folder}" DIRECTORY)
    get_filename_component(top "${folder}" NAME)
    file(CHMOD_RECURSE "${folder}"
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
        DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
            GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    file(CHMOD "${folder}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
        GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    if(ARGN)
        file(CHMOD ${ARGN} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
            GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    endif()
    # Both archivers are handed the entries in an order that the release
    # sorts itself, by the names' bytes, and read no folder's listing, so
    # that the order in which a file system lists a folder cannot reach
    # the bytes.
    file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${parent}" "${folder}/*")
    list(APPEND entries "${top}")
    list(SORT entries)
    if(archive_file MATCHES "\\.zip$")
        # zip takes each file's own time (local time, and TZ is UTC); -X
        # leaves out the owner and the extra time fields.
        execute_process(COMMAND touch -h -d "@${epoch}" ${entries}
            WORKING_DIRECTORY "${parent}" RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            fail("could not set the times in ${folder}")
        endif()
        execute_process(COMMAND "${zip}" -q -X -9 "${archive_file}" ${entries}
            WORKING_DIRECTORY "${parent}" RESULT_VARIABLE status)
    else()
        # One name a line, each taken as it is written (--verbatim-files-from),
        # and a folder's name for the folder alone (--no-recursion).
        set(list_file "${archive_file}.entries")
        list(JOIN entries "\n" entry_lines)
        file(WRITE "${list_file}" "${entry_lines}\n")
        execute_process(
            COMMAND "${tar}" --create --format=gnu --owner=0 --group=0 --numeric-owner
                "--mtime=@${epoch}" --directory "${parent}" --no-recursion
                --verbatim-files-from "--files-from=${list_file}"
            COMMAND "${gzip}" -9 --no-name
            OUTPUT_FILE "${archive_file}"
            RESULTS_VARIABLE status)
        list(REMOVE_DUPLICATES status)
        file(REMOVE "${list_file}")
    endif()
    if(NOT status STREQUAL "0")
        fail("could not write ${archive_file} (${status})")
    endif()
endfunction()
