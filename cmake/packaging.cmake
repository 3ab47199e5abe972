# Debian packages through CPack (scripts/package.sh): the components of the install rules become
#   libscalink1     the library with its SONAME             (component runtime)
#   libscalink-dev  header, .so link, CMake package, .pc     (component dev)
#   scalink-tools   scalink and scalesim with man pages      (component tools)
#   vellumark       the database upgrade program             (component vellumark)
# Each package carries the copyright and changelog files Debian asks for; dependencies on system
# libraries come from the binaries (dpkg-shlibdeps), the version from the project.
set(SCALINK_PACKAGE_NAMES runtime libscalink1 dev libscalink-dev tools scalink-tools vellumark vellumark)
set(SCALINK_PACKAGE_CONTACT "Scalink developers <scalink@example.com>")

# string(TIMESTAMP) honours SOURCE_DATE_EPOCH, for reproducible packages.
string(TIMESTAMP SCALINK_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(components)
list(LENGTH SCALINK_PACKAGE_NAMES count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last} 2)
  math(EXPR j "${i} + 1")
  list(GET SCALINK_PACKAGE_NAMES ${i} component)
  list(GET SCALINK_PACKAGE_NAMES ${j} package)
  if(component STREQUAL "vellumark" AND NOT TARGET vellumark)
    continue()
  endif()
  list(APPEND components ${component})
  string(TOUPPER ${component} upper)
  set(CPACK_DEBIAN_${upper}_PACKAGE_NAME ${package})
  set(doc ${PROJECT_BINARY_DIR}/debian-doc/${package})
  configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in ${doc}/changelog @ONLY)
  execute_process(COMMAND gzip -9nf ${doc}/changelog)
  install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/copyright ${doc}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component})
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${components})
set(CPACK_PACKAGE_NAME scalink)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${SCALINK_PACKAGE_CONTACT})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The tools need the library of this very build, which no installed package provides yet.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR})
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://scalink.example.com")

set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
# The library package has the dynamic linker's cache refreshed when it is installed or removed.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/cmake/debian/triggers)
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION "library for talking to networked label-printing scales
Scalink moves commodity records, tables, labels, firmware and settings
to networked label-printing weighing scales and reads sales and logs
back, through 29 C functions.")
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "libscalink1 (= ${PROJECT_VERSION})")
set(CPACK_COMPONENT_DEV_DESCRIPTION "development files of the Scalink scale library
The C header, the CMake package (find_package(Scalink)) and the
pkg-config file for building programs against libscalink.")
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS "libscalink1 (= ${PROJECT_VERSION})")
set(CPACK_COMPONENT_TOOLS_DESCRIPTION "command-line tool and emulator for label-printing scales
scalink finds scales and pushes and pulls their data through libscalink;
scalesim emulates scales on loopback addresses, for trying both without
hardware.")
set(CPACK_DEBIAN_VELLUMARK_PACKAGE_SECTION database)
set(CPACK_COMPONENT_VELLUMARK_DESCRIPTION "upgrades a shop database to a new reference structure
Vellumark brings the SQLite database of the shop application up to the
structure of a newly shipped reference database, backing it up first.")
include(CPack)
