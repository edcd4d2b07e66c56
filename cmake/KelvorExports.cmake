# SPDX-License-Identifier: MIT
# The installed libraries' interface as the compiler sees it: the generated export headers, the version
# header, and how a program links the installed libraries instead of the tree's static ones.
include(GenerateExportHeader)

set(KELVOR_GENERATED_INCLUDE_DIR ${CMAKE_BINARY_DIR}/include)

# <kelvor-lcd/Version.h>: the one place the version is spelled out, taken from project(VERSION).
configure_file(${CMAKE_CURRENT_LIST_DIR}/Version.h.in ${KELVOR_GENERATED_INCLUDE_DIR}/kelvor-lcd/Version.h @ONLY)

# The export macros of one library (BASE_EXPORT, BASE_NO_EXPORT, BASE_DEPRECATED; BASE_STATIC for a static
# use on platforms where it matters), generated as `header` under the build's include folder, which the
# object library and whatever uses it see.
function(kelvor_export_header objects base header)
    set_target_properties(${objects} PROPERTIES DEFINE_SYMBOL ${base}_BUILDING)
    target_compile_definitions(${objects} PRIVATE ${base}_BUILDING)
    generate_export_header(${objects} BASE_NAME ${base} EXPORT_MACRO_NAME ${base}_EXPORT
                           NO_EXPORT_MACRO_NAME ${base}_NO_EXPORT DEPRECATED_MACRO_NAME ${base}_DEPRECATED
                           STATIC_DEFINE ${base}_STATIC EXPORT_FILE_NAME ${KELVOR_GENERATED_INCLUDE_DIR}/${header})
    target_include_directories(${objects} PUBLIC $<BUILD_INTERFACE:${KELVOR_GENERATED_INCLUDE_DIR}>)
endfunction()

# The core library as the linking program wants it. A program marked by kelvor_program links the installed
# library (and the internal units it shares with the library's sources but which the library does not
# export); everything else, the tests above all, links the tree's static libraries and reaches their
# internals. The choice is made on the program being linked, so the static helper libraries in between may
# link kelvor_lcd_linked and serve both.
add_library(kelvor_lcd_linked INTERFACE)
target_link_libraries(kelvor_lcd_linked INTERFACE
    $<IF:$<BOOL:$<TARGET_PROPERTY:KELVOR_LINKS_INSTALLED>>,kelvor_lcd;kelvor_lcd_internal,lcd;toolkit_core>)

# The installed programs find the installed libraries relative to themselves, unless the prefix is a
# system one whose libraries the loader finds anyway (a distribution's package wants no RPATH there).
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    set(_kelvor_rpath_default OFF)
else()
    set(_kelvor_rpath_default ON)
endif()
option(KELVOR_INSTALL_RPATH "Give the installed programs the RPATH \$ORIGIN/../${CMAKE_INSTALL_LIBDIR}"
       ${_kelvor_rpath_default})
unset(_kelvor_rpath_default)

# Makes `target` an installed program: it links libkelvor-lcd (shared when the libraries are) and finds it
# from the build tree and from the install prefix.
function(kelvor_program target)
    set_target_properties(${target} PROPERTIES KELVOR_LINKS_INSTALLED ON)
    target_link_libraries(${target} PRIVATE kelvor_lcd_linked)
    if(KELVOR_INSTALL_RPATH)
        set_target_properties(${target} PROPERTIES INSTALL_RPATH "\$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
    endif()
endfunction()

# A manual page as installed: the source field of its .TH line ("Kelvor Binary Clock", with or without a
# version) names this version. Written to `output` at generation; a change of the page configures again.
function(kelvor_man_page source output)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
    file(READ ${source} text)
    string(REGEX REPLACE "(\\.TH [^\n]*\")Kelvor Binary Clock[^\"]*\"" "\\1Kelvor Binary Clock ${PROJECT_VERSION}\""
           configured "${text}")
    if(configured STREQUAL text AND NOT text MATCHES "\\.TH [^\n]*\"Kelvor Binary Clock ${PROJECT_VERSION}\"")
        message(FATAL_ERROR "${source}: no .TH line with the source field \"Kelvor Binary Clock\"")
    endif()
    file(GENERATE OUTPUT ${output} CONTENT "${configured}")
endfunction()
