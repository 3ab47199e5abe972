# Runs the C host example against an address where no scale listens, with short time-outs: it must
# report 264 through its callback and exit with status 2.
set(dir ${WORK_DIR}/host_example_no_scale)
file(REMOVE_RECURSE ${dir})
file(MAKE_DIRECTORY ${dir})
# ./TcpConfig.ini selects TCP; nothing listens on 127.0.0.254:7002, so the connection is refused.
file(WRITE ${dir}/TcpConfig.ini "[System]\nSyncTimeOut=200\nGetDeviceTimeOut=200\nGetDeviceTryCount=2\n")
execute_process(COMMAND ${EXE} 127.0.0.254 0 0 plu.txt WORKING_DIRECTORY ${dir}
                OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 2 OR NOT out MATCHES "code 264 ")
  message(FATAL_ERROR "host_example: status ${rc}, output:\n${out}")
endif()
