# SPDX-License-Identifier: MIT
# A system library a target can do without: found by one of its headers and its name, it is linked with
# `scope` and `definition` is set for the target's own sources; missing, the target builds without it. The
# cache keeps the places as KELVOR_<NAME>_INCLUDE_DIR and KELVOR_<NAME>_LIBRARY (xcb: KELVOR_XCB_...).
function(kelvor_optional_library target scope definition header library)
    string(MAKE_C_IDENTIFIER "${library}" name)
    string(TOUPPER "${name}" name)
    find_path(KELVOR_${name}_INCLUDE_DIR ${header})
    find_library(KELVOR_${name}_LIBRARY ${library})
    if(KELVOR_${name}_INCLUDE_DIR AND KELVOR_${name}_LIBRARY)
        target_compile_definitions(${target} PRIVATE ${definition})
        target_include_directories(${target} PRIVATE ${KELVOR_${name}_INCLUDE_DIR})
        target_link_libraries(${target} ${scope} ${KELVOR_${name}_LIBRARY})
    endif()
endfunction()
