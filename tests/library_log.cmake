# The library's log file is checked by loading the real shared library from a folder of the test's
# own, through a small C program.
add_executable(load_library ${CMAKE_CURRENT_SOURCE_DIR}/c/load_library.c)
target_link_libraries(load_library PRIVATE ${CMAKE_DL_LIBS})
if(TARGET unit_support)
  add_dependencies(unit_support load_library scalink)
  target_compile_definitions(unit_support PRIVATE
    SCALINK_LOAD_LIBRARY_PROGRAM="$<TARGET_FILE:load_library>"
    SCALINK_SHARED_LIBRARY="$<TARGET_FILE:scalink>")
endif()
