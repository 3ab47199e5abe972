# Fails unless DLL exports exactly the SDK_ functions HEADER declares, each under its plain name (no
# stdcall @N decoration on 32-bit Windows), and imports only DLLs that every Windows system has: the
# C++ runtime must be linked in, or a host without MinGW's DLLs could not load it.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} failed on ${DLL}")
endif()

# The export name table lines read "\t[   n] name" between its heading and the next blank line.
string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table[^\n]*\n(([ \t]*\\[[ 0-9]+\\] [^\n]+\n)*)" table "${dump}")
# (No brackets may stay in the text: CMake's lists do not split inside them.)
string(REGEX REPLACE "[ \t]*\\[[ 0-9]+\\] " "" names "${CMAKE_MATCH_1}")
string(STRIP "${names}" names)
string(REPLACE "\n" ";" exported "${names}")

include(${CMAKE_CURRENT_LIST_DIR}/../exports_match_header.cmake)
check_exports_match_header("${exported}" ${HEADER} count)

set(system_dlls kernel32 user32 gdi32 advapi32 ws2_32 iphlpapi bcrypt normaliz msvcrt)
string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
foreach(import ${imports})
  string(REGEX REPLACE "^DLL Name: ([^ \t\r]+).*$" "\\1" dll "${import}")
  string(TOLOWER "${dll}" dll)
  string(REGEX REPLACE "\\.dll$" "" dll "${dll}")
  if(NOT dll IN_LIST system_dlls AND NOT dll MATCHES "^api-ms-win-")
    message(FATAL_ERROR "${DLL} imports ${dll}.dll, which is no system DLL")
  endif()
endforeach()
message(STATUS "${count} undecorated SDK_ exports, each declared in the header; system DLL imports only")
