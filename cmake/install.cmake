# Installation: the shared library with its SONAME (component runtime); the public header, the .so
# link, a CMake package config and a pkg-config file (component dev); the man pages of the programs,
# which install themselves (scalink and scalesim: component tools; vellumark).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# A shared library is not executable (Debian's rule).
install(TARGETS scalink EXPORT ScalinkTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT dev
                PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES include/scalink/scalink.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/scalink COMPONENT dev)
install(EXPORT ScalinkTargets NAMESPACE Scalink:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Scalink
        COMPONENT dev)

configure_package_config_file(cmake/ScalinkConfig.cmake.in
  ${PROJECT_BINARY_DIR}/ScalinkConfig.cmake INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Scalink)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/ScalinkConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/ScalinkConfig.cmake ${PROJECT_BINARY_DIR}/ScalinkConfigVersion.cmake
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Scalink COMPONENT dev)

# The pkg-config file names its folders relative to itself, so an unpacked or moved tree works too.
file(RELATIVE_PATH SCALINK_PC_TO_PREFIX ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" SCALINK_PC_TO_PREFIX "${SCALINK_PC_TO_PREFIX}")
configure_file(cmake/scalink.pc.in ${PROJECT_BINARY_DIR}/scalink.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/scalink.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)

# Man pages, compressed as Debian keeps them, each in the component of its program.
set(man_pages)
foreach(entry scalink_cli:scalink.1:tools scalesim:scalesim.1:tools vellumark:vellumark.1:vellumark)
  string(REPLACE ":" ";" entry ${entry})
  list(GET entry 0 target)
  list(GET entry 1 page)
  list(GET entry 2 component)
  if(NOT TARGET ${target})
    continue()
  endif()
  set(compressed ${PROJECT_BINARY_DIR}/man/${page}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
    COMMAND sh -c "gzip -9nc '${PROJECT_SOURCE_DIR}/docs/man/${page}' > '${compressed}'"
    DEPENDS ${PROJECT_SOURCE_DIR}/docs/man/${page} VERBATIM)
  list(APPEND man_pages ${compressed})
  install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${component})
endforeach()
add_custom_target(man_pages ALL DEPENDS ${man_pages})
