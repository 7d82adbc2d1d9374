# SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
# SPDX-License-Identifier: MIT
# Runs one fuzz target for a bounded time on a fresh copy of its seeds; any crash, leak,
# sanitizer report, slow input (over 10 s) or memory over 2 GB fails the test.
file(REMOVE_RECURSE ${CORPUS})
file(MAKE_DIRECTORY ${CORPUS})
file(GLOB seeds ${SEEDS}/* ${FIXTURES}/*)
if(seeds)
    file(COPY ${seeds} DESTINATION ${CORPUS})
endif()
get_filename_component(workdir ${CORPUS} DIRECTORY)
execute_process(
    COMMAND ${FUZZER} -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048
            -max_len=65536 -dict=${DICT} -print_final_stats=1 ${CORPUS}
    WORKING_DIRECTORY ${workdir}
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${FUZZER} failed (status ${status}); the crashing input is in ${workdir}")
endif()
