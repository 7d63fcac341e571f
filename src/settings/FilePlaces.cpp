// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/FilePlaces.h"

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

bool IsPortableFolder(const QString &programDir) {
  const QDir folder(programDir);
  QFile polly(folder.absoluteFilePath(QStringLiteral("Polly.ini")));
  if (QFileInfo(polly).isFile() && polly.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
    return true;
  QTemporaryFile probe(folder.absoluteFilePath(QStringLiteral("Polly.ini.probe.XXXXXX")));
  return probe.open();
}

QString UserSettingsFolder() { return ToolFolderIn(QStandardPaths::GenericConfigLocation); }

QString UserDataFolder() { return ToolFolderIn(QStandardPaths::GenericDataLocation); }
