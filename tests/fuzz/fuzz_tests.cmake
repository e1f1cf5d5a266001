# Builds the fuzz project with clang and runs each fuzzer for a bounded number of inputs as a test.
include(ExternalProject)
set(vbelt_fuzz_dir ${CMAKE_BINARY_DIR}/fuzz)
ExternalProject_Add(vbelt_fuzz
  SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}
  BINARY_DIR ${vbelt_fuzz_dir}
  CMAKE_ARGS -DCMAKE_CXX_COMPILER=${VBELT_FUZZ_COMPILER} -DCMAKE_BUILD_TYPE=RelWithDebInfo
             -DVBELT_SOURCE_DIR=${PROJECT_SOURCE_DIR} -DQt6_DIR=${Qt6_DIR}
  BUILD_ALWAYS ON
  INSTALL_COMMAND "")

# Inputs per fuzzer, each a few seconds.
set(vbelt_fuzz_runs_leading_value 200000)
set(vbelt_fuzz_runs_number_text 200000)
set(vbelt_fuzz_runs_key_filter 400000)
set(vbelt_fuzz_runs_design_file 200000)
# Design files are longer than the number texts.
set(vbelt_fuzz_max_len_design_file 4096)
foreach(target leading_value number_text key_filter design_file)
  add_test(NAME fuzz_${target}
           COMMAND ${CMAKE_COMMAND} -DFUZZER=${vbelt_fuzz_dir}/fuzz_${target}
                   -DSEEDS=${CMAKE_CURRENT_LIST_DIR}/corpus/${target} -DWORK=${vbelt_fuzz_dir}/run_${target}
                   -DRUNS=${vbelt_fuzz_runs_${target}} -DMAX_LEN=${vbelt_fuzz_max_len_${target}} -P ${CMAKE_CURRENT_LIST_DIR}/run_fuzzer.cmake)
  set_tests_properties(fuzz_${target} PROPERTIES TIMEOUT 120 LABELS "fuzz;linux_only")
endforeach()
