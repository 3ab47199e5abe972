# Integration tests under Wine, against the emulator in the same process (scalesim_lib). Their scales
# serve 127.0.0.1 one test at a time (support/sim_scales_win32.cpp says why), so only tests with a
# single scale and no section search are built here; the others need several scales on port 7001,
# which Wine cannot bind in one process; the label ones read pictures with cairo or give paths as char
# strings, which are wide on Windows.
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


# The item files' integration tests of one scale each. Left out: the two that send text in code page 0,
# which is the ANSI code page on Windows and UTF-8 on Linux (docs/windows.md, "What differs").
set(item_tests advert_config boot_flash engine_loop firmware font hotkey image_file image_md5
    network_settings notes param_echo plu_by_number plu_extensions price_change_logs row_tables
    rx4_files sale_records scale_files slot_tables system_options text_files touch_files)
set(item_sources ${integration_dir}/engine_fixture.cpp ${integration_dir}/engine_probe.cpp
    ${integration_dir}/records_fixture.cpp ${integration_dir}/tables_fixture.cpp
    ${integration_dir}/file_transfer_fixture.cpp)
foreach(name ${item_tests})
  list(APPEND item_sources ${integration_dir}/${name}_test.cpp)
endforeach()
add_executable(integration_items ${item_sources})
target_link_libraries(integration_items PRIVATE scalink_winsimsupport gtest_main)
gtest_discover_tests(integration_items DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES
                     TEST_FILTER "-NetworkSettingsTest.WifiTextsAreCutAtThirtyBytes:ImageMd5Test.WantedImagesAreSentHeldOnesCostOneExchange"
                     WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                     PROPERTIES TIMEOUT 300 RESOURCE_LOCK loopback_127_0_0_1)
