#include "settings/SaveFile.h"

#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <optional>
#include <system_error>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

constexpr int MostLinks = 40; // as the kernel allows in one path

fs::path PathOf(const QString &text) { return fs::path(text.toStdU16String()); }
QString TextOf(const fs::path &path) { return QString::fromStdU16String(path.u16string()); }

// Each link is followed from its own folder, to the end of the chain;
// nothing for a chain that goes round.
std::optional<QString> RealFile(const QString &path) {
  fs::path at = PathOf(path);
  for (int hop = 0; hop <= MostLinks; ++hop) {
    std::error_code error;
    if (!fs::is_symlink(at, error))
      return TextOf(at);
    const fs::path target = fs::read_symlink(at, error);
    if (error)
      return std::nullopt;
    at = target.is_absolute() ? target : at.parent_path() / target;
  }
  return std::nullopt;
}

bool Sync(QFile &file) {
#ifndef Q_OS_WIN
  return ::fsync(file.handle()) == 0; // on the disk before it counts as saved
#else
  return file.flush();
#endif
}

// Unbuffered files, so a short write (disk full, size limit) is seen at once.
bool WriteAll(QFile &file, const QByteArray &content) {
  return file.write(content) == content.size() && Sync(file);
}

bool Rename(const QString &from, const QString &to) {
  std::error_code error;
  fs::rename(PathOf(from), PathOf(to), error);
  return !error;
}

bool ReplaceThroughTemporary(QFile &temporary, const QString &fileName, const QByteArray &content) {
  if (QFile::exists(fileName))
    temporary.setPermissions(QFile::permissions(fileName)); // the new file keeps the old one's
  const bool written = WriteAll(temporary, content);
  temporary.close();
  if (written && Rename(temporary.fileName(), fileName))
    return true;
  QFile::remove(temporary.fileName());
  return false;
}

bool PutAtStart(QFile &file, const QByteArray &content) {
  return file.seek(0) && file.write(content) == content.size() && file.resize(content.size()) && Sync(file);
}

// Each step is tried even when one before failed: as much of the old
// content as the file lets through, and never more than its old length.
void PutBack(QFile &file, const QByteArray &old) {
  file.seek(0);
  file.write(old);
  file.resize(old.size());
  Sync(file);
}

bool RewriteInPlace(const QString &fileName, const QByteArray &content) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered))
    return false;
  const QByteArray old = file.readAll();
  if (file.error() != QFileDevice::NoError)
    return false;
  if (PutAtStart(file, content))
    return true;
  PutBack(file, old);
  return false;
}

} // namespace

bool IsMadeReadOnly(const QString &path) {
  constexpr QFileDevice::Permissions writeBits = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
  const QFileInfo info(path);
  return info.exists() && (info.permissions() & writeBits) == 0;
}

bool SaveWholeFile(const QString &path, const QByteArray &content) {
  const std::optional<QString> fileName = RealFile(path);
  if (!fileName)
    return false;
  // A device, a pipe or a folder at the end of the chain is never replaced,
  // nor a file its owner made read-only.
  const QFileInfo real(*fileName);
  if (real.exists() && (!real.isFile() || IsMadeReadOnly(*fileName)))
    return false;
  const QString temporary = *fileName + QStringLiteral(".tmp");
  QFile::remove(temporary); // left by a save that was cut short
  QFile file(temporary);
  if (file.open(QIODevice::NewOnly | QIODevice::Unbuffered))
    return ReplaceThroughTemporary(file, *fileName, content);
  return RewriteInPlace(*fileName, content);
}
