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
