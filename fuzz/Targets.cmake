# SPDX-License-Identifier: MIT
# The fuzz targets and their sources, shared by the fuzzers (fuzz/CMakeLists.txt) and by the replay tests of
# the main build (fuzz/replay). A target's seed corpus is fuzz/corpus/<target>, the inputs of its past findings
# fuzz/regressions/<target>.
set(KELVOR_FUZZ_TARGETS script_line ini_file form_description property_writes)
set(KELVOR_FUZZ_SOURCE_script_line ${CMAKE_CURRENT_LIST_DIR}/targets/ScriptLine.cpp)
set(KELVOR_FUZZ_SOURCE_ini_file ${CMAKE_CURRENT_LIST_DIR}/targets/IniFile.cpp)
set(KELVOR_FUZZ_SOURCE_form_description ${CMAKE_CURRENT_LIST_DIR}/targets/FormDescription.cpp)
set(KELVOR_FUZZ_SOURCE_property_writes ${CMAKE_CURRENT_LIST_DIR}/targets/PropertyWrites.cpp)
