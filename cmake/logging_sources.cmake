# The logger and the log housekeeping: compiled once into scalink_core and linked as they are into
# vellumark, which must not link the library itself.
if(WIN32)
  set(scalink_platform win32)
else()
  set(scalink_platform posix)
endif()
set(SCALINK_LOGGING_SOURCES
  ${PROJECT_SOURCE_DIR}/support/ansi_text_${scalink_platform}.cpp
  ${PROJECT_SOURCE_DIR}/support/c_file_${scalink_platform}.cpp
  ${PROJECT_SOURCE_DIR}/support/delete_dir.cpp
  ${PROJECT_SOURCE_DIR}/support/delete_file.cpp
  ${PROJECT_SOURCE_DIR}/support/delete_no_use.cpp
  ${PROJECT_SOURCE_DIR}/support/housekeeping.cpp
  ${PROJECT_SOURCE_DIR}/support/local_time_${scalink_platform}.cpp
  ${PROJECT_SOURCE_DIR}/support/log_file_names.cpp
  ${PROJECT_SOURCE_DIR}/support/log_name_date.cpp
  ${PROJECT_SOURCE_DIR}/support/log_time.cpp
  ${PROJECT_SOURCE_DIR}/support/logger.cpp
  ${PROJECT_SOURCE_DIR}/support/name_pattern_${scalink_platform}.cpp)
add_library(scalink_logging OBJECT ${SCALINK_LOGGING_SOURCES})
target_include_directories(scalink_logging PUBLIC ${PROJECT_SOURCE_DIR})
set_target_properties(scalink_logging PROPERTIES POSITION_INDEPENDENT_CODE ON
                      CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
target_link_libraries(scalink_logging PUBLIC Threads::Threads)
