# What the release reads of the machine and the checkout: an environment
# cleared of all but three variables, the commit, and one clock.
include_guard(GLOBAL)
include("${CMAKE_CURRENT_LIST_DIR}/common.cmake")

# release_clear_environment(): every environment variable but these goes
# before any tool runs, so that none reaches the bytes: CFLAGS, CXXFLAGS,
# CPPFLAGS and LDFLAGS through CMake's first configure, CMAKE_GENERATOR,
# CMAKE_BUILD_TYPE, CMAKE_TOOLCHAIN_FILE and the rest of CMake's own,
# MAKEFLAGS, GCC's CPATH and LIBRARY_PATH, TAR_OPTIONS, GZIP, ZIP and ZIPOPT,
# and GIT_DIR. PATH finds the tools whose packages BUILDINFO names, and those
# packages are checked. HOME holds git's own settings, where the hosted
# workflow marks its checkout safe, and TMPDIR the compilers' scratch files:
# neither reaches a program or an archive.
function(release_clear_environment)
    set(kept_variables PATH HOME TMPDIR)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E environment OUTPUT_VARIABLE environment)
    string(REGEX MATCHALL "(^|\n)[A-Za-z_][A-Za-z0-9_]*=" variables "${environment}")
    foreach(variable IN LISTS variables)
        string(REGEX REPLACE "[\n=]" "" variable "${variable}")
        if(NOT variable IN_LIST kept_variables)
            unset(ENV{${variable}})
        endif()
    endforeach()
endfunction()

# release_commit(<commit variable> <epoch variable>): the commit of the work
# tree and its time. A release is of a commit: anything uncommitted would be
# in the archives without being named in BUILDINFO.
function(release_commit commit_var epoch_var)
    run(changes "${git}" status --porcelain --untracked-files=normal -- . ":(exclude)build")
    if(changes)
        fail("the work tree has changes that are not committed:\n${changes}\n"
            "Commit or stash them first: a release must be of one commit.")
    endif()
    run(commit "${git}" rev-parse HEAD)
    run(epoch "${git}" log -1 --format=%ct)
    set(${commit_var} "${commit}" PARENT_SCOPE)
    set(${epoch_var} "${epoch}" PARENT_SCOPE)
endfunction()

# release_set_clock(<epoch>): the one clock the build may read, and a fixed
# locale and time zone: ZIP stores local times, and tools print in the locale.
function(release_set_clock epoch)
    set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
    set(ENV{TZ} UTC)
    set(ENV{LC_ALL} C)
endfunction()
