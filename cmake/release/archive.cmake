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
    if(archive_file MATCHES "\\.zip$")
        # zip takes its entries in the order given and each file's own time
        # (local time, and TZ is UTC); -X leaves out the owner and the
        # extra time fields.
        file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${parent}" "${folder}/*")
        list(APPEND entries "${top}")
        list(SORT entries)
        execute_process(COMMAND touch -h -d "@${epoch}" ${entries}
            WORKING_DIRECTORY "${parent}" RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            fail("could not set the times in ${folder}")
        endif()
        execute_process(COMMAND "${zip}" -q -X -9 "${archive_file}" ${entries}
            WORKING_DIRECTORY "${parent}" RESULT_VARIABLE status)
    else()
        execute_process(
            COMMAND "${tar}" --create --format=gnu --sort=name --owner=0 --group=0
                --numeric-owner "--mtime=@${epoch}" --directory "${parent}" "${top}"
            COMMAND "${gzip}" -9 --no-name
            OUTPUT_FILE "${archive_file}"
            RESULTS_VARIABLE status)
        list(REMOVE_DUPLICATES status)
    endif()
    if(NOT status STREQUAL "0")
        fail("could not write ${archive_file} (${status})")
    endif()
endfunction()
