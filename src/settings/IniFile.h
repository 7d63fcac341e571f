#pragma once
// Profile (INI) file access in the Windows layout: "[section]" lines and
// "key=value" lines. Section and key names are case-insensitive, blanks
// around names and values are ignored on reading, lines starting with ';' or
// '#' are comments. The text is UTF-8. Every write rewrites the whole file
// at once (settings/SaveFile.h): a failed save leaves the old content whole,
// and everything the write does not change is kept as it was.
#include "settings/IniFileError.h"
#include <QString>
#include <utility>
#include <vector>

class TIniFile {
public:
  explicit TIniFile(const QString &fileName) : fileName_(fileName) {}

  // def when the file, the section or the key is missing.
  QString ReadString(const QString &section, const QString &key, const QString &def) const;

  // Replaces the key's value, or adds the key at the end of its section, or
  // adds the section at the end of the file, or creates the file. A value is
  // cut at its first CR or LF, so it can never add a line. Raises
  // EIniFileError "Unable to write to <path>" when the file cannot be saved.
  void WriteString(const QString &section, const QString &key, const QString &value);

  // Several keys of one section, in this order, in one replacement of the
  // file: when the save fails, none of them has changed.
  using Entries = std::vector<std::pair<QString, QString>>;
  void WriteStrings(const QString &section, const Entries &entries);

private:
  QString fileName_;
};
