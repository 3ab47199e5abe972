# Tests under Wine against the emulator in the same process (scalesim_lib). Their scales all serve
# 127.0.0.1 on ports of their own; the first on port 7001, where the exports without a port ask, or
# the section relay there (support/sim_scales_win32.cpp). Port 7001 of 127.0.0.1 is taken in turns:
# the tests of one build tree hold the resource lock, other trees' tests wait for the bind.
if(NOT TARGET scalesim_lib)
  return()
endif()
add_library(scalink_winsimsupport STATIC ${tests_dir}/support/sim_scales.cpp ${tests_dir}/support/sim_scales_win32.cpp)
target_link_libraries(scalink_winsimsupport PUBLIC scalink_wintestsupport scalesim_lib)
set(integration_dir ${tests_dir}/integration)
# Under Wine port 7001 of 127.0.0.1 and the section relay there (a wildcard bind) exclude each other
# and every scalesim.exe test on this machine: a test program holds the same lock file as those while
# it runs, within a limit below the test time-out.
set(on_port_7001 flock -w 240 /tmp/scalink-wine-127.0.0.1-7001.lock ${CMAKE_CROSSCOMPILING_EMULATOR})

# The socket clients and the identity search against several scales.
set(sources)
foreach(name ${scale_unit_tests})
  list(APPEND sources ${tests_dir}/unit/protocol/${name}.cpp)
endforeach()
add_executable(unit_protocol_scales ${sources})
target_link_libraries(unit_protocol_scales PRIVATE scalink_winsimsupport gtest_main)
set_target_properties(unit_protocol_scales PROPERTIES CROSSCOMPILING_EMULATOR "${on_port_7001}")
gtest_discover_tests(unit_protocol_scales DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES
                     WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                     PROPERTIES TIMEOUT 300 RESOURCE_LOCK loopback_127_0_0_1)

# Several scales per test, tasks side by side, lossy networks, and the DLL loaded at run time as a
# host loads it (LoadLibraryW of a copy, its scalink.ini beside it).
set(multi_scale_sources ${integration_dir}/engine_fixture.cpp ${integration_dir}/engine_probe.cpp)
foreach(name adaptive_resend answer_source device_info_exports engine_concurrency engine_item_helpers
             fault_soak lifecycle_storm)
  list(APPEND multi_scale_sources ${integration_dir}/${name}_test.cpp)
endforeach()
add_executable(integration_multi_scale ${multi_scale_sources})
target_link_libraries(integration_multi_scale PRIVATE scalink_winsimsupport gtest_main)
target_compile_definitions(integration_multi_scale PRIVATE SCALINK_SHARED_LIBRARY_FILE="$<TARGET_FILE:scalink>")
add_dependencies(integration_multi_scale scalink)
set_target_properties(integration_multi_scale PROPERTIES CROSSCOMPILING_EMULATOR "${on_port_7001}")
# The section searches through the exports put their relay on 7001, under Wine a bind of 0.0.0.0:7001
# that also shuts out the native emulators of the other Windows tests (udp_port_7001; one lock only,
# as the discovery splits a list; the lock file keeps them apart from 127.0.0.1:7001).
set(section_on_7001 "DeviceInfoExports.SectionSearch:DeviceInfoExports.ManyScalesAnswerAtOnce")
gtest_discover_tests(integration_multi_scale DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES
                     TEST_FILTER "-${section_on_7001}"
                     WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                     PROPERTIES TIMEOUT 300 RESOURCE_LOCK loopback_127_0_0_1)
gtest_discover_tests(integration_multi_scale DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES
                     TEST_FILTER "${section_on_7001}"
                     WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                     PROPERTIES TIMEOUT 300 RESOURCE_LOCK udp_port_7001)
add_executable(integration_engine_plu
  ${integration_dir}/engine_fixture.cpp ${integration_dir}/engine_probe.cpp
  ${integration_dir}/engine_task_test.cpp ${integration_dir}/plu_transfer_test.cpp)
target_link_libraries(integration_engine_plu PRIVATE scalink_winsimsupport gtest_main)
set_target_properties(integration_engine_plu PROPERTIES CROSSCOMPILING_EMULATOR "${on_port_7001}")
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
set_target_properties(integration_items PROPERTIES CROSSCOMPILING_EMULATOR "${on_port_7001}")
gtest_discover_tests(integration_items DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES
                     TEST_FILTER "-NetworkSettingsTest.WifiTextsAreCutAtThirtyBytes:ImageMd5Test.WantedImagesAreSentHeldOnesCostOneExchange"
                     WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                     PROPERTIES TIMEOUT 300 RESOURCE_LOCK loopback_127_0_0_1)

# The label files' integration tests: definitions, packed files, caches and their transfer.
add_executable(integration_label
  ${integration_dir}/engine_fixture.cpp ${integration_dir}/engine_probe.cpp ${integration_dir}/records_fixture.cpp
  ${integration_dir}/tables_fixture.cpp ${integration_dir}/label_exports_test.cpp
  ${integration_dir}/label_http_cache_test.cpp ${integration_dir}/label_transfer_test.cpp)
target_link_libraries(integration_label PRIVATE scalink_winsimsupport gtest_main)
set_target_properties(integration_label PROPERTIES CROSSCOMPILING_EMULATOR "${on_port_7001}")
gtest_discover_tests(integration_label DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES
                     WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                     PROPERTIES TIMEOUT 300 RESOURCE_LOCK loopback_127_0_0_1)
