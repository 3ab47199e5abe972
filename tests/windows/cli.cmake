# scalink.exe under Wine against the emulated scales of the Linux build (SCALINK_NATIVE_SCALESIM), and
# compared with the Linux tool beside that emulator. Its scales are .1 to .3 of the build tree's own
# loopback network (${net}, see CMakeLists.txt), whose section address it searches.
if(NOT TARGET scalink_cli OR NOT CMAKE_CROSSCOMPILING_EMULATOR OR NOT SCALINK_NATIVE_SCALESIM)
  return()
endif()
get_filename_component(native_build ${SCALINK_NATIVE_SCALESIM} DIRECTORY)
get_filename_component(native_build ${native_build}/../.. ABSOLUTE)
set(work ${CMAKE_CURRENT_BINARY_DIR}/cli)
file(MAKE_DIRECTORY ${work})
add_test(NAME windows.cli_against_scalesim
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/cli_against_scalesim.sh ${CMAKE_CROSSCOMPILING_EMULATOR}
                 $<TARGET_FILE:scalink_cli> ${SCALINK_NATIVE_SCALESIM} ${native_build}/tools/cli/scalink
                 ${PROJECT_SOURCE_DIR}/examples/plu_sample.txt ${net}
         WORKING_DIRECTORY ${work})
set_tests_properties(windows.cli_against_scalesim PROPERTIES TIMEOUT 120 RESOURCE_LOCK udp_port_7001)
