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

Directory OpenDirectory(const std::string &path) { return {::opendir(path.c_str()), &::closedir}; }

// A process id: a name of digits only.
bool IsProcessEntry(const char *name, pid_t *pid) {
  char *end = nullptr;
  const long value = std::strtol(name, &end, 10);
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

} // namespace

bool HeldByAnotherProcess(const QString &devicePath) {
  struct stat target {};
  if (::stat(QFile::encodeName(devicePath).constData(), &target) != 0 || !S_ISCHR(target.st_mode))
    return false;
  const Directory proc = OpenDirectory("/proc");
  if (!proc)
    return false;
  const pid_t self = ::getpid();
  while (const dirent *entry = ::readdir(proc.get())) {
    pid_t pid = 0;
    if (IsProcessEntry(entry->d_name, &pid) && pid != self &&
        HoldsDevice("/proc/" + std::string(entry->d_name) + "/fd", target.st_rdev))
      return true;
  }
  return false;
}

