# SPDX-License-Identifier: GPL-3.0-or-later
# Portable install: everything in one folder of the user's choice, where the
# program keeps its settings file Polly.ini beside itself.
#   cmake --install build --prefix ~/uart-setting
install(TARGETS UART_Setting uart-setting RUNTIME DESTINATION .)
if(TARGET device-simulator)
  install(TARGETS device-simulator RUNTIME DESTINATION .)
endif()
install(FILES packaging/uart-setting.svg LICENSE DESTINATION .)
install(FILES packaging/README-install.md DESTINATION . RENAME README.md)
install(PROGRAMS packaging/install-menu-entry.sh DESTINATION .)

# The desktop entry needs absolute paths, known only at install time.
install(CODE "
  get_filename_component(uart_install_dir \"\${CMAKE_INSTALL_PREFIX}\" ABSOLUTE)
  set(UART_DESKTOP_EXEC \"\\\"\${uart_install_dir}/UART_Setting\\\"\")
  set(UART_DESKTOP_ICON \"\${uart_install_dir}/uart-setting.svg\")
  configure_file(\"${CMAKE_CURRENT_SOURCE_DIR}/packaging/uart-setting.desktop.in\"
                 \"\$ENV{DESTDIR}\${uart_install_dir}/uart-setting.desktop\" @ONLY)
  message(STATUS \"Installing: \$ENV{DESTDIR}\${uart_install_dir}/uart-setting.desktop\")
")
