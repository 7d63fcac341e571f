# SPDX-License-Identifier: GPL-3.0-or-later
# System install, as the Debian package lays it out (tools/package builds it
# with CPack): both programs in /usr/bin, the menu entry and icon, manual
# pages and bash completion under /usr/share, and README (with docs/),
# LICENSE, copyright and changelog under /usr/share/doc/uart-setting. The
# programs' folder is not the user's to write, so the settings go to the
# user's own folder.
include(GNUInstallDirs)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(uart_share ${CMAKE_INSTALL_DATAROOTDIR})
set(uart_doc ${uart_share}/doc/uart-setting)
set(uart_made ${PROJECT_BINARY_DIR}/packaging)
# Who answers for the package: its control file and changelog. The project
# has no public address yet, so the default is a reserved, undeliverable one.
set(UART_PACKAGE_MAINTAINER "UART Setting developers <dev@uart-setting.invalid>"
    CACHE STRING "The Debian package's maintainer, name and address")

install(TARGETS UART_Setting uart-setting RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(UART_DESKTOP_EXEC UART_Setting)
set(UART_DESKTOP_ICON uart-setting)
configure_file(packaging/uart-setting.desktop.in ${uart_made}/uart-setting.desktop @ONLY)
install(FILES ${uart_made}/uart-setting.desktop DESTINATION ${uart_share}/applications)
install(FILES packaging/uart-setting.svg DESTINATION ${uart_share}/icons/hicolor/scalable/apps)
install(FILES packaging/bash-completion/uart-setting DESTINATION ${uart_share}/bash-completion/completions)

# The manual pages name the rates, parities and models as the program takes
# them: a small program built from the tables' own headers fills them in,
# with the version. The changelog carries the version and the maintainer.
add_executable(uart_fill_man_page packaging/man/FillManPage.cpp)
target_include_directories(uart_fill_man_page PRIVATE src)
set_target_properties(uart_fill_man_page PROPERTIES AUTOMOC OFF AUTORCC OFF)
uart_target_defaults(uart_fill_man_page)
foreach(page uart-setting.1 UART_Setting.1)
  add_custom_command(OUTPUT ${uart_made}/${page}
                     COMMAND uart_fill_man_page ${PROJECT_VERSION} ${PROJECT_SOURCE_DIR}/packaging/man/${page}.in
                             ${uart_made}/${page}
                     DEPENDS uart_fill_man_page packaging/man/${page}.in VERBATIM)
endforeach()
configure_file(packaging/debian/changelog.in ${uart_made}/changelog @ONLY)

# Manual pages and the changelog go compressed, as Debian keeps them (gzip
# -n: the same bytes at every build).
set(uart_compressed)
foreach(name uart-setting.1 UART_Setting.1 changelog)
  add_custom_command(OUTPUT ${uart_made}/${name}.gz
                     COMMAND gzip -9 -n -c ${uart_made}/${name} > ${uart_made}/${name}.gz
                     DEPENDS ${uart_made}/${name} VERBATIM)
  list(APPEND uart_compressed ${uart_made}/${name}.gz)
endforeach()
add_custom_target(uart_package_texts ALL DEPENDS ${uart_compressed})
install(FILES ${uart_made}/uart-setting.1.gz ${uart_made}/UART_Setting.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${uart_made}/changelog.gz README.md LICENSE packaging/debian/copyright packaging/debian/README.Debian
        DESTINATION ${uart_doc})
# The README's links into docs/ hold beside it.
install(DIRECTORY docs/ DESTINATION ${uart_doc}/docs FILES_MATCHING PATTERN "*.md")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME uart-setting)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${UART_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "set up the serial interface of a field device")
set(CPACK_PACKAGE_DESCRIPTION [[
UART Setting Program V2.00 sets up the serial (UART, RS-485) interface of a
field device over a Modbus-RTU-style protocol: it tests the line with a read
of 44 input registers, gives the device a new ID, baud rate and parity
in the setting frame of its model, and searches for a device whose settings
are unknown. Every frame is logged in hex and every answer checked (ID and
CRC-16/MODBUS).

The package holds the window, UART_Setting, and the console program for
scripts, uart-setting. Serial ports belong to the group dialout: add users
with: usermod -aG dialout USER]])
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The Qt 6 libraries from the programs' own links; the Korean captions need a
# Korean face.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-nanum)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
