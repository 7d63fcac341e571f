#!/bin/sh
# Puts this folder's UART Setting into the desktop's application menu, for
# this user only. The entry points at wherever this folder is now, so after
# moving the folder, run it again.
set -e
here=$(cd "$(dirname "$0")" && pwd)
menu="${XDG_DATA_HOME:-$HOME/.local/share}/applications"
mkdir -p "$menu"
sed -e "s|^Exec=.*|Exec=\"$here/UART_Setting\"|" -e "s|^Icon=.*|Icon=$here/uart-setting.svg|" \
  "$here/uart-setting.desktop" >"$menu/uart-setting.desktop"
if command -v update-desktop-database >/dev/null; then update-desktop-database "$menu" || true; fi
echo "Added to the menu: $menu/uart-setting.desktop"
