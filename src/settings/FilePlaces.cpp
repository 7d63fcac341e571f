// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/FilePlaces.h"
#include "settings/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

// One name for the window and the console program, whose application names differ.
const QString ToolFolder = QStringLiteral("uart-setting");

QString ToolFolderIn(QStandardPaths::StandardLocation location) {
  return QDir(QStandardPaths::writableLocation(location)).absoluteFilePath(ToolFolder);
}

} // namespace

bool IsWritableFile(const QString &path) {
  if (!QFileInfo(path).isFile() || IsMadeReadOnly(path))
    return false;
  // ReadWrite with ExistingOnly opens the file without truncating it, and fails rather than
  // creating one if the file has gone since the check above. Asking therefore never alters the
  // settings.
  QFile file(path);
  return file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly);
}

bool IsPortableFolder(const QString &programDir) {
  const QDir folder(programDir);
  const QString polly = folder.absoluteFilePath(QStringLiteral("Polly.ini"));
  if (QFileInfo(polly).isFile())
    return IsWritableFile(polly);
  // Reached also when Polly.ini is a folder, since only a regular file counts above. Qt fills the
  // XXXXXX with a fresh name, so no existing file is opened, and the probe's destructor removes
  // the file on return.
  QTemporaryFile probe(folder.absoluteFilePath(QStringLiteral("Polly.ini.probe.XXXXXX")));
  return probe.open();
}

QString UserSettingsFolder() { return ToolFolderIn(QStandardPaths::GenericConfigLocation); }

QString UserDataFolder() { return ToolFolderIn(QStandardPaths::GenericDataLocation); }
