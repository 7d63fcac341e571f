// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Portable or installed: a copy of the program in a folder of its own keeps
// its files beside itself; a program installed where programs live (/usr/bin,
// Program Files), whose folder its user cannot write, keeps them in that
// user's own folders.
#include <QString>

// The program's folder holds a Polly.ini that can be written, or holds none
// (no regular file of that name) and takes a new file. A Polly.ini that can
// be written is one that IsWritableFile says so of; a folder that takes a
// new file is tried for real (a file of a fresh name created there and
// removed), so that read-only mounts and Windows' access lists count. A
// read-only Polly.ini in a folder that could take a new one does not make
// it portable: it would be replaced at the first save.
bool IsPortableFolder(const QString &programDir);

// A regular file its user may write: not made read-only (IsMadeReadOnly: a
// file whose permission bits grant writing to nobody counts as read-only
// whoever runs the program, root included, though root could write it), and
// it opens for writing without a change (not another user's file, nor on a
// read-only mount, nor barred by Windows' access lists).
bool IsWritableFile(const QString &path);

// The tool's folders of the user who runs it, for an installed program:
// settings in ~/.config/uart-setting ($XDG_CONFIG_HOME when set), data
// (traffic logs, records) in ~/.local/share/uart-setting ($XDG_DATA_HOME when
// set); on Windows both in the user's local application data,
// %LOCALAPPDATA%\uart-setting.
QString UserSettingsFolder();
QString UserDataFolder();
