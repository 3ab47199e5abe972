# docs/file-formats.md is generated from the items' field tables and must match the code.
if(TARGET scalink_dev)
  add_test(NAME docs.file_formats_current
           COMMAND ${CMAKE_COMMAND} -E env SCALINK_DEV=$<TARGET_FILE:scalink_dev>
                   sh ${PROJECT_SOURCE_DIR}/scripts/file_formats.sh --check)
endif()
