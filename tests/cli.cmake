# The CLI tests run the built scalink program.
if(TARGET unit_cli AND TARGET scalink_cli)
  target_compile_definitions(unit_cli PRIVATE SCALINK_CLI_PATH="$<TARGET_FILE:scalink_cli>")
  add_dependencies(unit_cli scalink_cli)
endif()

# The program must call the library's exports, never copies of them taken from scalink_core.
if(TARGET scalink_cli)
  add_test(NAME cli.exports_come_from_the_library
           COMMAND sh -c "! nm --defined-only '$<TARGET_FILE:scalink_cli>' | grep -E ' [TtWw] SDK_'")
endif()
