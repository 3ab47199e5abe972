# Turns the linker's .def of a --kill-at DLL ("SDK_X = SDK_X@8 @1") into one that lists the stdcall
# names ("SDK_X@8"), from which dlltool --kill-at makes a 32-bit import library.
file(STRINGS ${IN} lines)
set(text "LIBRARY scalink.dll\nEXPORTS\n")
foreach(line ${lines})
  if(line MATCHES "^[ \t]*[A-Za-z_0-9]+ = ([A-Za-z_0-9]+@[0-9]+)")
    string(APPEND text "    ${CMAKE_MATCH_1}\n")
  endif()
endforeach()
file(WRITE ${OUT} "${text}")
