# CLI11 is header-only: the cross build uses the Debian package's headers (libcli11-dev). Only their
# own folder goes on the include path, through a link in the build tree: /usr/include itself holds
# the Linux C library's headers.
if(NOT TARGET CLI11::CLI11)
  if(NOT EXISTS /usr/include/CLI/CLI.hpp)
    message(FATAL_ERROR "the Windows tools need CLI11's headers: apt-get install libcli11-dev")
  endif()
  set(SCALINK_CLI11_INCLUDE ${CMAKE_BINARY_DIR}/cli11-include)
  file(MAKE_DIRECTORY ${SCALINK_CLI11_INCLUDE})
  file(CREATE_LINK /usr/include/CLI ${SCALINK_CLI11_INCLUDE}/CLI SYMBOLIC)
  add_library(CLI11::CLI11 INTERFACE IMPORTED)
  target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${SCALINK_CLI11_INCLUDE})
endif()
