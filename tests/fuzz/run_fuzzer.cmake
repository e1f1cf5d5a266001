# Runs one fuzzer for a bounded number of inputs from the committed seed corpus, in a fresh
# working corpus, so every run starts alike and nothing is written into the source tree.
#   cmake -DFUZZER=<binary> -DSEEDS=<corpus folder> -DWORK=<folder> -DRUNS=<count> [-DMAX_LEN=<bytes>] -P run_fuzzer.cmake
if(NOT MAX_LEN)
  set(MAX_LEN 64)
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus ${WORK}/artifacts)
execute_process(
  COMMAND ${FUZZER} -runs=${RUNS} -seed=1 -max_len=${MAX_LEN} -timeout=10 -print_final_stats=1
          -artifact_prefix=${WORK}/artifacts/ ${WORK}/corpus ${SEEDS}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${result}); the input is in ${WORK}/artifacts")
endif()
