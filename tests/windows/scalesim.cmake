# scalesim.exe under Wine: the C host example pushes and pulls through the DLL against the Windows
# emulator, with nothing native in between.
#
# Under Wine a Windows UDP socket bound to a loopback address other than 127.0.0.1 is bound to the
# wildcard address of the port (0.0.0.0:7001): it clashes with every other program serving port 7001
# on loopback. 127.0.0.1 is bound as asked, so the emulator serves that address here; the lock keeps
# the Windows runs of other build trees on this machine from claiming it at the same time.
if(NOT TARGET scalesim OR NOT CMAKE_CROSSCOMPILING_EMULATOR)
  return()
endif()
set_target_properties(host_example PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
set(work ${CMAKE_CURRENT_BINARY_DIR}/scalesim)
file(MAKE_DIRECTORY ${work})
add_test(NAME windows.scalesim_exe_serves_push_pull_300_plus
         COMMAND flock /tmp/scalink-wine-127.0.0.1-7001.lock
                 ${CMAKE_CURRENT_SOURCE_DIR}/run_with_scalesim.sh --under ${CMAKE_CROSSCOMPILING_EMULATOR}
                 $<TARGET_FILE:scalesim> 127.0.0.1
                 -- ${CMAKE_CURRENT_SOURCE_DIR}/push_pull.sh ${CMAKE_CROSSCOMPILING_EMULATOR}
                 $<TARGET_FILE:host_example> 127.0.0.1 ${PROJECT_SOURCE_DIR}/examples/plu_sample.txt
         WORKING_DIRECTORY ${work})
set_tests_properties(windows.scalesim_exe_serves_push_pull_300_plus PROPERTIES TIMEOUT 90)
