# The release's archive(), on its own and in seconds: the same tree, made
# twice in two folders with its entries created in opposite orders, with
# other modes and other times, must give the same bytes in each format, and
# each archive must list its entries in the order of their names' bytes,
# with owner and group 0, the modes that the release states and the
# commit's time, and a gzip header without a name or a time. A listing in
# the order that the file system keeps (creation order on tmpfs, hash order
# on ext4) fails one check or the other.
#
#   cmake -DRELEASE_DIR=<cmake/release> -DWORK_DIR=<scratch folder>
#         -DTAR=<GNU tar> -DGZIP=<gzip> -DZIP=<zip> -P check_archive.cmake

cmake_minimum_required(VERSION 3.25)
foreach(variable IN ITEMS RELEASE_DIR WORK_DIR TAR GZIP ZIP)
    if(NOT ${variable})
        message(FATAL_ERROR "check_archive.cmake needs -D${variable}=...")
    endif()
endforeach()
include("${RELEASE_DIR}/archive.cmake")

# What archive() reads: the tools, the commit's time (an even second, as
# ZIP stores two-second steps) and, for ZIP's local times, the time zone.
set(tar "${TAR}")
set(gzip "${GZIP}")
set(zip "${ZIP}")
set(source_dir "${WORK_DIR}")
set(epoch 1700000000)
set(epoch_text "2023-11-14 22:13:20")
set(ENV{TZ} UTC)

# The tree, "<kind> <path>" in the order that the archives must give:
# d a folder, x an executable, f any other file. Upper case sorts before
# lower case, as bytes do, whatever the locale.
set(tree
    "d pkg"
    "f pkg/A"
    "f pkg/LICENSE"
    "f pkg/README.md"
    "f pkg/a"
    "f pkg/b.txt"
    "d pkg/bin"
    "x pkg/bin/rotate_demo"
    "f pkg/bin/tool.mjs"
    "f pkg/c"
    "d pkg/doc"
    "d pkg/doc/more"
    "f pkg/doc/more/notes.md"
    "f pkg/doc/z.md"
    "f pkg/e.svg"
    "f pkg/f"
    "f pkg/g"
    "f pkg/h")
set(modes_d drwxr-xr-x 0x41ed) # tar's listing, and ZIP's Unix mode
set(modes_x -rwxr-xr-x 0x81ed)
set(modes_f -rw-r--r-- 0x81a4)

# make_tree(<parent> <order> <file mode> <time> [<owner>]): the tree under
# <parent>, its entries created in the table's order or in reverse, every
# file with the mode and time given and, if it can be, the owner.
function(make_tree parent order file_mode time)
    set(rows ${tree})
    if(order STREQUAL "reverse")
        list(REVERSE rows)
    endif()
    file(REMOVE_RECURSE "${parent}")
    set(files "")
    foreach(row IN LISTS rows)
        string(REPLACE " " ";" row "${row}")
        list(GET row 0 kind)
        list(GET row 1 path)
        if(kind STREQUAL "d")
            file(MAKE_DIRECTORY "${parent}/${path}")
        else()
            get_filename_component(folder "${parent}/${path}" DIRECTORY)
            file(MAKE_DIRECTORY "${folder}")
            file(WRITE "${parent}/${path}" "${path}\n")
            list(APPEND files "${parent}/${path}")
        endif()
    endforeach()
    file(CHMOD ${files} PERMISSIONS ${file_mode})
    execute_process(COMMAND touch -d "${time}" ${files} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "touch failed (${status})")
    endif()
    if(ARGN)
        # Another owner, where the test may give one (as root): a user's
        # own files are not owned by 0 already.
        execute_process(COMMAND chown -R "${ARGN}" "${parent}" OUTPUT_QUIET ERROR_QUIET)
    endif()
endfunction()

# expected_listing(<output variable> <format>): one line per entry,
# "<mode> <owner>/<group> <time> <name>" as tar_listing and zip_listing give it.
function(expected_listing out_var format)
    set(lines "")
    foreach(row IN LISTS tree)
        string(REPLACE " " ";" row "${row}")
        list(GET row 0 kind)
        list(GET row 1 name)
        if(kind STREQUAL "d")
            string(APPEND name "/")
        endif()
        if(format STREQUAL "zip")
            list(GET modes_${kind} 1 mode)
            string(APPEND lines "${mode} - ${epoch_text} ${name}\n")
        else()
            list(GET modes_${kind} 0 mode)
            string(APPEND lines "${mode} 0/0 ${epoch_text} ${name}\n")
        endif()
    endforeach()
    set(${out_var} "${lines}" PARENT_SCOPE)
endfunction()

# tar_listing(<output variable> <archive>): the entries, as GNU tar lists them.
function(tar_listing out_var archive)
    execute_process(COMMAND "${tar}" --list --verbose --numeric-owner --full-time
            --file "${archive}"
        OUTPUT_VARIABLE listing ERROR_VARIABLE error RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "tar could not list ${archive} (${status}): ${error}")
    endif()
    # "<mode> <owner>/<group> <size> <date> <time> <name>", without the size.
    string(REGEX REPLACE "([^ \n]+ [^ \n]+) +[0-9]+ ([^\n]+)" "\\1 \\2" listing "${listing}")
    set(${out_var} "${listing}" PARENT_SCOPE)
endfunction()

# hex_number(<output variable> <hex> <offset> <bytes>): the little-endian
# number at <offset> in the hex text of a file.
function(hex_number out_var hex offset bytes)
    set(value "")
    math(EXPR last "${bytes} - 1")
    foreach(index RANGE ${last})
        math(EXPR at "(${offset} + ${index}) * 2")
        string(SUBSTRING "${hex}" ${at} 2 byte)
        string(PREPEND value "${byte}")
    endforeach()
    math(EXPR value "0x${value}")
    set(${out_var} "${value}" PARENT_SCOPE)
endfunction()

# zip_listing(<output variable> <archive>): the entries of the ZIP's central
# directory, in its order: "<Unix mode> <owner> <time> <name>", where the
# owner is "-" for an entry without extra fields (where zip keeps the owner
# and more times) and "extra" for one with them.
function(zip_listing out_var archive)
    file(READ "${archive}" hex HEX)
    string(LENGTH "${hex}" hex_length)
    math(EXPR end "${hex_length} / 2 - 22") # the end record, with no comment
    hex_number(count "${hex}" "${end} + 10" 2)
    hex_number(at "${hex}" "${end} + 16" 4)
    set(lines "")
    foreach(index RANGE 1 ${count})
        math(EXPR hex_at "${at} * 2")
        string(SUBSTRING "${hex}" ${hex_at} 8 signature)
        hex_number(made_by "${hex}" "${at} + 4" 2)
        if(NOT signature STREQUAL "504b0102" OR NOT made_by GREATER_EQUAL 768) # Unix: 3 << 8
            message(FATAL_ERROR "${archive}: entry ${index} is not a Unix entry of the central directory")
        endif()
        hex_number(dos_time "${hex}" "${at} + 12" 2)
        hex_number(dos_date "${hex}" "${at} + 14" 2)
        hex_number(name_length "${hex}" "${at} + 28" 2)
        hex_number(extra_length "${hex}" "${at} + 30" 2)
        hex_number(comment_length "${hex}" "${at} + 32" 2)
        hex_number(attributes "${hex}" "${at} + 38" 4)
        math(EXPR mode "${attributes} >> 16" OUTPUT_FORMAT HEXADECIMAL)
        math(EXPR year "(${dos_date} >> 9) + 1980")
        math(EXPR month "(${dos_date} >> 5) & 15")
        math(EXPR day "${dos_date} & 31")
        math(EXPR hour "${dos_time} >> 11")
        math(EXPR minute "(${dos_time} >> 5) & 63")
        math(EXPR second "(${dos_time} & 31) * 2")
        foreach(field IN ITEMS month day hour minute second)
            if(${field} LESS 10)
                set(${field} "0${${field}}")
            endif()
        endforeach()
        math(EXPR name_at "(${at} + 46) * 2")
        math(EXPR name_hex_length "${name_length} * 2")
        string(SUBSTRING "${hex}" ${name_at} ${name_hex_length} name_hex)
        # The names here are ASCII, so each byte is its character.
        set(name "")
        string(REGEX MATCHALL ".." name_bytes "${name_hex}")
        foreach(byte IN LISTS name_bytes)
            math(EXPR code "0x${byte}")
            string(ASCII ${code} character)
            string(APPEND name "${character}")
        endforeach()
        set(owner "-")
        if(extra_length GREATER 0)
            set(owner extra)
        endif()
        string(APPEND lines "${mode} ${owner} ${year}-${month}-${day} ${hour}:${minute}:${second} ${name}\n")
        math(EXPR at "${at} + 46 + ${name_length} + ${extra_length} + ${comment_length}")
    endforeach()
    set(${out_var} "${lines}" PARENT_SCOPE)
endfunction()

# Two trees, at different paths: one made in the table's order with private
# modes and the time now, the other in reverse with open modes, another time
# and another owner.
make_tree("${WORK_DIR}/first" forward "OWNER_READ;OWNER_WRITE" "now")
make_tree("${WORK_DIR}/second" reverse
    "OWNER_READ;OWNER_WRITE;OWNER_EXECUTE;GROUP_READ;GROUP_WRITE;GROUP_EXECUTE;WORLD_READ;WORLD_WRITE;WORLD_EXECUTE"
    "2001-02-03 04:05:06" 12345:12345)

set(failures "")
foreach(format IN ITEMS tar.gz zip)
    set(listings "")
    set(sums "")
    foreach(tree_name IN ITEMS first second)
        set(archive_file "${WORK_DIR}/${tree_name}.${format}")
        file(REMOVE "${archive_file}")
        archive("${archive_file}" "${WORK_DIR}/${tree_name}/pkg" "${WORK_DIR}/${tree_name}/pkg/bin/rotate_demo")
        file(SHA256 "${archive_file}" sum)
        list(APPEND sums "${sum}")
        if(format STREQUAL "zip")
            zip_listing(listing "${archive_file}")
        else()
            tar_listing(listing "${archive_file}")
            # gzip's header: no name (flag 0x08) or any other flag, and no time.
            file(READ "${archive_file}" header LIMIT 8 HEX)
            if(NOT header STREQUAL "1f8b080000000000")
                string(APPEND failures "${tree_name}.${format}: the gzip header is ${header}, "
                    "not 1f8b080000000000: a flag or a time is set\n")
            endif()
        endif()
        expected_listing(expected ${format})
        if(NOT listing STREQUAL expected)
            string(APPEND failures "${tree_name}.${format} lists its entries as\n${listing}"
                "where this order, these modes and this time were expected:\n${expected}")
        endif()
    endforeach()
    list(REMOVE_DUPLICATES sums)
    list(LENGTH sums sum_count)
    if(NOT sum_count EQUAL 1)
        string(APPEND failures "the two ${format} archives of the same tree differ "
            "(SHA-256 ${sums}): their bytes depend on the order, modes or times of the files\n")
    endif()
endforeach()

if(failures)
    message(FATAL_ERROR "${failures}")
endif()
message(STATUS "The same tree, made in two orders, gives the same tar.gz and the same zip, "
    "sorted, with the stated owner, modes and time.")
