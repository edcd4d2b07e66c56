# SPDX-License-Identifier: MIT
# `cmake --build build --target uninstall` removes the files that the last `cmake --install` of this build put
# down, as its install_manifest.txt lists them, and nothing else: folders stay, since other software may share
# them. The manifest leaves DESTDIR out: give the same DESTDIR to the uninstall as to the install. Included by the project it adds the target; run with -P it does the removing.
if(NOT CMAKE_SCRIPT_MODE_FILE)
    add_custom_target(uninstall
        COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt -P ${CMAKE_CURRENT_LIST_FILE}
        COMMENT "Removing what cmake --install installed" VERBATIM)
    return()
endif()

if(NOT DEFINED MANIFEST OR NOT EXISTS "${MANIFEST}")
    message(FATAL_ERROR "no install manifest '${MANIFEST}': nothing was installed from this build")
endif()
file(STRINGS "${MANIFEST}" installed)
set(removed 0)
foreach(path IN LISTS installed)
    set(path "$ENV{DESTDIR}${path}")
    # A link is removed itself, also when what it pointed to is already gone.
    if(IS_SYMLINK "${path}" OR EXISTS "${path}")
        if(IS_DIRECTORY "${path}" AND NOT IS_SYMLINK "${path}")
            message(FATAL_ERROR "the manifest names a folder, not a file: ${path}")
        endif()
        file(REMOVE "${path}")
        if(IS_SYMLINK "${path}" OR EXISTS "${path}")
            message(FATAL_ERROR "could not remove ${path}")
        endif()
        math(EXPR removed "${removed} + 1")
    else()
        message(STATUS "Already gone: ${path}")
    endif()
endforeach()
list(LENGTH installed listed)
message(STATUS "Removed ${removed} of the ${listed} installed files")
