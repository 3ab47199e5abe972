# The emulator's own tests under Wine (tests/unit/scalesim), the scalesim.exe program ones included:
# they start it through support/child_process.h and, since Wine gives a child no console to send
# Ctrl-Break through, stop it by closing its standard input (--stop-at-eof).
if(NOT TARGET scalesim OR NOT TARGET scalink_winsimsupport)
  return()
endif()
file(GLOB sources CONFIGURE_DEPENDS ${tests_dir}/unit/scalesim/*.cpp)
add_executable(unit_scalesim ${sources})
target_link_libraries(unit_scalesim PRIVATE scalink_winsimsupport gtest_main)
target_compile_definitions(unit_scalesim PRIVATE SCALESIM_PROGRAM="$<TARGET_FILE:scalesim>")
add_dependencies(unit_scalesim scalesim)
# Left out, each for one reason:
# - SimScale.DuplicatedFrames and SimDump.TheWatchDumpsChangesAndOnceMoreAtTheEnd need a section relay
#   and two test scales, which the Windows test scales do not serve yet (support/sim_scales_win32.cpp);
# - ScalesimProgram.ScalesOnOneAddressApartByPort searches a section of its own on port 7001, a bind
#   of 0.0.0.0:7001 under Wine: windows.scalesim_exe_three_scales_on_ports is its Windows counterpart.
gtest_discover_tests(unit_scalesim DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES
                     TEST_FILTER "-SimScale.DuplicatedFrames:SimDump.TheWatchDumpsChangesAndOnceMoreAtTheEnd:ScalesimProgram.ScalesOnOneAddressApartByPort"
                     WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                     PROPERTIES TIMEOUT 300 RESOURCE_LOCK loopback_127_0_0_1)
