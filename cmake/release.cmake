# Builds the release: for each target (the host's and every cross preset,
# release/table.cmake), a stripped program in an archive and, for ELF and
# PE, its debug file in another, each program run through the whole test
# suite as it was unpacked, then SHA256SUMS and BUILDINFO beside them in
# build/dist/. docs/releases.md says how to verify and how to rebuild one.
#
#   cmake -P cmake/release.cmake
#
# It runs on Debian 12 x86-64 with the cross toolchains and emulators that
# .ci/run installs, and checks every target's tools before it builds any.
# Its inputs are the commit and the packages that BUILDINFO records: it
# clears the environment, names its generator, states every file's time,
# owner, mode and order in the archives, and reads no other clock, locale or
# time zone, so a clean checkout of a commit gives the same bytes wherever,
# whenever and by whomever it is built.
#
# Each of its jobs is in a file of its own in cmake/release/: the
# environment and the commit, the target table, the tools, one target's
# build, its debug files and archives, and BUILDINFO. This one runs them in
# turn.

cmake_minimum_required(VERSION 3.25)

# First, before any tool runs: nothing the caller exported may reach the bytes.
include("${CMAKE_CURRENT_LIST_DIR}/release/environment.cmake")
release_clear_environment()
include("${CMAKE_CURRENT_LIST_DIR}/release/table.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/release/tools.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/release/build.cmake")

get_filename_component(source_dir "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(dist_dir "${source_dir}/build/dist")
# The archives are written to build/release-dist/, which replaces
# build/dist/ only at the end. Everything that they are made from is in
# build/release-work/, which the release empties but never removes, so
# that a check may mount a file system of its own there (.ci/run mounts
# one that shuffles the order of every folder's entries).
set(staging_dir "${source_dir}/build/release-dist")
set(work_dir "${source_dir}/build/release-work")

release_targets(targets)
release_find_tools("${targets}")
release_commit(commit epoch)
release_set_clock("${epoch}")

# A release that stops half-way leaves the last one in build/dist/ as it was.
file(REMOVE_RECURSE "${staging_dir}")
file(MAKE_DIRECTORY "${staging_dir}")
empty("${work_dir}")

# The generator is named here, and the make that it runs is the one that
# BUILDINFO names.
set(generator "Unix Makefiles")
buildinfo_begin()
foreach(row IN LISTS targets)
    string(REPLACE " " ";" row "${row}")
    release_build_target(${row})
endforeach()

file(WRITE "${staging_dir}/SHA256SUMS" "${sums}")
buildinfo_write("${staging_dir}/BUILDINFO")
file(REMOVE_RECURSE "${dist_dir}")
file(RENAME "${staging_dir}" "${dist_dir}")
empty("${work_dir}")
message(STATUS "Release of ${commit} in ${dist_dir}:\n${sums}")
