# scalesim.exe under Wine, with nothing native in between: the C host example pushes and pulls through
# the DLL against it, a task runs against answers it delays (its timers), three scales on one address
# found and reached by their ports, and its command line.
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
# The emulator runs under Wine itself, not through the output wrapper: its log is read while it runs.
set(serve flock /tmp/scalink-wine-127.0.0.1-7001.lock ${CMAKE_CURRENT_SOURCE_DIR}/run_with_scalesim.sh
    --under ${SCALINK_WINE_LOADER} $<TARGET_FILE:scalesim> 127.0.0.1)
add_test(NAME windows.scalesim_exe_serves_push_pull_300_plus
         COMMAND ${serve} -- ${CMAKE_CURRENT_SOURCE_DIR}/push_pull.sh ${CMAKE_CROSSCOMPILING_EMULATOR}
                 $<TARGET_FILE:host_example> 127.0.0.1 ${PROJECT_SOURCE_DIR}/examples/plu_sample.txt
         WORKING_DIRECTORY ${work})
# Every answer 300 ms late: the upload is still running when the host lets go of the DLL.
add_test(NAME windows.scalesim_exe_delays_answers
         COMMAND ${serve} --fault delay=300 -- ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:dll_lifecycle>
                 unload-running 127.0.0.1 unload.txt
         WORKING_DIRECTORY ${work})
# 127.0.0.1 is also where the in-process test scales serve (integration.cmake).
set_tests_properties(windows.scalesim_exe_serves_push_pull_300_plus windows.scalesim_exe_delays_answers
                     PROPERTIES TIMEOUT 90 RESOURCE_LOCK loopback_127_0_0_1)

# Three scales at 127.0.0.1, ports apart, and the relay of their section on 127.0.0.255:7001: found
# by scalink.exe's search, each with its port, and reached by that port. Under Wine the relay is a
# bind of 0.0.0.0:7001, which shuts out every other scale on port 7001 while it runs.
if(TARGET scalink_cli)
  file(MAKE_DIRECTORY ${work}/ports)
  add_test(NAME windows.scalesim_exe_three_scales_on_ports
           COMMAND flock /tmp/scalink-wine-127.0.0.1-7001.lock ${CMAKE_CURRENT_SOURCE_DIR}/scalesim_exe_on_ports.sh
                   ${SCALINK_WINE_LOADER} ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:scalesim>
                   $<TARGET_FILE:scalink_cli> ${PROJECT_SOURCE_DIR}/examples/plu_sample.txt 17011
           WORKING_DIRECTORY ${work}/ports)
  set_tests_properties(windows.scalesim_exe_three_scales_on_ports PROPERTIES TIMEOUT 150
                       RESOURCE_LOCK "loopback_127_0_0_1;udp_port_7001")
endif()

add_test(NAME windows.scalesim_exe_tells_its_version COMMAND scalesim --version)
set_tests_properties(windows.scalesim_exe_tells_its_version PROPERTIES TIMEOUT 60
                     PASS_REGULAR_EXPRESSION "^scalesim ${PROJECT_VERSION}")
# Refused before it binds anything; --run-for ends it should it start after all.
add_test(NAME windows.scalesim_exe_refuses_a_bad_fault COMMAND scalesim --fault explode --run-for 2)
set_tests_properties(windows.scalesim_exe_refuses_a_bad_fault PROPERTIES TIMEOUT 60 WILL_FAIL TRUE)
