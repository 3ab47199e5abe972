# The emulator's tests also run the scalesim program as people do.
if(TARGET unit_scalesim AND TARGET scalesim)
  target_compile_definitions(unit_scalesim PRIVATE SCALESIM_PROGRAM="$<TARGET_FILE:scalesim>")
  add_dependencies(unit_scalesim scalesim)
endif()
