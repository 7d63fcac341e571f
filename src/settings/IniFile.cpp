#include "settings/IniFile.h"

#include "settings/IniFileError.h"
#include "settings/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <optional>
#include <vector>

namespace {

const QByteArray Utf8Bom("\xEF\xBB\xBF");

// One line as the file holds it. Lines the write does not change go back
// byte for byte, whatever their encoding: the text is only for reading.
struct ProfileLine {
  QByteArray bytes; // without its end
  QByteArray end;   // "\r\n" or "\n"; for a last line without a line feed "\r" or empty
  QString text;     // the bytes read as UTF-8
};

struct Profile {
  QByteArray bom;
  std::vector<ProfileLine> lines;
  QByteArray eol; // the file's own line end, for the lines a write adds

  QByteArray Bytes() const {
    QByteArray out = bom;
    for (const ProfileLine &line : lines) out += line.bytes + line.end;
    return out;
  }
};

ProfileLine LineOf(QByteArray bytes, QByteArray end) {
  // A carriage return ahead of the line feed, or ending the file, ends the line.
  if (bytes.endsWith('\r')) {
    bytes.chop(1);
    end.prepend('\r');
  }
  const QString text = QString::fromUtf8(bytes);
  return {std::move(bytes), std::move(end), text};
}

Profile Load(const QString &fileName) {
  Profile profile;
#ifdef Q_OS_WIN
  profile.eol = "\r\n";
#else
  profile.eol = "\n";
#endif
  // Only a regular file is read: a device or a pipe could give no end.
  if (!QFileInfo(fileName).isFile())
    return profile;
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly))
    return profile;
  QByteArray raw = file.readAll();
  if (raw.startsWith(Utf8Bom)) {
    profile.bom = Utf8Bom;
    raw.remove(0, Utf8Bom.size());
  }
  qsizetype from = 0;
  while (from < raw.size()) {
    const qsizetype feed = raw.indexOf('\n', from);
    if (feed < 0) {
      profile.lines.push_back(LineOf(raw.mid(from), {}));
      break;
    }
    profile.lines.push_back(LineOf(raw.mid(from, feed - from), "\n"));
    from = feed + 1;
  }
  for (const ProfileLine &line : profile.lines)
    if (line.end.endsWith('\n')) {
      profile.eol = line.end;
      break;
    }
  return profile;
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

QString ValueOf(const QString &line) { return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed(); }

// [first, end) are the lines of the section after its header; first is -1
// when the section is missing.
struct SectionRange {
  int first = -1, end = -1;
};

SectionRange FindSection(const std::vector<ProfileLine> &lines, const QString &section) {
  SectionRange range;
  const int count = static_cast<int>(lines.size());
  for (int i = 0; i < count; ++i) {
    const auto name = SectionName(lines[i].text);
    if (!name)
      continue;
    if (range.first >= 0) {
      range.end = i;
      return range;
    }
    if (name->compare(section, Qt::CaseInsensitive) == 0)
      range.first = i + 1;
  }
  range.end = count;
  return range;
}

// A new line at `at`, ended as the file ends its lines; a last line without
// a line feed gets one first.
void InsertLine(Profile &profile, int at, const QString &text) {
  if (at > 0) {
    QByteArray &end = profile.lines[at - 1].end;
    if (!end.endsWith('\n'))
      end = end.isEmpty() ? profile.eol : end + '\n';
  }
  profile.lines.insert(profile.lines.begin() + at, ProfileLine{text.toUtf8(), profile.eol, text});
}

// Replaces the key's line when its value differs, or adds it at the end of
// its section, or adds the section at the end.
void SetEntry(Profile &profile, const QString &section, const QString &key, const QString &value) {
  const qsizetype lineBreak = value.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
  const QString kept = lineBreak < 0 ? value : value.left(lineBreak);
  const QString entry = key + QLatin1Char('=') + kept;
  const SectionRange range = FindSection(profile.lines, section);
  if (range.first < 0) {
    const int end = static_cast<int>(profile.lines.size());
    InsertLine(profile, end, QLatin1Char('[') + section + QLatin1Char(']'));
    InsertLine(profile, end + 1, entry);
    return;
  }
  int insertAt = range.first; // right after the header when it has no keys
  for (int i = range.first; i < range.end; ++i) {
    ProfileLine &line = profile.lines[i];
    if (IsKey(line.text, key)) {
      // A value read as it is written is left as the file holds it.
      if (ValueOf(line.text) != kept) {
        line.bytes = entry.toUtf8();
        line.text = entry;
      }
      return;
    }
    if (line.text.contains(QLatin1Char('=')) && !IsComment(line.text))
      insertAt = i + 1;
  }
  InsertLine(profile, insertAt, entry);
}

} // namespace

QString TIniFile::ReadString(const QString &section, const QString &key, const QString &def) const {
  const Profile profile = Load(fileName_);
  const SectionRange range = FindSection(profile.lines, section);
  if (range.first < 0)
    return def;
  for (int i = range.first; i < range.end; ++i)
    if (IsKey(profile.lines[i].text, key))
      return ValueOf(profile.lines[i].text);
  return def;
}

void TIniFile::WriteString(const QString &section, const QString &key, const QString &value) {
  WriteStrings(section, {{key, value}});
}

void TIniFile::WriteStrings(const QString &section, const Entries &entries) {
  Profile profile = Load(fileName_);
  const QByteArray before = profile.Bytes();
  if (before.isEmpty() && !firstSection_.isEmpty())
    InsertLine(profile, 0, QLatin1Char('[') + firstSection_ + QLatin1Char(']'));
  for (const auto &[key, value] : entries)
    SetEntry(profile, section, key, value);
  const QByteArray after = profile.Bytes();
  if (after == before && QFileInfo(fileName_).isFile())
    return; // nothing new: the file is not touched at all
  if (!SaveWholeFile(fileName_, after))
    throw EIniFileError(QStringLiteral("Unable to write to %1").arg(QDir::toNativeSeparators(fileName_)));
}
