# Installation: the shared library with its SONAME, the public header, a CMake package config and a
# pkg-config file.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

install(TARGETS scalink EXPORT ScalinkTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES include/scalink/scalink.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/scalink)
install(EXPORT ScalinkTargets NAMESPACE Scalink:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Scalink)

configure_package_config_file(cmake/ScalinkConfig.cmake.in
  ${PROJECT_BINARY_DIR}/ScalinkConfig.cmake INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Scalink)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/ScalinkConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/ScalinkConfig.cmake ${PROJECT_BINARY_DIR}/ScalinkConfigVersion.cmake
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Scalink)

configure_file(cmake/scalink.pc.in ${PROJECT_BINARY_DIR}/scalink.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/scalink.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
