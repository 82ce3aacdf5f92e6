include_guard(GLOBAL)
include(GNUInstallDirs)

# The program and its two documents, as the release archives hold them:
# <name>/bin/rotate_demo[.exe], <name>/README.md, <name>/LICENSE.
#
# Every mode is stated here, for files and for the folders that installing
# creates, so that nothing in an archive comes from the umask of whoever
# built it.

set(ROTATE_DEMO_PACKAGE_TARGET "" CACHE STRING
    "Target in the archive's name, such as linux-aarch64 (default: system-processor)")
set(ROTATE_DEMO_INSTALL_DOCDIR "${CMAKE_INSTALL_DOCDIR}" CACHE STRING
    "Where README.md and LICENSE are installed, relative to the prefix")

set(program_mode OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(document_mode OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${program_mode})

install(TARGETS rotate_demo
    RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" PERMISSIONS ${program_mode})
install(FILES "${PROJECT_SOURCE_DIR}/README.md" "${PROJECT_SOURCE_DIR}/LICENSE"
    DESTINATION "${ROTATE_DEMO_INSTALL_DOCDIR}" PERMISSIONS ${document_mode})

set(package_target "${ROTATE_DEMO_PACKAGE_TARGET}")
if(NOT package_target)
    string(TOLOWER "${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}" package_target)
endif()
set(CPACK_PACKAGE_FILE_NAME "${PROJECT_NAME}-${PROJECT_VERSION}-${package_target}")
if(WIN32)
    set(CPACK_GENERATOR ZIP)
else()
    set(CPACK_GENERATOR TGZ)
endif()
set(CPACK_PACKAGE_VENDOR "the rotate_demo authors")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${program_mode})
# Archives carry SOURCE_DATE_EPOCH, where it is set, as every file's time.
include(CPack)
