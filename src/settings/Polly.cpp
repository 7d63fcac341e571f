// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/Polly.h"

#include "protocol/Errors.h"
#include "protocol/IntConvert.h"
#include "settings/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

const QString ComSection = QStringLiteral("COM");
const QString OptionsSection = QStringLiteral("Options");
const QString IdKey = QStringLiteral("ID");
const QString PortKey = QStringLiteral("PORT");
const QString BaudKey = QStringLiteral("Baudrate");
const QString ParityKey = QStringLiteral("Parity");
const QString PollyName = QStringLiteral("Polly.ini");

// The user's own Polly.ini begins as the program folder's, which the user
// can read but not save; a failed copy leaves the user's empty, as new.
void StartFrom(const QString &programs, const QString &own) {
  // Anything already at own stops the copy, so settings the user has saved are never replaced by
  // the program folder's.
  if (QFileInfo::exists(own) || !QFileInfo(programs).isFile())
    return;
  // QFile::copy carries the source's permissions over. A copy of a read-only Polly.ini would be
  // refused by SaveWholeFile at the first save, so the owner is given write access here.
  if (QFile::copy(programs, own))
    QFile::setPermissions(own, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

} // namespace

Polly1Table Polly1;

PollyFields PollyFieldsFrom(const Polly1Table &table) {
  PollyFields fields;
  fields.ID = table.ID;
  // StrToInt throws on the first text that is no integer, when earlier fields are already set, so
  // the handler resets all three. With PORT "COM3", Baudrate "4" and an empty Parity, Baud is
  // already 4 when Parity throws; the result is an empty port, 0 and 0, with the ID kept.
  try {
    fields.PORT = table.PORT;
    fields.Baud = StrToInt(table.Baudrate);
    fields.Parity = StrToInt(table.Parity);
  } catch (const EConvertError &) {
    fields.PORT.clear();
    fields.Baud = 0;
    fields.Parity = 0;
  }
  return fields;
}

QString PollyPath(const QString &programDir, const QString &userFolder) {
  const QString beside = QDir(programDir).absoluteFilePath(PollyName);
  if (IsPortableFolder(programDir))
    return beside;
  // The folder is made now, so that the first save has where to go.
  QDir().mkpath(userFolder);
  const QString own = QDir(userFolder).absoluteFilePath(PollyName);
  // Must follow mkpath: QFile::copy does not create missing folders.
  StartFrom(beside, own);
  return own;
}

// Makes the same portable test as PollyPath but creates no folder.
QString RecordsFolder(const QString &programDir, const QString &userFolder) {
  return IsPortableFolder(programDir) ? QDir(programDir).absolutePath() : QDir(userFolder).absolutePath();
}

Polly1Table ReadPollyCom(const QString &path) {
  // Each ReadString loads the file anew, so nothing is cached between the four calls.
  const TIniFile IniFile(path);
  Polly1Table table;
  table.ID = IniFile.ReadString(ComSection, IdKey, QString());
  table.PORT = IniFile.ReadString(ComSection, PortKey, QString());
  table.Baudrate = IniFile.ReadString(ComSection, BaudKey, QString());
  table.Parity = IniFile.ReadString(ComSection, ParityKey, QString());
  return table;
}

void WritePollyCom(const QString &path, const PollyFields &fields) {
  TIniFile IniFile(path, ComSection);
  IniFile.WriteStrings(ComSection, {{IdKey, fields.ID},
                                    {PortKey, fields.PORT},
                                    {BaudKey, QString::number(fields.Baud)},
                                    {ParityKey, QString::number(fields.Parity)}});
}

// A key present with nothing after its equals sign gives an empty text, not def.
QString ReadPollyOption(const QString &path, const QString &key, const QString &def) {
  return TIniFile(path).ReadString(OptionsSection, key, def);
}

void WritePollyOption(const QString &path, const QString &key, const QString &value) {
  // Setting TrafficLog to 0 in a missing file gives the lines [COM], [Options] and TrafficLog=0,
  // so a later WritePollyCom finds its section already at the top.
  TIniFile(path, ComSection).WriteString(OptionsSection, key, value);
}

bool OptionIsOff(const QString &value) {
  static const QStringList offWords{QStringLiteral("0"), QStringLiteral("off"), QStringLiteral("false"),
                                    QStringLiteral("no")};
  // The whole trimmed word must match: " Off " turns the option off, "00" leaves it on.
  return offWords.contains(value.trimmed(), Qt::CaseInsensitive);
}
