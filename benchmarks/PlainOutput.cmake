# SPDX-License-Identifier: MIT
# Runs one quick benchmark with its output going into a pipe, as when ./bench is logged or piped, and fails
# when the output holds a terminal escape sequence.
execute_process(COMMAND ${BENCH} --benchmark_filter=^AnimationParse/ --benchmark_min_time=0.001
                OUTPUT_VARIABLE out RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "kelvor-bench failed (${status}):\n${out}")
endif()
string(ASCII 27 escape)
string(FIND "${out}" "${escape}" at)
if(NOT at EQUAL -1)
    message(FATAL_ERROR "kelvor-bench wrote terminal escape sequences into a pipe:\n${out}")
endif()
string(FIND "${out}" "AnimationParse/" named)
if(named EQUAL -1)
    message(FATAL_ERROR "kelvor-bench ran no benchmark:\n${out}")
endif()
