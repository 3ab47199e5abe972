# The CLI's tests (tests/unit/cli) under Wine: scalink.exe started by the test programs
# (support/child_process.h) against the in-process test scales.
if(NOT TARGET scalink_cli OR NOT TARGET scalink_winsimsupport)
  return()
endif()
file(GLOB sources CONFIGURE_DEPENDS ${tests_dir}/unit/cli/*.cpp)
# Left out, each for one reason:
# - sync_*: the sync state is an SQLite file, which the Windows build has not; scalink.exe refuses sync;
# - columns_cli_test and label_preview_cli_test run scalink-dev, a Linux tool (the latter also reads
#   the drawn pictures back with cairo).
list(FILTER sources EXCLUDE REGEX "/(sync_[a-z_]*|columns_cli_test|label_preview_cli_test)\\.cpp$")
add_executable(unit_cli ${sources} ${PROJECT_SOURCE_DIR}/tools/cli/device_output.cpp)
target_include_directories(unit_cli PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(unit_cli PRIVATE scalink_winsimsupport gtest_main)
target_compile_definitions(unit_cli PRIVATE SCALINK_CLI_PATH="$<TARGET_FILE:scalink_cli>")
add_dependencies(unit_cli scalink_cli)
# Left out, each for one reason:
# - the terminal tests run the tool through script(1), a Linux program;
# - ScalinkCli.DiscoverAndInfo asks its second scale for info, which has no --port, and that scale is
#   off port 7001 here (windows.scalesim_exe_three_scales_on_ports searches a section under Wine);
# - FleetCli.PriceLogOfEachScale: the price-change log has no call that takes a port.
set(cli_left_out PLUCli.TerminalGetsABarRedrawnInPlace PromptCli.WaitingForASilentScaleIsShownOnATerminalOnly
    ScalinkCli.DiscoverAndInfo FleetCli.PriceLogOfEachScale)
list(JOIN cli_left_out ":" cli_filter)
gtest_discover_tests(unit_cli DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES
                     TEST_FILTER "-${cli_filter}"
                     WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                     PROPERTIES TIMEOUT 300 RESOURCE_LOCK loopback_127_0_0_1)
