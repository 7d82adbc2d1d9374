# SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
# SPDX-License-Identifier: MIT
# What is installed, in three components that cpack -G DEB makes three packages of: the
# plugin (what an end user of the host installs), the host developer's files (the contract
# header, a CMake package for find_package(InseratixSearchAgent), a pkg-config file) and
# searchagent with its manual page. A Qt 6 build names everything with "-qt6", so that
# both can be installed.
include(CMakePackageConfigHelpers)

set(ZB_PACKAGE InseratixSearchAgent)
set(ZB_INCLUDE_DIR ${CMAKE_INSTALL_INCLUDEDIR}/inseratix${ZB_QT_SUFFIX})
set(ZB_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/${ZB_PACKAGE}${ZB_QT_SUFFIX})
set(ZB_PKGCONFIG_NAME inseratix-searchagent${ZB_QT_SUFFIX})
# A host must use the same Qt major version and a Qt no older than the plugin's.
set(ZB_QT_BUILT_WITH ${Qt${QT_VERSION_MAJOR}Core_VERSION_MAJOR}.${Qt${QT_VERSION_MAJOR}Core_VERSION_MINOR})

install(FILES interface/searchagentinterface.h DESTINATION ${ZB_INCLUDE_DIR} COMPONENT dev)
install(TARGETS searchagentinterface EXPORT ${ZB_PACKAGE}Targets COMPONENT dev)
install(EXPORT ${ZB_PACKAGE}Targets NAMESPACE Inseratix:: DESTINATION ${ZB_CMAKE_DIR} COMPONENT dev)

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
    DESTINATION ${ZB_CMAKE_DIR} COMPONENT dev)

# pkg-config: paths relative to the .pc file, so that the tree may move as a whole.
set(ZB_PKGCONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH zb_pc_to_prefix /${ZB_PKGCONFIG_DIR} /)
string(REGEX REPLACE "/$" "" zb_pc_to_prefix "${zb_pc_to_prefix}")
configure_file(cmake/inseratix-searchagent.pc.in ${PROJECT_BINARY_DIR}/${ZB_PKGCONFIG_NAME}.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${ZB_PKGCONFIG_NAME}.pc DESTINATION ${ZB_PKGCONFIG_DIR} COMPONENT dev)

# cpack -G DEB: a package per component, named as Debian names such packages, their
# dependencies read from the binaries by dpkg-shlibdeps.
set(ZB_DEB_PLUGIN inseratix-zettelbord-qt${QT_VERSION_MAJOR})
set(ZB_DEB_DEV inseratix-zettelbord-qt${QT_VERSION_MAJOR}-dev)
set(ZB_DEB_SEARCHAGENT searchagent${ZB_QT_SUFFIX})
set(ZB_MAINTAINER "Zettelbord search agent authors <agent@zettelbord.invalid>")

# Each package's /usr/share/doc: the machine-readable copyright file, made from the same
# licence text as the tree's, and a changelog, compressed as Debian ships them.
file(READ ${PROJECT_SOURCE_DIR}/LICENSES/MIT.txt zb_licence)
string(REGEX REPLACE "\n+$" "" zb_licence "${zb_licence}")
string(REGEX REPLACE "\n\n" "\n.\n" zb_licence "${zb_licence}")
string(REPLACE "\n" "\n " zb_licence "${zb_licence}")
string(TIMESTAMP zb_changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(zb_doc_files)
foreach(component plugin dev searchagent)
    string(TOUPPER ${component} upper)
    set(package ${ZB_DEB_${upper}})
    set(doc ${PROJECT_BINARY_DIR}/doc/${package})
    file(WRITE ${doc}/copyright "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: inseratix-zettelbord

Files: *
Copyright: 2026 The Zettelbord search agent authors
License: MIT

License: MIT
 ${zb_licence}
")
    file(WRITE ${doc}/changelog "${package} (${PROJECT_VERSION}) unstable; urgency=medium

  * Split into the plugin, the host developer's files and searchagent.
  * searchagent: a quiet mode, interrupts that keep what came whole,
    --max-time, check --min-records, each record's address,
    info --format json and a manual page.
  * searchagent watch: a saved search that reports only the ads that are new
    or cheaper since its last run, and never loses or repeats one.
  * The agent fails downloads that did not arrive whole, and reads each page
    once; searchagent shows the network's texts with their controls escaped.

 -- ${ZB_MAINTAINER}  ${zb_changelog_date}
")
    zb_gzip(${doc}/changelog)
    list(APPEND zb_doc_files ${doc}/changelog.gz)
    install(FILES ${doc}/copyright ${doc}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package}
        COMPONENT ${component})
endforeach()
add_custom_target(package-docs ALL DEPENDS ${zb_doc_files})

# Each package's description starts with its own synopsis. CPack puts this summary before
# every description unless it is CPack's own default, which it is here for that reason.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_NAME} built using CMake")
set(CPACK_PACKAGE_VENDOR "The Zettelbord search agent authors")
set(CPACK_PACKAGE_CONTACT "${ZB_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL plugin dev)
if(ZB_BUILD_SEARCHAGENT)
    list(APPEND CPACK_COMPONENTS_ALL searchagent)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The packages of 0.1 held everything in one: the files that moved out of it replace it.
set(zb_moved "${ZB_DEB_PLUGIN} (<< 0.2.0)")

set(CPACK_DEBIAN_PLUGIN_PACKAGE_NAME ${ZB_DEB_PLUGIN})
set(CPACK_DEBIAN_PLUGIN_PACKAGE_SECTION misc)
set(CPACK_COMPONENT_PLUGIN_DESCRIPTION "Zettelbord search agent for Inseratix (Qt ${QT_VERSION_MAJOR})
The Inseratix classified-ads application loads search agents as Qt plugins.
This one searches the German marketplace Zettelbord: it reads the results
pages of a search over HTTPS, follows the site's next-page link and hands
the application every ad it finds, and says why when a search fails, in
German for a German host and in English otherwise.

It was built against Qt ${ZB_QT_BUILT_WITH} and loads into applications of
Qt ${ZB_QT_BUILT_WITH} or a newer Qt ${QT_VERSION_MAJOR}.")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME ${ZB_DEB_DEV})
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "${ZB_DEB_PLUGIN} (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_DEV_PACKAGE_BREAKS "${zb_moved}")
set(CPACK_DEBIAN_DEV_PACKAGE_REPLACES "${zb_moved}")
if(QT_VERSION_MAJOR STREQUAL "6")
    set(CPACK_DEBIAN_DEV_PACKAGE_SUGGESTS "qt6-base-dev, pkg-config")
else()
    set(CPACK_DEBIAN_DEV_PACKAGE_SUGGESTS "qtbase5-dev, pkg-config")
endif()
set(CPACK_COMPONENT_DEV_DESCRIPTION "Zettelbord search agent for Inseratix - development files (Qt ${QT_VERSION_MAJOR})
What the developer of an Inseratix host builds with: the contract header
that hosts and search agents share (SearchAgentInterface and the SearchItem
record), a CMake package for find_package(InseratixSearchAgent) and a
pkg-config file, both of which name the folder of the Zettelbord agent.")

set(CPACK_DEBIAN_SEARCHAGENT_PACKAGE_NAME ${ZB_DEB_SEARCHAGENT})
set(CPACK_DEBIAN_SEARCHAGENT_PACKAGE_SECTION utils)
# Qt loads its SQLite driver, which watch keeps its state with, as a plugin: no library
# links it, so the dependency is named here.
if(QT_VERSION_MAJOR STREQUAL "6")
    set(zb_sqlite_driver libqt6sql6-sqlite)
else()
    set(zb_sqlite_driver libqt5sql5-sqlite)
endif()
set(CPACK_DEBIAN_SEARCHAGENT_PACKAGE_DEPENDS "${ZB_DEB_PLUGIN} (= ${PROJECT_VERSION}), ${zb_sqlite_driver}")
# Qt's own texts (the network's failures, --help's headings) in the user's language; the
# program's and the agent's are in their binaries.
if(QT_VERSION_MAJOR STREQUAL "6")
    set(CPACK_DEBIAN_SEARCHAGENT_PACKAGE_RECOMMENDS qt6-translations-l10n)
else()
    set(CPACK_DEBIAN_SEARCHAGENT_PACKAGE_RECOMMENDS qttranslations5-l10n)
endif()
set(CPACK_DEBIAN_SEARCHAGENT_PACKAGE_BREAKS "${zb_moved}")
set(CPACK_DEBIAN_SEARCHAGENT_PACKAGE_REPLACES "${zb_moved}")
set(CPACK_COMPONENT_SEARCHAGENT_DESCRIPTION "search the Zettelbord marketplace from the command line (Qt ${QT_VERSION_MAJOR})
searchagent${ZB_QT_SUFFIX} loads the Zettelbord search agent as the Inseratix
application does and searches from a terminal or a scheduled job: the ads
found as a table, JSON, JSON Lines or CSV, a watch that reports only what is
new or cheaper since its last run, and a check of whether the site's
markup has drifted away from what the agent reads.")
include(CPack)

# What cmake --install takes must be there after a build of the plugin and the program
# alone, as scripts/demo.sh makes them: the packages' documents (the program makes its
# manual pages when it is linked).
add_dependencies(zettelbordde package-docs)
