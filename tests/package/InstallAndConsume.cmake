# SPDX-License-Identifier: MIT
# Installs the build into a fresh prefix, checks what is there, builds both examples against it as an
# outside project would (the CMake package, and pkg-config for the plain one), moves the prefix and builds
# again, and compares the plain example's pictures pixel for pixel with lcdscreen's for the same setup.
# Run by CTest: cmake -D... -P InstallAndConsume.cmake
foreach(var BUILD_DIR SOURCE_DIR WORK_DIR LCDSCREEN PNG_SAME DESIGNER_TESTS CXX GENERATOR LIBRARY_TYPE LIBDIR INCLUDEDIR
            PLUGIN_DIR)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "${var} is not set")
    endif()
endforeach()

function(run)
    cmake_parse_arguments(ARG "" "WORKING_DIRECTORY;OUTPUT" "COMMAND" ${ARGN})
    if(NOT ARG_WORKING_DIRECTORY)
        set(ARG_WORKING_DIRECTORY ${WORK_DIR})
    endif()
    execute_process(COMMAND ${ARG_COMMAND} WORKING_DIRECTORY ${ARG_WORKING_DIRECTORY}
                    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT result EQUAL 0)
        string(REPLACE ";" " " shown "${ARG_COMMAND}")
        message(FATAL_ERROR "failed (${result}): ${shown}\n${out}")
    endif()
    if(ARG_OUTPUT)
        string(STRIP "${out}" out)
        set(${ARG_OUTPUT} "${out}" PARENT_SCOPE)
    endif()
endfunction()

function(expect_exists prefix)
    foreach(path IN LISTS ARGN)
        if(NOT EXISTS ${prefix}/${path})
            message(FATAL_ERROR "the install has no ${path}")
        endif()
    endforeach()
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
run(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

# --- What the install holds
set(cmakedir ${LIBDIR}/cmake/KelvorLCD)
expect_exists(${prefix} ${cmakedir}/KelvorLCDConfig.cmake ${cmakedir}/KelvorLCDConfigVersion.cmake
              ${LIBDIR}/pkgconfig/kelvor-lcd.pc ${LIBDIR}/pkgconfig/kelvor-lcd-widgets.pc
              ${INCLUDEDIR}/kelvor-lcd/lcd/LCDScreen.h ${INCLUDEDIR}/kelvor-lcd/lcd/LCDAnimator.h
              ${INCLUDEDIR}/kelvor-lcd/lcd/LCDScreenWidget.h ${INCLUDEDIR}/kelvor-lcd/lcd/WidgetsExport.h
              ${INCLUDEDIR}/kelvor-lcd/tk/Export.h ${INCLUDEDIR}/kelvor-lcd/tk/GraphicControl.h
              ${PLUGIN_DIR}/libkelvor-lcd-designer.so bin/lcdscreen bin/kelvor-binary-clock
              share/applications/kelvor-binary-clock.desktop)
if(LIBRARY_TYPE STREQUAL SHARED)
    foreach(lib kelvor-lcd kelvor-lcd-widgets)
        expect_exists(${prefix} ${LIBDIR}/lib${lib}.so.1.0.0)
        foreach(link lib${lib}.so lib${lib}.so.1)
            if(NOT IS_SYMLINK ${prefix}/${LIBDIR}/${link})
                message(FATAL_ERROR "${LIBDIR}/${link} is no link")
            endif()
        endforeach()
        file(READ_SYMLINK ${prefix}/${LIBDIR}/lib${lib}.so.1 target)
        if(NOT target STREQUAL "lib${lib}.so.1.0.0")
            message(FATAL_ERROR "lib${lib}.so.1 points to ${target}")
        endif()
        run(COMMAND readelf -d ${prefix}/${LIBDIR}/lib${lib}.so.1.0.0 OUTPUT dynamic)
        if(NOT dynamic MATCHES "Library soname: \\[lib${lib}\\.so\\.1\\]")
            message(FATAL_ERROR "lib${lib} has no SONAME lib${lib}.so.1:\n${dynamic}")
        endif()
    endforeach()
else()
    expect_exists(${prefix} ${LIBDIR}/libkelvor-lcd.a ${LIBDIR}/libkelvor-lcd-widgets.a)
endif()
# Only the public headers, and only under include/kelvor-lcd.
file(GLOB top RELATIVE ${prefix}/${INCLUDEDIR} ${prefix}/${INCLUDEDIR}/*)
if(NOT top STREQUAL "kelvor-lcd")
    message(FATAL_ERROR "include/ holds ${top}, not kelvor-lcd alone")
endif()
file(GLOB_RECURSE headers RELATIVE ${prefix}/${INCLUDEDIR}/kelvor-lcd ${prefix}/${INCLUDEDIR}/kelvor-lcd/*)
file(GLOB_RECURSE internal RELATIVE ${SOURCE_DIR}/lcd/src ${SOURCE_DIR}/lcd/src/*.h)
foreach(header IN LISTS internal)
    get_filename_component(name ${header} NAME)
    if(headers MATCHES "(^|;|/)${name}(;|$)")
        message(FATAL_ERROR "an internal header was installed: ${name}")
    endif()
endforeach()

# --- Consumers
set(flags)
if(SANITIZE)
    # The libraries were built with the sanitizers: their users link the sanitizer runtimes too.
    set(flags -fsanitize=address,undefined)
endif()
string(REPLACE ";" " " flag_text "${flags}")

function(build_with_cmake example prefix_dir binary_dir)
    run(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR}/examples/${example} -B ${binary_dir} -G ${GENERATOR}
                -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH=${prefix_dir} -DCMAKE_CXX_COMPILER=${CXX}
                -DCMAKE_CXX_FLAGS=${flag_text} -DCMAKE_EXE_LINKER_FLAGS=${flag_text})
    run(COMMAND ${CMAKE_COMMAND} --build ${binary_dir})
endfunction()

function(build_with_pkg_config prefix_dir output)
    set(ENV{PKG_CONFIG_PATH} ${prefix_dir}/${LIBDIR}/pkgconfig)
    run(COMMAND pkg-config --cflags --libs kelvor-lcd libpng OUTPUT pc_flags)
    run(COMMAND pkg-config --variable=libdir kelvor-lcd OUTPUT pc_libdir)
    separate_arguments(pc_flags UNIX_COMMAND "${pc_flags}")
    run(COMMAND ${CXX} -std=c++20 ${flags} ${SOURCE_DIR}/examples/lcd-png/main.cpp ${pc_flags}
                -Wl,-rpath,${pc_libdir} -o ${output})
endfunction()

build_with_cmake(lcd-png ${prefix} ${WORK_DIR}/lcd-png)
build_with_cmake(marquee-window ${prefix} ${WORK_DIR}/marquee-window)
build_with_pkg_config(${prefix} ${WORK_DIR}/lcd-png-pc)

# A prefix is relocatable when a consumer still builds and runs after the whole tree moved.
set(moved ${WORK_DIR}/moved)
file(RENAME ${prefix} ${moved})
build_with_cmake(lcd-png ${moved} ${WORK_DIR}/lcd-png-moved)
build_with_cmake(marquee-window ${moved} ${WORK_DIR}/marquee-window-moved)
build_with_pkg_config(${moved} ${WORK_DIR}/lcd-png-pc-moved)

# --- The same pictures as lcdscreen's
set(setup --set NoOfChars=16 --set NoOfLines=2 --set PixelShape=psRound --set Color=clBlack --set PixelOn=clLime
          --set PixelOff=$00003000 --set SpecialEffects=[spInverse] --line "Kelvor LCD"
          --line "\\x0ainverse\\x0b text")
set(events 7)
run(COMMAND ${LCDSCREEN} render ${setup} --output ${WORK_DIR}/tool-still.png)
run(COMMAND ${LCDSCREEN} play ${setup} --script ${CMAKE_CURRENT_LIST_DIR}/marquee.txt --events ${events}
            --output ${WORK_DIR}/tool-animated.png)
foreach(program ${WORK_DIR}/lcd-png-moved/lcd-png ${WORK_DIR}/lcd-png-pc-moved)
    run(COMMAND ${program} ${WORK_DIR}/still.png ${WORK_DIR}/animated.png ${events})
    run(COMMAND ${PNG_SAME} ${WORK_DIR}/tool-still.png ${WORK_DIR}/still.png)
    run(COMMAND ${PNG_SAME} ${WORK_DIR}/tool-animated.png ${WORK_DIR}/animated.png)
endforeach()
# The marquee moved on: the animated picture is not the still one.
execute_process(COMMAND ${PNG_SAME} ${WORK_DIR}/still.png ${WORK_DIR}/animated.png RESULT_VARIABLE same
                OUTPUT_QUIET ERROR_QUIET)
if(NOT same EQUAL 1)
    message(FATAL_ERROR "the animated picture is the still one (${same})")
endif()

# The installed Designer plugin loads from the moved prefix, finding its libraries there.
get_filename_component(plugin_root ${moved}/${PLUGIN_DIR} DIRECTORY)
set(ENV{QT_QPA_PLATFORM} offscreen)
set(ENV{KELVOR_PLUGIN_ROOT} ${plugin_root})
if(SKIP_INSTALL_RPATH)
    # Installed without RPATH (as the Debian packages are): the plugin finds its libraries as the system would.
    set(ENV{LD_LIBRARY_PATH} ${moved}/${LIBDIR})
endif()
run(COMMAND ${DESIGNER_TESTS})

# The window example runs: its marquee still going after a second on the offscreen platform.
execute_process(COMMAND ${WORK_DIR}/marquee-window-moved/marquee-window TIMEOUT 1 RESULT_VARIABLE window
                OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT window MATCHES "timeout")
    message(FATAL_ERROR "marquee-window ended early (${window}):\n${out}")
endif()
message(STATUS "installed, consumed, moved and compared")
