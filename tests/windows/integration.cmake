# The engine's and the PLU transfer's integration tests under Wine, against the emulator in the same
# process (scalesim_lib). Their scales serve 127.0.0.1 one test at a time (support/sim_scales_win32.cpp
# says why), so only tests with a single scale and no section search are built here; the others need
# several scales on port 7001, which Wine cannot bind in one process.
if(NOT TARGET scalesim_lib)
  return()
endif()
add_library(scalink_winsimsupport STATIC ${tests_dir}/support/sim_scales.cpp ${tests_dir}/support/sim_scales_win32.cpp)
target_link_libraries(scalink_winsimsupport PUBLIC scalink_wintestsupport scalesim_lib)
set(integration_dir ${tests_dir}/integration)
add_executable(integration_engine_plu
  ${integration_dir}/engine_fixture.cpp ${integration_dir}/engine_probe.cpp
  ${integration_dir}/engine_task_test.cpp ${integration_dir}/plu_transfer_test.cpp)
target_link_libraries(integration_engine_plu PRIVATE scalink_winsimsupport gtest_main)
# Left out: ExecPort's test puts its second scale at another address, which Wine binds to the wildcard
# (the answers leave from 127.0.0.1 and the task never sees them); the 8-bit file name test reads the
# name as UTF-8, where Windows reads it in the ANSI code page (windows.bad_input_names_code_page_936
# is its counterpart).
gtest_discover_tests(integration_engine_plu DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES
                     TEST_FILTER "-EngineTest.ExecPortAsksTheGivenPortAndTheTaskTalksToIt:EngineTest.EightBitFileNamesAreConvertedFromTheLocaleCharset"
                     WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                     PROPERTIES TIMEOUT 300 RESOURCE_LOCK loopback_127_0_0_1)
