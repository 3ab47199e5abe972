# The CLI tests run the built scalink and scalink-dev programs.
if(TARGET unit_cli AND TARGET scalink_cli)
  target_compile_definitions(unit_cli PRIVATE SCALINK_CLI_PATH="$<TARGET_FILE:scalink_cli>"
                                              SCALINK_DEV_PATH="$<TARGET_FILE:scalink_dev>")
  add_dependencies(unit_cli scalink_cli scalink_dev)
  # The sync's comparison of a file's values with a scale's is tested on its own as well.
  target_sources(unit_cli PRIVATE ${PROJECT_SOURCE_DIR}/tools/cli/sync_compare.cpp)
  # And its reading of addresses.
  target_sources(unit_cli PRIVATE ${PROJECT_SOURCE_DIR}/tools/cli/device_output.cpp)
endif()

# scalink is built on the public API alone: it needs libscalink.so.1, calls the library's exports and
# holds none of the library's internals (their classes live in namespace scalink, the tool's own code
# in scalink::cli).
if(TARGET scalink_cli)
  add_test(NAME cli.exports_come_from_the_library
           COMMAND sh -c "! nm --defined-only '$<TARGET_FILE:scalink_cli>' | grep -E ' [TtWw] SDK_'")
  add_test(NAME cli.links_only_the_library
           COMMAND sh -c "readelf -d '$<TARGET_FILE:scalink_cli>' | grep -q 'NEEDED.*libscalink[.]so[.]1' && \
! nm -C --defined-only '$<TARGET_FILE:scalink_cli>' | grep -E ' [A-Za-z] scalink::' | grep -v ' scalink::cli::'")
endif()
