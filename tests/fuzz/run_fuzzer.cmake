# Runs one fuzz target for a short, bounded time on a fresh copy of its seed
# corpus, so that the inputs it finds never land in the source tree. A failing
# input is kept in WORK-failures/, which no run wipes: each later run tries the
# kept inputs first and fails while any of them still fails, so that a failure
# seen once is not lost to the next run's fresh start.
#
# cmake -DFUZZER=... -DCORPUS=... -DWORK=... -DMAX_LEN=... [-DDICTIONARY=...]
#       -P run_fuzzer.cmake
foreach(variable FUZZER CORPUS WORK MAX_LEN)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "run_fuzzer.cmake needs -D${variable}=...")
  endif()
endforeach()

set(kept ${WORK}-failures)
file(GLOB kept_inputs ${kept}/*)
if(kept_inputs)
  # libFuzzer runs each file named on its command line once.
  execute_process(COMMAND ${FUZZER} ${kept_inputs} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${FUZZER} still fails (${result}) on a kept input of ${kept}/: "
                        "${kept_inputs}\nRun it again with: ${FUZZER} ${kept_inputs}\n"
                        "Remove the file once the fault is mended.")
  endif()
endif()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus ${WORK}/artifacts)
file(COPY ${CORPUS}/ DESTINATION ${WORK}/corpus)

set(options -seed=1 -max_total_time=8 -runs=2000000 -max_len=${MAX_LEN} -timeout=10
            -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix=${WORK}/artifacts/)
if(DEFINED DICTIONARY)
  list(APPEND options -dict=${DICTIONARY})
endif()

execute_process(COMMAND ${FUZZER} ${options} ${WORK}/corpus RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(GLOB artifacts ${WORK}/artifacts/*)
  file(MAKE_DIRECTORY ${kept})
  file(COPY ${artifacts} DESTINATION ${kept})
  file(GLOB kept_inputs ${kept}/*)
  message(FATAL_ERROR "${FUZZER} failed (${result}); the input, kept in ${kept}/: ${artifacts}\n"
                      "Run it again with: ${FUZZER} ${kept_inputs}")
endif()
