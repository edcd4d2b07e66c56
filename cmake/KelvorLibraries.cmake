# SPDX-License-Identifier: MIT
# The installed libraries, made of the objects the tree already compiled, and the package files that let
# other projects use them:
#   kelvor_lcd          Kelvor::lcd          libkelvor-lcd          toolkit core, display control, animator
#   kelvor_lcd_widgets  Kelvor::lcd_widgets  libkelvor-lcd-widgets  lcd::LCDScreenWidget and its Qt services
# Shared unless BUILD_SHARED_LIBS is set false. The installed programs link them (kelvor_program in
# KelvorExports.cmake); the rest of the tree links the static in-tree libraries (lcd, toolkit_core,
# toolkit_qt, lcd_widgets), so that tests may reach internals.
include(CMakePackageConfigHelpers)

if(NOT DEFINED BUILD_SHARED_LIBS OR BUILD_SHARED_LIBS)
    set(KELVOR_LIBRARY_TYPE SHARED)
else()
    set(KELVOR_LIBRARY_TYPE STATIC)
endif()
set(KELVOR_INCLUDE_SUBDIR kelvor-lcd)
set(KELVOR_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/${KELVOR_INCLUDE_SUBDIR})
set(KELVOR_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/KelvorLCD)

# One installed library from object libraries of the tree.
function(kelvor_installed_library target export_name output_name)
    cmake_parse_arguments(PARSE_ARGV 3 ARG "" "VERSION_SCRIPT" "OBJECTS;INCLUDES;LINK")
    add_library(${target} ${KELVOR_LIBRARY_TYPE})
    add_library(Kelvor::${export_name} ALIAS ${target})
    foreach(objects IN LISTS ARG_OBJECTS)
        target_sources(${target} PRIVATE $<TARGET_OBJECTS:${objects}>)
    endforeach()
    foreach(dir IN LISTS ARG_INCLUDES)
        target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${dir}>)
    endforeach()
    target_include_directories(${target} PUBLIC $<INSTALL_INTERFACE:${KELVOR_INSTALL_INCLUDEDIR}>)
    target_compile_features(${target} PUBLIC cxx_std_20)
    target_link_libraries(${target} PUBLIC ${ARG_LINK} PRIVATE $<BUILD_INTERFACE:kelvor_flags>)
    # Everything a shared library uses must be found when it is linked, not first by its users.
    if(KELVOR_LIBRARY_TYPE STREQUAL SHARED AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        target_link_options(${target} PRIVATE -Wl,--no-undefined)
        # Only the public interface, and every symbol of it in the library's version node.
        if(ARG_VERSION_SCRIPT AND NOT APPLE)
            target_link_options(${target} PRIVATE -Wl,--version-script=${ARG_VERSION_SCRIPT})
            set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${ARG_VERSION_SCRIPT})
        endif()
    endif()
    # A static library's users on platforms where it matters must not import what they link in.
    if(KELVOR_LIBRARY_TYPE STREQUAL STATIC)
        string(TOUPPER ${target} base)
        target_compile_definitions(${target} INTERFACE ${base}_STATIC)
    endif()
    set_target_properties(${target} PROPERTIES EXPORT_NAME ${export_name} OUTPUT_NAME ${output_name}
                                               VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR}
                                               # the widget library finds the core beside it
                                               INSTALL_RPATH $ORIGIN
                                               LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib
                                               ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
endfunction()

kelvor_installed_library(kelvor_lcd lcd kelvor-lcd
    OBJECTS toolkit_core_objects lcd_objects
    INCLUDES ${PROJECT_SOURCE_DIR}/toolkit/core/include ${PROJECT_SOURCE_DIR}/lcd/include ${KELVOR_GENERATED_INCLUDE_DIR}
    VERSION_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/kelvor-lcd.map)
# libpng is the library's own business; a static library's users link it too (find_dependency, .pc). Found
# as lcd/CMakeLists.txt found it.
find_package(PNG)
if(PNG_FOUND)
    target_link_libraries(kelvor_lcd PRIVATE PNG::PNG)
    set(KELVOR_PC_REQUIRES_PRIVATE "Requires.private: libpng")
endif()
if(PNG_FOUND AND KELVOR_LIBRARY_TYPE STREQUAL STATIC)
    set(KELVOR_CONFIG_FINDS_PNG ON)
else()
    set(KELVOR_CONFIG_FINDS_PNG OFF)
endif()

# What the programs share with the library's sources but the library does not export (INI files, whole-file
# writes, the script parser for lint): compiled again into a static library that the installed programs
# link beside the shared one. Never installed.
add_library(kelvor_lcd_internal STATIC ${PROJECT_SOURCE_DIR}/toolkit/core/src/IniFile.cpp
                                       ${PROJECT_SOURCE_DIR}/toolkit/core/src/FileWrite.cpp
                                       ${PROJECT_SOURCE_DIR}/lcd/src/ScriptParser.cpp)
target_include_directories(kelvor_lcd_internal PRIVATE ${PROJECT_SOURCE_DIR}/toolkit/core/src)
target_link_libraries(kelvor_lcd_internal PUBLIC kelvor_lcd PRIVATE kelvor_flags)
install(TARGETS kelvor_lcd EXPORT KelvorLCDTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(EXPORT KelvorLCDTargets NAMESPACE Kelvor:: DESTINATION ${KELVOR_INSTALL_CMAKEDIR})
# Public headers only: the sources' own headers (lcd/src, toolkit/core/src) and the internal units' stay
# behind; the generated export and version headers come from the build.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/toolkit/core/include/ ${PROJECT_SOURCE_DIR}/lcd/include/
        DESTINATION ${KELVOR_INSTALL_INCLUDEDIR} FILES_MATCHING PATTERN "*.h"
        PATTERN "IniFile.h" EXCLUDE PATTERN "FileWrite.h" EXCLUDE PATTERN "ScriptParser.h" EXCLUDE)
install(FILES ${KELVOR_GENERATED_INCLUDE_DIR}/tk/Export.h DESTINATION ${KELVOR_INSTALL_INCLUDEDIR}/tk)
install(FILES ${KELVOR_GENERATED_INCLUDE_DIR}/kelvor-lcd/Version.h DESTINATION ${KELVOR_INSTALL_INCLUDEDIR}/kelvor-lcd)

set(KELVOR_PC_FILES kelvor-lcd)
if(KELVOR_BUILD_GUI)
    find_package(Qt6 REQUIRED COMPONENTS Widgets)
    # Where the Designer plugin goes: Qt's plugin folder, taken relative to the prefix.
    set(KELVOR_DESIGNER_PLUGIN_DIR ${QT6_INSTALL_PLUGINS}/designer)
    kelvor_installed_library(kelvor_lcd_widgets lcd_widgets kelvor-lcd-widgets
        OBJECTS toolkit_qt_base_objects lcd_widgets_objects
        INCLUDES ${PROJECT_SOURCE_DIR}/widgets/include
        LINK kelvor_lcd Qt6::Widgets
        VERSION_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/kelvor-lcd-widgets.map)
    install(TARGETS kelvor_lcd_widgets EXPORT KelvorLCDWidgetsTargets
            LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
            RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(EXPORT KelvorLCDWidgetsTargets NAMESPACE Kelvor:: DESTINATION ${KELVOR_INSTALL_CMAKEDIR})
    install(FILES ${PROJECT_SOURCE_DIR}/widgets/include/lcd/LCDScreenWidget.h
                  ${KELVOR_GENERATED_INCLUDE_DIR}/lcd/WidgetsExport.h
            DESTINATION ${KELVOR_INSTALL_INCLUDEDIR}/lcd)
    list(APPEND KELVOR_PC_FILES kelvor-lcd-widgets)
endif()

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/KelvorLCDConfig.cmake.in
                              ${CMAKE_BINARY_DIR}/package/KelvorLCDConfig.cmake
                              INSTALL_DESTINATION ${KELVOR_INSTALL_CMAKEDIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/package/KelvorLCDConfigVersion.cmake
                                 VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/package/KelvorLCDConfig.cmake
              ${CMAKE_BINARY_DIR}/package/KelvorLCDConfigVersion.cmake
        DESTINATION ${KELVOR_INSTALL_CMAKEDIR})

# pkg-config files that find the prefix from their own place, so that a moved prefix still works.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
    message(FATAL_ERROR "The library's package files need CMAKE_INSTALL_LIBDIR and CMAKE_INSTALL_INCLUDEDIR "
                        "relative to the prefix")
endif()
file(RELATIVE_PATH KELVOR_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" KELVOR_PC_TO_PREFIX "${KELVOR_PC_TO_PREFIX}")
foreach(pc IN LISTS KELVOR_PC_FILES)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/${pc}.pc.in ${CMAKE_BINARY_DIR}/package/${pc}.pc @ONLY)
    install(FILES ${CMAKE_BINARY_DIR}/package/${pc}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()

# `cmake --build build --target abi-baseline` writes the shared libraries' ABI baseline into abi/, which the
# test abi.LibrariesKeepTheirBaseline compares the build with (abi/README.md).
if(KELVOR_LIBRARY_TYPE STREQUAL SHARED)
    set(_kelvor_abi_libraries kelvor_lcd)
    if(KELVOR_BUILD_GUI)
        list(APPEND _kelvor_abi_libraries kelvor_lcd_widgets)
    endif()
    add_custom_target(abi-baseline COMMAND bash ${PROJECT_SOURCE_DIR}/abi/update ${CMAKE_BINARY_DIR}
                      DEPENDS ${_kelvor_abi_libraries} VERBATIM)
    unset(_kelvor_abi_libraries)
endif()
