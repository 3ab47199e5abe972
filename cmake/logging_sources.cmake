# The logger and the log housekeeping: compiled once into scalink_core and linked as they are into
# vellumark, which must not link the library itself.
set(SCALINK_LOGGING_SOURCES
  ${PROJECT_SOURCE_DIR}/support/ansi_text.cpp
  ${PROJECT_SOURCE_DIR}/support/delete_dir.cpp
  ${PROJECT_SOURCE_DIR}/support/delete_file.cpp
  ${PROJECT_SOURCE_DIR}/support/delete_no_use.cpp
  ${PROJECT_SOURCE_DIR}/support/housekeeping.cpp
  ${PROJECT_SOURCE_DIR}/support/log_file_names.cpp
  ${PROJECT_SOURCE_DIR}/support/log_name_date.cpp
  ${PROJECT_SOURCE_DIR}/support/log_time.cpp
  ${PROJECT_SOURCE_DIR}/support/logger.cpp)
add_library(scalink_logging OBJECT ${SCALINK_LOGGING_SOURCES})
target_include_directories(scalink_logging PUBLIC ${PROJECT_SOURCE_DIR})
set_target_properties(scalink_logging PROPERTIES POSITION_INDEPENDENT_CODE ON
                      CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
target_link_libraries(scalink_logging PUBLIC Threads::Threads)
