# vellumark's tests live in their own program: they link vellumark's sources instead of scalink_core.
if(TARGET vellumark_window)
  add_subdirectory(${CMAKE_CURRENT_SOURCE_DIR}/dbupgrade ${CMAKE_CURRENT_BINARY_DIR}/dbupgrade)
endif()
