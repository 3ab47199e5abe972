# Cross build for x64 Windows with mingw-w64's POSIX thread model (the win32 model has no std::thread).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(SCALINK_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${SCALINK_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SCALINK_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${SCALINK_MINGW_TRIPLET}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${SCALINK_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Test programs run under Wine when it is installed (ctest; scripts/test-windows.sh prepares it).
find_program(SCALINK_WINE wine64 PATHS /usr/lib/wine)  # Debian keeps wine64 off PATH
if(SCALINK_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${SCALINK_WINE})
endif()
