# SPDX-FileCopyrightText: 2026 The calcolatrice developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# CPack: one Debian package with the binary, the desktop entry, the icon and the metadata.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME calcolatrice)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Calcolatrice maintainers <maintainers@users.noreply.c-seed-8ff81671.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop calculator for 32-bit whole numbers")
set(CPACK_PACKAGE_DESCRIPTION
    "A small calculator with a one-window interface in Italian. Type a first\n"
    "and a second number, click one of the four operators, and the result\n"
    "appears with the operator's sign between the two numbers. Sums,\n"
    "differences and products wrap around in 32 bits, quotients are\n"
    "truncated, and the status strip shows the time of day.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the binary links come from dpkg-shlibdeps; what Qt loads at run time does not
# show there: the X11 platform plugin, the font that stands in for the design font, and Qt's
# own Italian texts (the fields' context menu), which the program loads by name.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-comic-neue, qt6-translations-l10n")
# On a Wayland session, Qt's Wayland plugin lets the program run as a native client; without
# it, Qt falls back to X11 through Xwayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")

# Reproducible: the same modes whatever the builder's umask, and every time stamp in the
# package the time of the commit it is built from (cpack-time.cmake sets it when cpack packs).
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_CALC_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack-time.cmake)

include(CPack)
