#include "settings/IniFile.h"

#include "settings/IniFileError.h"
#include "settings/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <optional>

namespace {

const QByteArray Utf8Bom("\xEF\xBB\xBF");

struct ProfileText {
  QStringList lines;       // without their line ends
  QString eol = QStringLiteral("\n");
  bool bom = false;
};

ProfileText Load(const QString &fileName) {
  ProfileText text;
#ifdef Q_OS_WIN
  text.eol = QStringLiteral("\r\n");
#endif
  // Only a regular file is read: a device or a pipe could give no end.
  if (!QFileInfo(fileName).isFile())
    return text;
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly))
    return text;
  QByteArray raw = file.readAll();
  text.bom = raw.startsWith(Utf8Bom);
  if (text.bom)
    raw.remove(0, Utf8Bom.size());
  const QString all = QString::fromUtf8(raw);
  if (all.contains(QLatin1String("\r\n")))
    text.eol = QStringLiteral("\r\n");
  else if (all.contains(QLatin1Char('\n')))
    text.eol = QStringLiteral("\n");
  if (all.isEmpty())
    return text;
  text.lines = all.split(QLatin1Char('\n'));
  if (text.lines.last().isEmpty())
    text.lines.removeLast(); // the final line end
  for (QString &line : text.lines)
    if (line.endsWith(QLatin1Char('\r')))
      line.chop(1);
  return text;
}

bool IsComment(const QString &line) {
  const QString t = line.trimmed();
  return t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#'));
}

std::optional<QString> SectionName(const QString &line) {
  const QString t = line.trimmed();
  const int close = t.indexOf(QLatin1Char(']'));
  if (!t.startsWith(QLatin1Char('[')) || close < 0)
    return std::nullopt;
  return t.mid(1, close - 1).trimmed();
}

bool IsKey(const QString &line, const QString &key) {
  const int eq = line.indexOf(QLatin1Char('='));
  return eq >= 0 && !IsComment(line) &&
         line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0;
}

// [first, end) are the lines of the section after its header; first is -1
// when the section is missing.
struct SectionRange {
  int first = -1, end = -1;
};

SectionRange FindSection(const QStringList &lines, const QString &section) {
  SectionRange range;
  for (int i = 0; i < lines.size(); ++i) {
    const auto name = SectionName(lines[i]);
    if (!name)
      continue;
    if (range.first >= 0) {
      range.end = i;
      return range;
    }
    if (name->compare(section, Qt::CaseInsensitive) == 0)
      range.first = i + 1;
  }
  range.end = lines.size();
  return range;
}

// Replaces the key's line, or adds it at the end of its section, or adds the
// section at the end.
void SetEntry(QStringList &lines, const QString &section, const QString &key, const QString &value) {
  const qsizetype lineBreak = value.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
  const QString entry = key + QLatin1Char('=') + (lineBreak < 0 ? value : value.left(lineBreak));
  const SectionRange range = FindSection(lines, section);
  if (range.first < 0) {
    lines << QLatin1Char('[') + section + QLatin1Char(']') << entry;
    return;
  }
  int insertAt = range.first; // right after the header when it has no keys
  for (int i = range.first; i < range.end; ++i) {
    if (IsKey(lines[i], key)) {
      lines[i] = entry;
      return;
    }
    if (lines[i].contains(QLatin1Char('=')) && !IsComment(lines[i]))
      insertAt = i + 1;
  }
  lines.insert(insertAt, entry);
}

} // namespace

QString TIniFile::ReadString(const QString &section, const QString &key, const QString &def) const {
  const ProfileText text = Load(fileName_);
  const SectionRange range = FindSection(text.lines, section);
  if (range.first < 0)
    return def;
  for (int i = range.first; i < range.end; ++i) {
    const QString &line = text.lines[i];
    if (IsKey(line, key))
      return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
  }
  return def;
}

void TIniFile::WriteString(const QString &section, const QString &key, const QString &value) {
  WriteStrings(section, {{key, value}});
}

void TIniFile::WriteStrings(const QString &section, const Entries &entries) {
  ProfileText text = Load(fileName_);
  for (const auto &[key, value] : entries)
    SetEntry(text.lines, section, key, value);
  QByteArray out = text.bom ? Utf8Bom : QByteArray();
  out += (text.lines.join(text.eol) + text.eol).toUtf8();
  if (!SaveWholeFile(fileName_, out))
    throw EIniFileError(QStringLiteral("Unable to write to %1").arg(QDir::toNativeSeparators(fileName_)));
}
