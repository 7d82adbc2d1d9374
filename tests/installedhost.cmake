# SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
# SPDX-License-Identifier: MIT
# Installs builds of the agent into one fresh prefix, then builds the tiny host project
# (tests/hostproject) against that prefix for each Qt major version asked for, once through
# the CMake package and once through pkg-config, and runs each host on the installed plugin.
#
#   cmake -DWORK=DIR -DINSTALL="BUILD_DIR;..." -DHOSTS="5;6" -DHOST_SOURCE=DIR -DCXX=g++
#         -P installedhost.cmake
#
# With -DPREFIX=DIR instead of INSTALL, the hosts are built against what is installed in DIR
# already (/usr, after the Debian packages are installed).

foreach(variable WORK HOSTS HOST_SOURCE CXX)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "installedhost.cmake: -D${variable}=... is missing")
    endif()
endforeach()

# Relative paths mean the current folder's, here and in the host projects alike.
foreach(variable WORK HOST_SOURCE PREFIX)
    if(DEFINED ${variable})
        get_filename_component(${variable} "${${variable}}" ABSOLUTE)
    endif()
endforeach()

function(run what)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${what} failed (${status}):\n${output}")
    endif()
    set(output "${output}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK})
if(DEFINED PREFIX)
    set(prefix ${PREFIX})
elseif(DEFINED INSTALL)
    set(prefix ${WORK}/prefix)
    foreach(build IN LISTS INSTALL)
        get_filename_component(build "${build}" ABSOLUTE)
        run("installing ${build}" ${CMAKE_COMMAND} --install ${build} --prefix ${prefix})
    endforeach()
else()
    message(FATAL_ERROR "installedhost.cmake: give -DINSTALL=BUILD_DIRS or -DPREFIX=DIR")
endif()

foreach(major IN LISTS HOSTS)
    if(major STREQUAL "6")
        set(suffix "-qt6")
    else()
        set(suffix "")
    endif()

    # Through the CMake package, found in the prefix only.
    set(host ${WORK}/cmake-host-qt${major})
    run("configuring the Qt ${major} host" ${CMAKE_COMMAND} -S ${HOST_SOURCE} -B ${host}
        -DCMAKE_CXX_COMPILER=${CXX} -DQT_VERSION_MAJOR=${major} -DCMAKE_PREFIX_PATH=${prefix}
        -DCMAKE_FIND_PACKAGE_NO_PACKAGE_REGISTRY=ON -DCMAKE_FIND_PACKAGE_NO_SYSTEM_PACKAGE_REGISTRY=ON)
    file(STRINGS ${host}/CMakeCache.txt found REGEX "^InseratixSearchAgent_DIR:")
    if(NOT found MATCHES "=${prefix}/lib(/[^/]+)?/cmake/InseratixSearchAgent${suffix}$")
        message(FATAL_ERROR "the Qt ${major} host found the wrong package: ${found}")
    endif()
    run("building the Qt ${major} host" ${CMAKE_COMMAND} --build ${host})
    run("running the Qt ${major} host" ${host}/tinyhost)
    if(NOT output MATCHES "Qt ${major}\\.")
        message(FATAL_ERROR "the Qt ${major} host ran on another Qt: ${output}")
    endif()
    message(STATUS "cmake, Qt ${major}: ${output}")

    # Through pkg-config, as a qmake or Makefile host would.
    # Where GNUInstallDirs put it: lib/pkgconfig, or the multiarch folder's for /usr.
    file(GLOB pkgconfig_dirs LIST_DIRECTORIES true ${prefix}/lib/pkgconfig ${prefix}/lib/*/pkgconfig)
    string(REPLACE ";" ":" pkgconfig_path "${pkgconfig_dirs}")
    set(ENV{PKG_CONFIG_PATH} "${pkgconfig_path}")
    run("pkg-config" pkg-config --cflags --libs inseratix-searchagent${suffix})
    separate_arguments(flags UNIX_COMMAND "${output}")
    run("pkg-config" pkg-config --variable=plugindir inseratix-searchagent${suffix})
    string(STRIP "${output}" plugindir)
    file(MAKE_DIRECTORY ${WORK}/pc-host-qt${major})
    # Qt demands position-independent code of its users; as for Qt's own .pc files, the
    # host adds -fPIC (lintian refuses compiler flags in a .pc file).
    run("compiling the Qt ${major} host with pkg-config's flags" ${CXX} -std=c++17 -fPIC
        "-DAGENT_PLUGIN=\"${plugindir}/libzettelbordde.so\"" ${HOST_SOURCE}/main.cpp ${flags}
        -o ${WORK}/pc-host-qt${major}/tinyhost)
    run("running the Qt ${major} pkg-config host" ${WORK}/pc-host-qt${major}/tinyhost)
    message(STATUS "pkg-config, Qt ${major}: ${output}")

    # The installed searchagent finds the installed plugin by itself, and names its page.
    set(program ${prefix}/bin/searchagent${suffix})
    if(EXISTS ${program})
        run("${program} info" ${program} info --quiet --format json)
        string(JSON file GET "${output}" file)
        if(NOT file MATCHES "^${prefix}/lib/")
            message(FATAL_ERROR "${program} loaded ${file}, not the installed plugin")
        endif()
        if(NOT EXISTS ${prefix}/share/man/man1/searchagent${suffix}.1.gz)
            message(FATAL_ERROR "the manual page of ${program} is not installed")
        endif()
        message(STATUS "searchagent${suffix} finds ${file}")
    endif()
endforeach()
