// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Portable or installed: a copy of the program in a folder of its own keeps
// its files beside itself; a program installed where programs live (/usr/bin,
// Program Files), whose folder its user cannot write, keeps them in that
// user's own folders.
#include <QString>

// The program's folder holds a Polly.ini that can be written, or takes a new
// file. Tried for real, so that read-only mounts and Windows' access lists
// count: Polly.ini opened for writing without a change, then a file of a
// fresh name created there and removed.
bool IsPortableFolder(const QString &programDir);

// The tool's folders of the user who runs it, for an installed program:
// settings in ~/.config/uart-setting ($XDG_CONFIG_HOME when set), data
// (traffic logs, records) in ~/.local/share/uart-setting ($XDG_DATA_HOME when
// set); on Windows both in the user's local application data,
// %LOCALAPPDATA%\uart-setting.
QString UserSettingsFolder();
QString UserDataFolder();
