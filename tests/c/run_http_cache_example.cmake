# Runs the C HTTP cache example on a small PLU file: its output must be two 512-byte records, the
# same bytes that `scalink httpcache` writes.
set(dir ${WORK_DIR}/http_cache_example)
file(REMOVE_RECURSE ${dir})
file(MAKE_DIRECTORY ${dir})
file(WRITE ${dir}/plu.txt "LFCode\tName1\tUnitPrice\thhdStep1Price\r\n1\tApple\t1.25\t150\r\n2\tPear\t2.50\t99\r\n")
execute_process(COMMAND ${EXE} plu.txt from-example.bin WORKING_DIRECTORY ${dir}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out MATCHES "1024 bytes of cache written")
  message(FATAL_ERROR "http_cache_example: status ${rc}, output:\n${out}${err}")
endif()
file(SIZE ${dir}/from-example.bin size)
if(NOT size EQUAL 1024)
  message(FATAL_ERROR "http_cache_example wrote ${size} bytes, not 1024")
endif()
execute_process(COMMAND ${CLI} httpcache plu plu.txt from-cli.bin WORKING_DIRECTORY ${dir} RESULT_VARIABLE rc)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${dir}/from-example.bin ${dir}/from-cli.bin
                RESULT_VARIABLE differ)
if(NOT rc EQUAL 0 OR NOT differ EQUAL 0)
  message(FATAL_ERROR "http_cache_example and scalink httpcache disagree (cli status ${rc})")
endif()
# A missing input: no cache, status 2, no output file.
execute_process(COMMAND ${EXE} missing.txt none.bin WORKING_DIRECTORY ${dir} RESULT_VARIABLE rc
                OUTPUT_QUIET ERROR_QUIET)
if(NOT rc EQUAL 2 OR EXISTS ${dir}/none.bin)
  message(FATAL_ERROR "http_cache_example on a missing input: status ${rc}")
endif()
