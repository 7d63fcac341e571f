# SPDX-License-Identifier: GPL-3.0-or-later
# Each Windows program ships as one file: a static Qt (the window's with its
# platform plugin linked in), and the compiler's own runtime linked statically.
get_target_property(uart_qt_type Qt6::Core TYPE)
if(uart_qt_type STREQUAL "STATIC_LIBRARY")
  qt_import_plugins(UART_Setting INCLUDE Qt6::QWindowsIntegrationPlugin)
endif()
if(MINGW)
  target_link_options(UART_Setting PRIVATE -static)
  target_link_options(uart-setting PRIVATE -static)
endif()

# The installer's script, with the project's version (tools/windows-build runs makensis on it).
configure_file(packaging/windows/installer.nsi.in ${PROJECT_BINARY_DIR}/installer.nsi @ONLY)
