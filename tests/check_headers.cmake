# Fails if compiling SOURCES with an explorer module's own header search
# (LIBRARY's: libstdc++'s) takes any header from outside FOLDERS and the compiler's own
# (its resource folder): above all, one of the host's glibc headers
# (/usr/include/stdio.h, /usr/include/x86_64-linux-gnu/bits/...), which
# would describe x86-64 Linux, not WASI, to the module. It asks the compiler
# itself, with -M, which files it reads.
#
#   cmake -DCOMPILER=... -DTARGET=... -DFLAGS=a|b -DFOLDERS=a|b -DSOURCES=a|b
#         -DLIBRARY=<its name> -P check_headers.cmake

foreach(name IN ITEMS COMPILER TARGET FLAGS FOLDERS SOURCES LIBRARY)
    if(NOT DEFINED ${name})
        message(FATAL_ERROR "check_headers.cmake needs -D${name}=...")
    endif()
endforeach()
string(REPLACE "|" ";" flags "${FLAGS}")
string(REPLACE "|" ";" folders "${FOLDERS}")
string(REPLACE "|" ";" sources "${SOURCES}")

execute_process(COMMAND "${COMPILER}" "--target=${TARGET}" -print-resource-dir
    OUTPUT_VARIABLE resource OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT resource)
    message(FATAL_ERROR "${COMPILER} -print-resource-dir failed (${status}).")
endif()
list(APPEND folders "${resource}/include")

set(strangers "")
set(headers "")
foreach(source IN LISTS sources)
    execute_process(COMMAND "${COMPILER}" "--target=${TARGET}" ${flags} -M "${source}"
        OUTPUT_VARIABLE rule ERROR_VARIABLE errors RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${COMPILER} -M ${source} failed (${status}):\n${errors}")
    endif()
    # make's rule: the object, a colon, then the files, with escaped newlines.
    string(REGEX REPLACE "^[^:]*:" "" rule "${rule}")
    string(REPLACE "\\\n" " " rule "${rule}")
    separate_arguments(files UNIX_COMMAND "${rule}")
    foreach(file IN LISTS files)
        if(file STREQUAL source)
            continue()
        endif()
        get_filename_component(file "${file}" ABSOLUTE)
        list(APPEND headers "${file}")
        set(inside FALSE)
        foreach(folder IN LISTS folders)
            cmake_path(IS_PREFIX folder "${file}" NORMALIZE inside)
            if(inside)
                break()
            endif()
        endforeach()
        if(NOT inside)
            list(APPEND strangers "${file}")
        endif()
    endforeach()
endforeach()
list(REMOVE_DUPLICATES strangers)
list(REMOVE_DUPLICATES headers)
list(LENGTH headers headers)
if(strangers)
    list(JOIN strangers "\n  " strangers)
    list(JOIN folders "\n  " folders)
    message(FATAL_ERROR "The ${LIBRARY} explorer module reads headers from outside its "
        "folders; a host header among them describes the host's C library, not WASI's:\n  "
        "${strangers}\nIts folders:\n  ${folders}")
endif()
message("${headers} headers, every one from:\n  ${FOLDERS}|${resource}/include")
