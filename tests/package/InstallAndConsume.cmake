# SPDX-License-Identifier: MIT
# Installs the build into a fresh prefix, checks what is there, builds both examples against it as an
# outside project would (the CMake package, and pkg-config for the plain one), moves the prefix and builds
# again, and compares the plain example's pictures pixel for pixel with lcdscreen's for the same setup.
# Run by CTest: cmake -D... -P InstallAndConsume.cmake
foreach(var BUILD_DIR SOURCE_DIR WORK_DIR LCDSCREEN PNG_SAME DESIGNER_TESTS QUICK_TESTS CXX GENERATOR LIBRARY_TYPE LIBDIR INCLUDEDIR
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
              ${INCLUDEDIR}/kelvor-lcd/kelvor-lcd/Version.h
              ${PLUGIN_DIR}/libkelvor-lcd-designer.so bin/lcdscreen bin/kelvor-binary-clock
              share/applications/kelvor-binary-clock.desktop)
# The QML module, where Debian's Qt looks for modules under /usr.
set(qmldir ${LIBDIR}/qt6/qml/Kelvor/LCD)
expect_exists(${prefix} ${qmldir}/qmldir ${qmldir}/kelvor_lcd_qml.qmltypes ${qmldir}/libkelvor_lcd_qml.so)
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
        # Only the public interface, every symbol in the library's version node.
        string(TOUPPER ${lib} node)
        string(REPLACE "-" "_" node ${node})
        run(COMMAND nm -D --defined-only -C ${prefix}/${LIBDIR}/lib${lib}.so.1.0.0 OUTPUT symbols)
        string(REPLACE "\n" ";" symbols "${symbols}")
        foreach(symbol IN LISTS symbols)
            if(symbol MATCHES " [A-Za-z] ((typeinfo |typeinfo name |vtable )?for )?std::|lambda|IniDocument|TFileWriter|RemoveStaleTemporaryFiles|ParseCommandLine|RunStatement|SweepStep|::Private")
                message(FATAL_ERROR "lib${lib} exports what is not its interface: ${symbol}")
            endif()
            # The adaptor under the widget and the QML item is the plugins' private interface, in a node
            # of its own.
            if(symbol MATCHES "lcd::LCDScreenAdaptor" AND symbol MATCHES "@@${node}_PRIVATE_1\\.0$")
                continue()
            endif()
            if(NOT symbol MATCHES "@@${node}_1\\.0$" AND NOT symbol MATCHES " A ${node}(_PRIVATE)?_1\\.0$")
                message(FATAL_ERROR "lib${lib} exports a symbol outside the version node ${node}_1.0: ${symbol}")
            endif()
        endforeach()
    endforeach()
    # The installed programs use the installed library, not copies of their own.
    foreach(program lcdscreen kelvor-binary-clock)
        run(COMMAND readelf -d ${prefix}/bin/${program} OUTPUT dynamic)
        if(NOT dynamic MATCHES "Shared library: \\[libkelvor-lcd\\.so\\.1\\]")
            message(FATAL_ERROR "the installed ${program} does not link libkelvor-lcd.so.1:\n${dynamic}")
        endif()
        if(INSTALL_RPATH AND NOT dynamic MATCHES "R(UN)?PATH\\)[^\n]*\\[\\$ORIGIN/\\.\\./${LIBDIR}\\]")
            message(FATAL_ERROR "the installed ${program} has no RUNPATH $ORIGIN/../${LIBDIR}:\n${dynamic}")
        endif()
        run(COMMAND nm -C ${prefix}/bin/${program} OUTPUT own)
        if(own MATCHES " [Tt] lcd::TLCDScreen::Paint\\(\\)")
            message(FATAL_ERROR "the installed ${program} carries its own copy of the display control")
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
# The internal units the programs link statically are no interface either.
list(APPEND internal tk/IniFile.h tk/FileWrite.h lcd/ScriptParser.h)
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

# An unknown component is named in the error.
file(WRITE ${WORK_DIR}/unknown-component/CMakeLists.txt
     "cmake_minimum_required(VERSION 3.22)\nproject(unknown LANGUAGES CXX)\n"
     "find_package(KelvorLCD 1.0 REQUIRED COMPONENTS lcd frobnicator)\n")
execute_process(COMMAND ${CMAKE_COMMAND} -S ${WORK_DIR}/unknown-component -B ${WORK_DIR}/unknown-component/build
                        -G ${GENERATOR} -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_CXX_COMPILER=${CXX}
                RESULT_VARIABLE unknown OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(unknown EQUAL 0 OR NOT out MATCHES "no component \"frobnicator\"")
    message(FATAL_ERROR "find_package with an unknown component did not name it (${unknown}):\n${out}")
endif()

build_with_cmake(lcd-png ${prefix} ${WORK_DIR}/lcd-png)
build_with_cmake(marquee-window ${prefix} ${WORK_DIR}/marquee-window)
build_with_cmake(qml-panel ${prefix} ${WORK_DIR}/qml-panel)
build_with_pkg_config(${prefix} ${WORK_DIR}/lcd-png-pc)

# A prefix is relocatable when a consumer still builds and runs after the whole tree moved.
set(moved ${WORK_DIR}/moved)
file(RENAME ${prefix} ${moved})
build_with_cmake(lcd-png ${moved} ${WORK_DIR}/lcd-png-moved)
build_with_cmake(marquee-window ${moved} ${WORK_DIR}/marquee-window-moved)
build_with_pkg_config(${moved} ${WORK_DIR}/lcd-png-pc-moved)
# The moved programs still find the moved library.
if(INSTALL_RPATH AND LIBRARY_TYPE STREQUAL SHARED)
    run(COMMAND ${moved}/bin/lcdscreen --version OUTPUT version)
    if(NOT version MATCHES "^lcdscreen [0-9]+\\.[0-9]+\\.[0-9]+$")
        message(FATAL_ERROR "the moved lcdscreen says ${version}")
    endif()
endif()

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

# The installed QML module loads from the moved prefix: the item's tests pass against it, and the QML
# example runs.
set(ENV{QML_IMPORT_PATH} ${moved}/${LIBDIR}/qt6/qml)
set(ENV{QT_QUICK_BACKEND} software)
run(COMMAND ${QUICK_TESTS})
execute_process(COMMAND ${WORK_DIR}/qml-panel/qml-panel TIMEOUT 1 RESULT_VARIABLE panel OUTPUT_VARIABLE out
                ERROR_VARIABLE out)
if(NOT panel MATCHES "timeout")
    message(FATAL_ERROR "qml-panel ended early (${panel}):\n${out}")
endif()
message(STATUS "installed, consumed, moved and compared")
