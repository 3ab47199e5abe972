# scalink.dll: the SDK_ exports, undecorated on x64 and x86 (--kill-at drops the stdcall @N), its
# import library libscalink.dll.a and the module definition scalink.def that describes it.
add_library(scalink SHARED sdk/dll_main_win32.cpp)
target_link_libraries(scalink PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,scalink_core>")
target_include_directories(scalink PUBLIC
  $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include> $<INSTALL_INTERFACE:include>)
set_target_properties(scalink PROPERTIES PREFIX "" IMPORT_PREFIX "lib" IMPORT_SUFFIX ".dll.a")
target_link_options(scalink PRIVATE -Wl,--no-undefined -Wl,--kill-at
                    -Wl,--output-def,${CMAKE_CURRENT_BINARY_DIR}/scalink.def)
target_compile_definitions(scalink_core PRIVATE SCALINK_BUILDING_DLL INTERFACE SCALINK_STATIC)
