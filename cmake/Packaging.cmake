# SPDX-License-Identifier: MIT
# What a host developer installs: the contract header, the plugin, searchagent, a CMake
# package (find_package(InseratixSearchAgent)), a pkg-config file and, through CPack, a
# Debian package. A Qt 6 build names everything with "-qt6", so both can be installed.
include(CMakePackageConfigHelpers)

set(ZB_PACKAGE InseratixSearchAgent)
set(ZB_INCLUDE_DIR ${CMAKE_INSTALL_INCLUDEDIR}/inseratix${ZB_QT_SUFFIX})
set(ZB_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/${ZB_PACKAGE}${ZB_QT_SUFFIX})
set(ZB_PKGCONFIG_NAME inseratix-searchagent${ZB_QT_SUFFIX})
# A host must use the same Qt major version and a Qt no older than the plugin's.
set(ZB_QT_BUILT_WITH ${Qt${QT_VERSION_MAJOR}Core_VERSION_MAJOR}.${Qt${QT_VERSION_MAJOR}Core_VERSION_MINOR})

install(FILES interface/searchagentinterface.h DESTINATION ${ZB_INCLUDE_DIR})
install(TARGETS searchagentinterface EXPORT ${ZB_PACKAGE}Targets)
install(EXPORT ${ZB_PACKAGE}Targets NAMESPACE Inseratix:: DESTINATION ${ZB_CMAKE_DIR})

configure_package_config_file(cmake/${ZB_PACKAGE}Config.cmake.in
    ${PROJECT_BINARY_DIR}/${ZB_PACKAGE}Config.cmake
    INSTALL_DESTINATION ${ZB_CMAKE_DIR}
    PATH_VARS ZB_PLUGIN_INSTALL_DIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/${ZB_PACKAGE}ConfigVersionBasic.cmake
    COMPATIBILITY SameMinorVersion)
# Both builds answer find_package(InseratixSearchAgent); each turns down a project that
# has already found the other Qt, so CMake goes on to the one that fits.
file(READ ${PROJECT_BINARY_DIR}/${ZB_PACKAGE}ConfigVersionBasic.cmake zb_version_check)
string(APPEND zb_version_check "
if(NOT TARGET Qt${QT_VERSION_MAJOR}::Core AND (TARGET Qt5::Core OR TARGET Qt6::Core))
    set(PACKAGE_VERSION \"\${PACKAGE_VERSION} (for Qt ${QT_VERSION_MAJOR})\")
    set(PACKAGE_VERSION_UNSUITABLE TRUE)
endif()
")
file(WRITE ${PROJECT_BINARY_DIR}/${ZB_PACKAGE}ConfigVersion.cmake "${zb_version_check}")
install(FILES ${PROJECT_BINARY_DIR}/${ZB_PACKAGE}Config.cmake ${PROJECT_BINARY_DIR}/${ZB_PACKAGE}ConfigVersion.cmake
    DESTINATION ${ZB_CMAKE_DIR})

# pkg-config: paths relative to the .pc file, so that the tree may move as a whole.
set(ZB_PKGCONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH zb_pc_to_prefix /${ZB_PKGCONFIG_DIR} /)
string(REGEX REPLACE "/$" "" zb_pc_to_prefix "${zb_pc_to_prefix}")
configure_file(cmake/inseratix-searchagent.pc.in ${PROJECT_BINARY_DIR}/${ZB_PKGCONFIG_NAME}.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${ZB_PKGCONFIG_NAME}.pc DESTINATION ${ZB_PKGCONFIG_DIR})

# cpack -G DEB: one package per Qt major version, its dependencies read from the binaries.
set(CPACK_PACKAGE_NAME inseratix-zettelbord-qt${QT_VERSION_MAJOR})
set(CPACK_PACKAGE_VENDOR "Zettelbord agent developers")
set(CPACK_PACKAGE_CONTACT "Zettelbord agent developers <agent@zettelbord.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Zettelbord search agent for Inseratix (Qt ${QT_VERSION_MAJOR})")
set(CPACK_PACKAGE_DESCRIPTION "Search-agent plugin for the Inseratix classified-ads application that searches \
the Zettelbord marketplace, built against Qt ${ZB_QT_BUILT_WITH}; with searchagent${ZB_QT_SUFFIX}, a \
command-line host, the contract header, a CMake package and a pkg-config file for host developers.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Building a host against the package needs Qt's development files.
if(QT_VERSION_MAJOR STREQUAL "6")
    set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qt6-base-dev, pkg-config")
else()
    set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qtbase5-dev, pkg-config")
endif()
set(CPACK_STRIP_FILES ON)
include(CPack)
