# The debug files: split out of each ELF and PE program, and tied to it.
include_guard(GLOBAL)
include("${CMAKE_CURRENT_LIST_DIR}/common.cmake")

# build_path_strings(<output variable> <file> <folder>): the strings in
# <file> that name <folder> as an absolute path: the folder itself or a path
# below it, as the debug information's DW_AT_comp_dir, DW_AT_name and the
# line table's folders would. The folder counts only as whole components
# that start a path, so that with the source in /src the relative
# ./src/main.cpp, which a reproducible build writes, or /srcx are not taken
# for it.
function(build_path_strings out_var file folder)
    string(REGEX REPLACE "([][+.*?()^$|\\])" "\\\\\\1" escaped "${folder}")
    # What may stand beside a path's component in a name: before the folder,
    # such a character (or /) makes it the tail of a relative or longer path;
    # after it, the tail of a longer name.
    set(name_character "A-Za-z0-9._+~-")
    file(STRINGS "${file}" strings
        REGEX "(^|[^/${name_character}])${escaped}($|[^${name_character}])")
    set(${out_var} "${strings}" PARENT_SCOPE)
endfunction()

# check_no_build_path(<file>): fails if <file> holds the path that it was
# built in, which a build anywhere else would not. Every build folder is
# inside the source folder, so the source folder's path stands for both.
function(check_no_build_path file)
    build_path_strings(leaked "${file}" "${source_dir}")
    if(leaked)
        fail("${file} holds the path it was built in, ${source_dir}, so a build "
            "elsewhere would give other bytes:\n${leaked}")
    endif()
endfunction()

# split_debug_file(<target> <built program> <installed program> <debug file>
#                  <objcopy> <objdump> <format>)
# Copies the debug information of the built program into the debug file,
# names that file in the installed (stripped) program's .gnu_debuglink, and
# fails unless the installed program holds no symbols or debug sections
# and, for ELF, shares its build ID with the debug file. It reads work_dir,
# for a scratch file.
function(split_debug_file target built program debug_file objcopy objdump format)
    get_filename_component(debug_dir "${debug_file}" DIRECTORY)
    file(MAKE_DIRECTORY "${debug_dir}")
    run(ignored "${objcopy}" --only-keep-debug "${built}" "${debug_file}")
    run(ignored "${objcopy}" "--add-gnu-debuglink=${debug_file}" "${program}")
    run(sections "${objdump}" --section-headers "${program}")
    run(symbols "${objdump}" --syms "${program}")
    if(sections MATCHES " \\.debug_" OR NOT symbols MATCHES "no symbols")
        fail("the ${target} program is not stripped:\n${sections}\n${symbols}")
    endif()
    if(NOT sections MATCHES " \\.gnu_debuglink ")
        fail("the ${target} program does not name its debug file:\n${sections}")
    endif()
    if(format STREQUAL "ELF")
        # A debugger pairs an ELF program with its debug file by build ID.
        set(build_ids "")
        foreach(file IN ITEMS "${program}" "${debug_file}")
            run(ignored "${objcopy}" -O binary --only-section=.note.gnu.build-id
                "${file}" "${work_dir}/build-id")
            file(SHA256 "${work_dir}/build-id" build_id)
            file(SIZE "${work_dir}/build-id" build_id_size)
            if(build_id_size EQUAL 0)
                fail("the ${target} program has no build ID")
            endif()
            list(APPEND build_ids "${build_id}")
        endforeach()
        list(REMOVE_DUPLICATES build_ids)
        list(LENGTH build_ids build_id_count)
        if(NOT build_id_count EQUAL 1)
            fail("the ${target} program and its debug file have different build IDs")
        endif()
    endif()
endfunction()
