#pragma once
// Profile (INI) file access in the Windows layout: "[section]" lines and
// "key=value" lines. Section and key names are case-insensitive, blanks
// around names and values are ignored on reading, lines starting with ';' or
// '#' are comments. The text is read as UTF-8.
//
// A write changes only the lines of the keys it writes, and only when their
// value differs: every other byte of the file (its encoding, a Windows code
// page included, comments, each line's end, the order, other sections) stays
// as it was, and a write that changes nothing leaves the file untouched. A
// line the write adds or replaces is UTF-8 and ends as the file's first line
// ends. Every write replaces the whole file at once (settings/SaveFile.h): a
// failed save leaves the old content whole.
#include "settings/IniFileError.h"
#include <QString>
#include <utility>
#include <vector>

class TIniFile {
public:
  // firstSection: the section a new (missing or empty) file begins with,
  // whichever section is written first; none when empty.
  explicit TIniFile(const QString &fileName, const QString &firstSection = QString())
      : fileName_(fileName), firstSection_(firstSection) {}

  // def when the file, the section or the key is missing.
  QString ReadString(const QString &section, const QString &key, const QString &def) const;

  // Replaces the key's value, or adds the key after the last key of its
  // section, or adds the section at the end of the file, or creates the file.
  // A value is cut at its first CR or LF, so it can never add a line. Raises
  // EIniFileError "Unable to write to <path>" when the file cannot be saved.
  void WriteString(const QString &section, const QString &key, const QString &value);

  // Several keys of one section, in this order, in one replacement of the
  // file: when the save fails, none of them has changed.
  using Entries = std::vector<std::pair<QString, QString>>;
  void WriteStrings(const QString &section, const Entries &entries);

private:
  QString fileName_;
  QString firstSection_;
};
