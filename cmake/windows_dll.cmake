# scalink.dll: the SDK_ exports, undecorated on x64 and x86 (--kill-at drops the stdcall @N), its
# import library libscalink.dll.a and the module definition scalink.def that describes it.
add_library(scalink SHARED sdk/dll_main_win32.cpp)
target_link_libraries(scalink PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,scalink_core>")
target_include_directories(scalink PUBLIC
  $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include> $<INSTALL_INTERFACE:include>)
set_target_properties(scalink PROPERTIES PREFIX "" IMPORT_PREFIX "lib" IMPORT_SUFFIX ".dll.a")
target_compile_definitions(scalink_core PRIVATE SCALINK_BUILDING_DLL INTERFACE SCALINK_STATIC)
target_link_options(scalink PRIVATE -Wl,--no-undefined -Wl,--kill-at
                    -Wl,--output-def,${CMAKE_CURRENT_BINARY_DIR}/scalink-linker.def)

# A 32-bit host's compiler calls SDK_ExecTaskA@24 while the DLL exports SDK_ExecTaskA: the import
# library (made by dlltool --kill-at from the decorated names) maps the one to the other, and the
# shipped .def lists the decorated names for the same purpose (dlltool -k, or an MSVC lib).
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  if(CMAKE_DLLTOOL)
    set(dlltool ${CMAKE_DLLTOOL})
  else()
    set(dlltool ${SCALINK_MINGW_TRIPLET}-dlltool)
  endif()
  add_custom_command(TARGET scalink POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DIN=${CMAKE_CURRENT_BINARY_DIR}/scalink-linker.def
            -DOUT=${CMAKE_CURRENT_BINARY_DIR}/scalink.def -P ${PROJECT_SOURCE_DIR}/cmake/decorated_def.cmake
    COMMAND ${dlltool} --kill-at -d ${CMAKE_CURRENT_BINARY_DIR}/scalink.def -D scalink.dll
            -l $<TARGET_LINKER_FILE:scalink>
    VERBATIM)
else()
  add_custom_command(TARGET scalink POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_BINARY_DIR}/scalink-linker.def
            ${CMAKE_CURRENT_BINARY_DIR}/scalink.def
    VERBATIM)
endif()
