# SPDX-License-Identifier: MIT
# One place for the project's compiler flags, applied to every target of ours.
add_library(kelvor_flags INTERFACE)
target_compile_options(kelvor_flags INTERFACE -Wall -Wextra -Wpedantic)
if(KELVOR_WERROR)
    target_compile_options(kelvor_flags INTERFACE -Werror)
endif()
if(KELVOR_SANITIZE)
    target_compile_options(kelvor_flags INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=undefined
                                                  -fno-omit-frame-pointer)
    target_link_options(kelvor_flags INTERFACE -fsanitize=address,undefined)
endif()
# GCC 12 at -O3 reports -Wrestrict inside std::string's own concatenation (its bug 105329); the warning says
# nothing about our code there, so that compiler goes without it.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(kelvor_flags INTERFACE -Wno-restrict)
endif()

# Objects of a library that the tree links statically and that also go into an installed, possibly shared,
# library: position-independent, and exporting only what carries the library's export macro.
function(kelvor_library_objects target)
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON CXX_VISIBILITY_PRESET hidden
                                               VISIBILITY_INLINES_HIDDEN ON)
endfunction()
