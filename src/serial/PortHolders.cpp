/*
 * Finds the processes that have a device open by walking the process folders. PortHolders takes
 * the device number behind the path, tests the fd folder of each numeric entry with HoldsDevice,
 * and labels a match through ProgramName. Comparing device numbers instead of paths also finds a
 * holder that opened the device under another name.
 */
#include "serial/PortHolders.h"

#include <QFile>

#include <cstdlib>
#include <dirent.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Directory = std::unique_ptr<DIR, int (*)(DIR *)>;

// The unique_ptr closes the folder on every return path and skips closedir when opendir gave null.
Directory OpenDirectory(const std::string &path) { return {::opendir(path.c_str()), &::closedir}; }

// A process id: a name of digits only.
bool IsProcessEntry(const char *name, pid_t *pid) {
  char *end = nullptr;
  const long value = std::strtol(name, &end, 10);
  // "self" leaves end at name and "12ab" stops at the a, so both are refused.
  if (end == name || *end != '\0' || value <= 0)
    return false;
  *pid = static_cast<pid_t>(value);
  return true;
}

bool HoldsDevice(const std::string &fdFolder, dev_t device) {
  const Directory fds = OpenDirectory(fdFolder);
  if (!fds)
    return false; // another user's process, or one that has just ended
  while (const dirent *entry = ::readdir(fds.get())) {
    if (entry->d_name[0] == '.')
      continue;
    struct stat st {};
    // stat follows the link to the open file itself.
    if (::stat((fdFolder + '/' + entry->d_name).c_str(), &st) == 0 && S_ISCHR(st.st_mode) && st.st_rdev == device)
      return true;
  }
  return false;
}

QString ProgramName(const std::string &processFolder, pid_t pid) {
  QFile comm(QFile::decodeName((processFolder + "/comm").c_str()));
  QString name;
  if (comm.open(QIODevice::ReadOnly))
    name = QString::fromLocal8Bit(comm.readAll()).trimmed();
  // A process can end before its comm is read; process 4321 is then shown as "PID 4321".
  return name.isEmpty() ? QStringLiteral("PID %1").arg(pid) : name;
}

} // namespace

std::vector<PortHolder> PortHolders(const QString &devicePath, Whose whose, const QString &procRoot) {
  std::vector<PortHolder> holders;
  struct stat target {};
  if (::stat(QFile::encodeName(devicePath).constData(), &target) != 0 || !S_ISCHR(target.st_mode))
    return holders;
  const std::string root = QFile::encodeName(procRoot).toStdString();
  const Directory proc = OpenDirectory(root);
  if (!proc)
    return holders;
  const pid_t self = ::getpid();
  while (const dirent *entry = ::readdir(proc.get())) {
    pid_t pid = 0;
    // The order matters: pid is set only when IsProcessEntry returns true.
    if (!IsProcessEntry(entry->d_name, &pid) || (pid == self && whose == Whose::Others))
      continue;
    const std::string folder = root + '/' + entry->d_name;
    // HoldsDevice stops at its first match, so a process with several descriptors on the device is
    // listed once.
    if (HoldsDevice(folder + "/fd", target.st_rdev))
      holders.push_back({ProgramName(folder, pid), pid});
  }
  return holders;
}
