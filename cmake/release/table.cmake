# The release's targets, read from the presets.
include_guard(GLOBAL)
include("${CMAKE_CURRENT_LIST_DIR}/common.cmake")

# release_targets(<output variable>): the targets, "<archive target> <triple>":
# the host's own g++ (- for no triple), then every cross preset, whose cache
# variables name its triple and its archive, so that the presets and the
# release share one table.
function(release_targets out_var)
    set(targets "linux-x86_64 -")
    set(presets_file "${source_dir}/cmake/presets/cross.json")
    file(READ "${presets_file}" presets)
    string(JSON preset_count LENGTH "${presets}" configurePresets)
    math(EXPR last_preset "${preset_count} - 1")
    foreach(index RANGE ${last_preset})
        string(JSON preset GET "${presets}" configurePresets ${index} name)
        set(fields "")
        foreach(variable IN ITEMS ROTATE_DEMO_PACKAGE_TARGET ROTATE_DEMO_TARGET_TRIPLE)
            string(JSON value ERROR_VARIABLE missing
                GET "${presets}" configurePresets ${index} cacheVariables ${variable})
            if(NOT missing STREQUAL "NOTFOUND")
                fail("the preset ${preset} in ${presets_file} sets no ${variable}: every cross "
                    "preset names its triple and the target of its archive.")
            endif()
            string(APPEND fields " ${value}")
        endforeach()
        string(STRIP "${fields}" fields)
        list(APPEND targets "${fields}")
    endforeach()
    set(${out_var} "${targets}" PARENT_SCOPE)
endfunction()
