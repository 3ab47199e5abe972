# Checks of the shipped surface: the public header compiles as C, and libscalink.so exports
# exactly the SDK_ functions the header declares.
add_executable(public_header_c ${CMAKE_CURRENT_SOURCE_DIR}/c/public_header_c.c)
target_link_libraries(public_header_c PRIVATE scalink)
add_test(NAME abi.public_header_c COMMAND public_header_c)
add_test(NAME abi.exports_only_sdk
         COMMAND ${CMAKE_COMMAND} -DLIB=$<TARGET_FILE:scalink>
                 -DHEADER=${PROJECT_SOURCE_DIR}/include/scalink/scalink.h -P ${CMAKE_CURRENT_SOURCE_DIR}/c/check_exports.cmake)
add_test(NAME abi.host_example_no_scale
         COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:host_example> -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/c/run_host_example.cmake)
add_test(NAME abi.http_cache_example
         COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:http_cache_example> -DCLI=$<TARGET_FILE:scalink_cli>
                 -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR} -P ${CMAKE_CURRENT_SOURCE_DIR}/c/run_http_cache_example.cmake)
