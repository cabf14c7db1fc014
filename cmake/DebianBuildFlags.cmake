# SPDX-FileCopyrightText: 2026 The calcolatrice developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Debian's own compile and link flags, as dpkg-buildflags gives them to a Debian package build,
# with every hardening feature on (bind-now is not on by default). Run from the source folder,
# so its path-mapping flag strips that folder from the binary; the build folder is mapped too,
# so two builds in different places give the same bytes.
find_program(CALC_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                ${CALC_DPKG_BUILDFLAGS} --get ${kind}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(calc_debian_${kind} UNIX_COMMAND "${flags}")
endforeach()
target_compile_options(calc_options INTERFACE
    ${calc_debian_CPPFLAGS} ${calc_debian_CXXFLAGS} -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)
target_link_options(calc_options INTERFACE ${calc_debian_LDFLAGS})
