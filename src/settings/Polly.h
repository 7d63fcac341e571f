// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings file Polly.ini: where it is, its sections and keys, reading
// and writing. Section "COM" holds the connection fields: "ID", "PORT",
// "Baudrate" and "Parity" (list indices, not rates). Section "Options" holds
// the tool's options, one key each; it is written only when an option is set.
#include "settings/FilePlaces.h"
#include "settings/IniFileError.h"
#include <QString>

// The texts read at the last ReadPolly. Model, Interval and Times are never
// filled: kept because the design names them.
struct Polly1Table {
  QString ID, PORT, Baudrate, Parity, Model, Interval, Times;
};
extern Polly1Table Polly1;

// What ReadPolly puts into the window's fields, and what WritePolly saves.
struct PollyFields {
  QString ID;     // ED_Addr and ED_AddrS
  QString PORT;   // EDPort
  int Baud = 0;   // CB_Baud and CB_BaudS; outside the list leaves no selection
  int Parity = 0; // CB_Parity and CB_ParityS
};

// The ID always comes through. The port and both indices come through
// together or not at all: when "Baudrate" or "Parity" is not an integer
// (empty included), the port is empty and both indices are 0.
PollyFields PollyFieldsFrom(const Polly1Table &table);

// Where Polly.ini is for the program in programDir; asked once, when the
// program starts. A portable copy (IsPortableFolder) keeps it beside the
// program, as ever. Otherwise it is the user's own, in userFolder: where the
// user has none yet, it starts as a copy of the program folder's Polly.ini,
// if there is one, and from then on the user's file is the one read and saved.
QString PollyPath(const QString &programDir, const QString &userFolder = UserSettingsFolder());

// The folder that holds the traffic logs (in its folder "logs") and the
// service record records.csv for the program in programDir; asked once, when
// the program starts. A portable copy (IsPortableFolder) keeps them beside
// the program and its Polly.ini; an installed one in userFolder.
QString RecordsFolder(const QString &programDir, const QString &userFolder = UserDataFolder());

// The four texts of [COM] as the file at path holds them; a missing file,
// section or key gives an empty text.
Polly1Table ReadPollyCom(const QString &path);

// Writes the four keys of [COM] in one replacement of the file: when the save
// fails none of them has changed. Everything else in the file is kept byte
// for byte (TIniFile); a new file begins with [COM], whatever is saved first.
// Raises EIniFileError "Unable to write to <path>".
void WritePollyCom(const QString &path, const PollyFields &fields);

// The keys of [Options].
inline const QString LanguageOption = QStringLiteral("Language"); // the window's language, by its code ("ko", "en", ...)
inline const QString TrafficLogOption = QStringLiteral("TrafficLog"); // on unless OptionIsOff

// The option key of [Options]; def when it is not set.
QString ReadPollyOption(const QString &path, const QString &key, const QString &def = QString());

// Sets the one option key; everything else in the file is kept. Raises
// EIniFileError as WritePollyCom.
void WritePollyOption(const QString &path, const QString &key, const QString &value);

// An on/off option's value turns it off: "0", "off", "false" or "no", in any
// case, blanks around ignored. Anything else, empty included, leaves it on.
bool OptionIsOff(const QString &value);
