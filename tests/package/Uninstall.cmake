# SPDX-License-Identifier: MIT
# The uninstall target removes every file that `cmake --install` put down, and nothing else: a file of
# another program in the same folders stays. Once into a prefix, once with DESTDIR, which the manifest leaves
# out and the uninstall must add as the install did.
# Run by CTest: cmake -DBUILD_DIR=... -DWORK_DIR=... -P Uninstall.cmake
file(REMOVE_RECURSE ${WORK_DIR})

function(install_and_uninstall root destdir prefix)
    set(foreign ${root}/bin/another-program ${root}/share/man/man1/another-program.1)
    foreach(file IN LISTS foreign)
        file(WRITE ${file} "not ours\n")
    endforeach()
    set(env ${CMAKE_COMMAND} -E env DESTDIR=${destdir})
    execute_process(COMMAND ${env} ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                    RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE out)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "cmake --install failed: ${out}")
    endif()
    file(STRINGS ${BUILD_DIR}/install_manifest.txt installed)
    list(LENGTH installed count)
    if(count LESS 10)
        message(FATAL_ERROR "the manifest lists only ${count} files")
    endif()
    execute_process(COMMAND ${env} ${CMAKE_COMMAND} --build ${BUILD_DIR} --target uninstall
                    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "the uninstall target failed: ${out}")
    endif()
    foreach(path IN LISTS installed)
        if(EXISTS ${destdir}${path} OR IS_SYMLINK ${destdir}${path})
            message(FATAL_ERROR "still there after uninstall: ${destdir}${path}")
        endif()
    endforeach()
    file(GLOB_RECURSE left RELATIVE ${root} ${root}/*)
    list(SORT left)
    if(NOT left STREQUAL "bin/another-program;share/man/man1/another-program.1")
        message(FATAL_ERROR "after uninstall ${root} holds: ${left}")
    endif()
    message(STATUS "uninstall removed the ${count} files installed in ${root} and left the others")
endfunction()

install_and_uninstall(${WORK_DIR}/prefix "" ${WORK_DIR}/prefix)
install_and_uninstall(${WORK_DIR}/dest/opt/kelvor ${WORK_DIR}/dest /opt/kelvor)
