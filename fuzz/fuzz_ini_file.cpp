// TIniFile: after any file content, writing the four keys of section COM
// reads them back as written and leaves every other section and key as the
// reader saw it before; writing them again changes no byte.
#include "FuzzInput.h"
#include "settings/IniFile.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

const QString Section = QStringLiteral("COM");
const QStringList Keys = {QStringLiteral("ID"), QStringLiteral("PORT"), QStringLiteral("Baudrate"),
                          QStringLiteral("Parity")};
// No value read from a file can hold a line feed, so this marks "missing".
const QString Absent = QStringLiteral("\n(absent)");

// Every (section, key) the file appears to name, found by a rough parse of
// its own; the reader is then asked about each.
std::vector<std::pair<QString, QString>> NamedKeys(const QByteArray &content) {
  std::vector<std::pair<QString, QString>> named;
  QString section;
  bool inSection = false;
  for (QString line : QString::fromUtf8(content).split(QLatin1Char('\n'))) {
    line = line.trimmed();
    const qsizetype close = line.indexOf(QLatin1Char(']'));
    if (line.startsWith(QLatin1Char('[')) && close > 0) {
      section = line.mid(1, close - 1).trimmed();
      inSection = true;
    } else if (inSection && line.contains(QLatin1Char('='))) {
      named.emplace_back(section, line.left(line.indexOf(QLatin1Char('='))).trimmed());
    }
  }
  return named;
}

bool IsWrittenKey(const QString &section, const QString &key) {
  return section.compare(Section, Qt::CaseInsensitive) == 0 && Keys.contains(key, Qt::CaseInsensitive);
}

// What a written value reads back as: cut at its first line break, and
// without the blanks around it that the reader ignores.
QString ReadBack(const QString &value) {
  const qsizetype lf = value.indexOf(QLatin1Char('\n')), cr = value.indexOf(QLatin1Char('\r'));
  qsizetype cut = lf < 0 ? cr : (cr < 0 ? lf : std::min(lf, cr));
  return (cut < 0 ? value : value.left(cut)).trimmed();
}

// Every write replaces the file through a synced temporary; in memory
// (where there is a tmpfs) that costs no disk flush.
QString FolderTemplate() {
  const QString shm = QStringLiteral("/dev/shm");
  return (QFileInfo(shm).isWritable() ? shm : QDir::tempPath()) + QStringLiteral("/uart-fuzz-XXXXXX");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static QTemporaryDir folder(FolderTemplate());
  const QString path = folder.filePath(QStringLiteral("Polly.ini"));

  // Four length bytes (0..31), the four values, then the file's content.
  if (size < 4) return 0;
  QStringList values;
  size_t at = 4;
  for (int k = 0; k < 4; ++k) {
    const size_t length = std::min<size_t>(data[k] & 0x1F, size - at);
    values << Latin1Text(data + at, length);
    at += length;
  }
  const QByteArray content(reinterpret_cast<const char *>(data + at), static_cast<qsizetype>(size - at));
  {
    QFile file(path);
    Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size());
  }

  TIniFile ini(path);
  std::vector<std::pair<QString, QString>> others;
  QStringList before;
  for (const auto &[section, key] : NamedKeys(content)) {
    if (IsWrittenKey(section, key)) continue;
    others.emplace_back(section, key);
    before << ini.ReadString(section, key, Absent);
  }

  // As the window saves: the four keys in one write.
  TIniFile::Entries entries;
  for (int k = 0; k < 4; ++k) entries.emplace_back(Keys[k], values[k]);
  ini.WriteStrings(Section, entries);

  for (int k = 0; k < 4; ++k) Require(ini.ReadString(Section, Keys[k], Absent) == ReadBack(values[k]));
  for (size_t i = 0; i < others.size(); ++i)
    Require(ini.ReadString(others[i].first, others[i].second, Absent) == before[static_cast<qsizetype>(i)]);

  const auto saved = [&path] {
    QFile file(path);
    Require(file.open(QIODevice::ReadOnly));
    return file.readAll();
  };
  const QByteArray once = saved();
  ini.WriteStrings(Section, entries);
  Require(saved() == once);
  return 0;
}
