# SPDX-License-Identifier: MIT
# `cmake --build build --target docs`: the library's reference from the doc comments of its public headers,
# with docs/library.md as the front page. Only when Doxygen is installed, and never part of the default build.
find_package(Doxygen QUIET)
if(NOT DOXYGEN_FOUND)
    return()
endif()
set(DOXYGEN_PROJECT_NAME "Kelvor LCD")
set(DOXYGEN_PROJECT_NUMBER ${PROJECT_VERSION})
set(DOXYGEN_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/docs)
set(DOXYGEN_USE_MDFILE_AS_MAINPAGE ${PROJECT_SOURCE_DIR}/docs/library.md)
set(DOXYGEN_GENERATE_LATEX NO)
set(DOXYGEN_FULL_PATH_NAMES YES)
set(DOXYGEN_STRIP_FROM_PATH ${PROJECT_SOURCE_DIR})
set(DOXYGEN_STRIP_FROM_INC_PATH ${PROJECT_SOURCE_DIR}/toolkit/core/include ${PROJECT_SOURCE_DIR}/lcd/include
                                ${PROJECT_SOURCE_DIR}/widgets/include)
set(DOXYGEN_ENABLE_PREPROCESSING YES)
set(DOXYGEN_MACRO_EXPANSION YES)
set(DOXYGEN_EXPAND_ONLY_PREDEF YES)
set(DOXYGEN_PREDEFINED KELVOR_LCD_EXPORT= KELVOR_LCD_NO_EXPORT= KELVOR_LCD_WIDGETS_EXPORT=
                       KELVOR_LCD_WIDGETS_NO_EXPORT=)
set(DOXYGEN_EXCLUDE_SYMBOLS "*::Private")
set(DOXYGEN_WARN_IF_UNDOCUMENTED NO)
doxygen_add_docs(docs ${PROJECT_SOURCE_DIR}/toolkit/core/include ${PROJECT_SOURCE_DIR}/lcd/include
                 ${PROJECT_SOURCE_DIR}/widgets/include ${PROJECT_SOURCE_DIR}/docs/library.md
                 COMMENT "Writing the library's reference to ${CMAKE_BINARY_DIR}/docs/html")
