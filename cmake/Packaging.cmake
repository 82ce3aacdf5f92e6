include_guard(GLOBAL)
include(GNUInstallDirs)

# What an install holds, and so what a release archive holds:
# bin/rotate_demo[.exe], and in the documents' folder a README for this
# target, the picture that it shows and the licence. The release archives put
# the documents at the top (ROTATE_DEMO_INSTALL_DOCDIR=.), and their README
# is the archive's; any other install's README is written for an install.
#
# Every mode is stated here, for files and for the folders that installing
# creates, so that nothing installed comes from the umask of whoever built it.

set(ROTATE_DEMO_PACKAGE_TARGET "" CACHE STRING
    "The target that the installed README names, such as linux-aarch64 (default: system-processor)")
set(ROTATE_DEMO_INSTALL_DOCDIR "${CMAKE_INSTALL_DOCDIR}" CACHE STRING
    "Where README.md, LICENSE and the picture are installed, relative to the prefix")

set(program_mode OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(document_mode OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${program_mode})

if(NOT ROTATE_DEMO_PACKAGE_TARGET)
    string(TOLOWER "${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}" ROTATE_DEMO_PACKAGE_TARGET)
endif()
# The README's text for this target. The release puts the debug information
# of an ELF or PE program in an archive of its own; a WebAssembly one is
# linked without it, and it holds its runtimes whatever ROTATE_DEMO_STATIC says.
set(PROGRAM_PATH "`bin/rotate_demo${CMAKE_EXECUTABLE_SUFFIX}`")
# The debug archive unpacks into the program's folder, not one of its own, so
# that its file lands where the program's debug link points.
set(archive_folder "rotate_demo-${PROJECT_VERSION}-${ROTATE_DEMO_PACKAGE_TARGET}")
set(debug_archive "${archive_folder}-debug.tar.gz")
if(WIN32)
    set(debug_archive "${archive_folder}-debug.zip")
endif()
set(DEBUGGING "\n## Debugging\n\nBeside this archive, the release has `${debug_archive}`,\nwhich holds the program's debug information in\n`bin/rotate_demo${CMAKE_EXECUTABLE_SUFFIX}.debug`, a file that the program names. It unpacks into\nthis same folder, `${archive_folder}/`, not one of its own: unpack it\nwhere you unpacked this archive, and the file lands beside the program,\nwhere a debugger finds it by itself.\n")
set(OUTPUT_BYTES "28 bytes")
set(STANDALONE "")
set(linked_in " The C and C++ runtimes are linked into the program, so it needs\nno shared library at all.")
if(CMAKE_SYSTEM_NAME STREQUAL "WASI")
    set(RUN_INTRO "It is a WebAssembly program for WASI preview 1, and\n`bin/wasi-run.mjs` runs it with Node.js's own WASI. From this folder:")
    set(RUN_COMMAND "```sh\nnode --no-warnings bin/wasi-run.mjs bin/rotate_demo.wasm\n```\n\nIt imports nothing but WASI preview 1's functions (`wasi_snapshot_preview1`),\nso other WASI runtimes can run it too; Node.js is the one it is tested with.")
    set(STANDALONE " The C and C++ runtimes are compiled into the program.")
    set(DEBUGGING "")
    install(FILES "${CMAKE_CURRENT_LIST_DIR}/wasi-run.mjs"
        DESTINATION "${CMAKE_INSTALL_BINDIR}" PERMISSIONS ${document_mode})
elseif(WIN32)
    set(RUN_INTRO "From this folder, in Command Prompt:")
    set(RUN_COMMAND "```bat\nbin\\rotate_demo.exe\n```\n\nor in PowerShell:\n\n```powershell\n.\\bin\\rotate_demo.exe\n```")
    set(OUTPUT_BYTES "30 bytes (Windows writes each newline as CR LF)")
    set(linked_in " The C++ runtime is linked into the program, so it needs no DLL\nbut those that are part of Windows.")
else()
    set(RUN_INTRO "From this folder:")
    set(RUN_COMMAND "```sh\n./bin/rotate_demo\n```")
endif()
if(NOT CMAKE_SYSTEM_NAME STREQUAL "WASI" AND ROTATE_DEMO_STATIC AND ROTATE_DEMO_STATIC_OFFERED)
    set(STANDALONE "${linked_in}")
endif()

# The README describes the folder that it is in. At the top of the prefix,
# as in the release archives, that is the archive, which runs from its own
# folder. Anywhere else, such as share/doc/rotate_demo, it is an install:
# the README names each installed file by its place under the prefix, since
# the prefix itself is chosen only when installing.
if(ROTATE_DEMO_INSTALL_DOCDIR STREQUAL ".")
    configure_file("${CMAKE_CURRENT_LIST_DIR}/archive-README.md.in" README.md @ONLY)
else()
    set(bin "${CMAKE_INSTALL_BINDIR}")
    set(doc "${ROTATE_DEMO_INSTALL_DOCDIR}")
    set(program_text "the program")
    if(STANDALONE)
        set(program_text "the program, with the C and C++ runtimes linked in")
        if(WIN32)
            set(program_text "the program, with the C++ runtime linked in")
        elseif(CMAKE_SYSTEM_NAME STREQUAL "WASI")
            set(program_text "the program, a WebAssembly module for WASI preview 1 with its runtimes compiled in")
        endif()
    endif()
    set(INSTALLED_FILES "| `${bin}/rotate_demo${CMAKE_EXECUTABLE_SUFFIX}` | ${program_text} |\n")
    if(CMAKE_SYSTEM_NAME STREQUAL "WASI")
        string(APPEND INSTALLED_FILES "| `${bin}/wasi-run.mjs` | runs it with Node.js's own WASI |\n")
    endif()
    string(APPEND INSTALLED_FILES
        "| `${doc}/README.md` | this file |\n"
        "| `${doc}/rotate.svg` | the picture above |\n"
        "| `${doc}/LICENSE` | the [licence](LICENSE), MIT |\n")
    if(CMAKE_SYSTEM_NAME STREQUAL "WASI")
        set(INSTALL_RUN "With Node.js, where `<prefix>` is the prefix:\n\n```sh\nnode --no-warnings <prefix>/${bin}/wasi-run.mjs <prefix>/${bin}/rotate_demo.wasm\n```\n\nIt imports nothing but WASI preview 1's functions (`wasi_snapshot_preview1`),\nso other WASI runtimes can run it too; Node.js is the one it is tested with.")
    elseif(WIN32)
        set(INSTALL_RUN "Where `<prefix>\\${bin}` is on `PATH`, `rotate_demo` runs it; otherwise name it\nin full, where `<prefix>` is the prefix:\n\n```bat\n<prefix>\\${bin}\\rotate_demo.exe\n```")
    else()
        set(INSTALL_RUN "Where `<prefix>/${bin}` is on `PATH`, `rotate_demo` runs it; otherwise\nname it in full, where `<prefix>` is the prefix:\n\n```sh\n<prefix>/${bin}/rotate_demo\n```")
    endif()
    configure_file("${CMAKE_CURRENT_LIST_DIR}/install-README.md.in" README.md @ONLY)
endif()

install(TARGETS rotate_demo
    RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" PERMISSIONS ${program_mode})
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/README.md" "${PROJECT_SOURCE_DIR}/LICENSE"
        "${PROJECT_SOURCE_DIR}/docs/rotate.svg"
    DESTINATION "${ROTATE_DEMO_INSTALL_DOCDIR}" PERMISSIONS ${document_mode})
