# The CLI tests run the built scalink program.
if(TARGET unit_cli AND TARGET scalink_cli)
  target_compile_definitions(unit_cli PRIVATE SCALINK_CLI_PATH="$<TARGET_FILE:scalink_cli>")
  add_dependencies(unit_cli scalink_cli)
endif()
