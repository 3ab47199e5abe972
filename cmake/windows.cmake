# Windows (mingw-w64) side of the build: which system libraries stand in for the Linux packages and
# which parts are not built for Windows yet. Included from the top-level CMakeLists.txt when WIN32.
if(NOT CMAKE_CXX_COMPILER MATCHES "-posix$")
  message(WARNING "Use mingw-w64's -posix compilers (cmake/toolchains/mingw-*.cmake): the win32 thread "
                  "model has no std::thread")
endif()

# Windows 7 and later; no min/max macros; the W functions by default.
add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX UNICODE _UNICODE _WIN32_WINNT=0x0601)
# Every program and the DLL carry their C++ runtime, so they import only system DLLs.
add_link_options(-static)

# zlib is linked in too: zlib1.dll is no system DLL.
set(ZLIB_USE_STATIC_LIBS ON)
set(SCALINK_PLATFORM_LIBRARIES ws2_32 iphlpapi bcrypt normaliz gdi32 user32)

# Built for Linux only so far (see "what remains" in docs/windows.md).
set(SCALINK_BUILD_BENCH OFF)
set(SCALINK_BUILD_VELLUMARK OFF)
set(SCALINK_WIN32_EXCLUDED_SOURCES)
