# The engine's integration tests load the shared library as a host does and run the C example.
if(TARGET integration_tests)
  add_dependencies(integration_tests scalink host_example)
  target_compile_definitions(integration_tests PRIVATE
    SCALINK_SHARED_LIBRARY_FILE="$<TARGET_FILE:scalink>"
    SCALINK_HOST_EXAMPLE_FILE="$<TARGET_FILE:host_example>")
endif()
