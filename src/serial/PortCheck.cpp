#include "serial/PortCheck.h"
#include "serial/PortHolders.h"

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace {

// Whether the kernel's list of terminal drivers (<proc>/tty/drivers: name,
// node, major, minor range, type) calls this device a serial line or a
// pseudo-terminal's slave end; true when the list cannot be read, so that
// the open decides.
bool IsSerialLine(const QString &procRoot, dev_t device) {
  QFile drivers(procRoot + QStringLiteral("/tty/drivers"));
  if (!drivers.open(QIODevice::ReadOnly))
    return true;
  const unsigned int deviceMajor = major(device), deviceMinor = minor(device);
  const QList<QByteArray> lines = drivers.readAll().split('\n');
  for (const QByteArray &line : lines) {
    const QList<QByteArray> fields = line.simplified().split(' ');
    if (fields.size() < 5 || fields[2].toUInt() != deviceMajor)
      continue;
    const QList<QByteArray> range = fields[3].split('-');
    const unsigned int low = range.first().toUInt(), high = range.last().toUInt();
    if (deviceMinor >= low && deviceMinor <= high)
      return fields[4] == "serial" || fields[4] == "pty:slave";
  }
  return false; // no terminal driver has it: /dev/null, a disk, …
}

bool InSession(gid_t group) {
  if (::getegid() == group)
    return true;
  std::vector<gid_t> groups(static_cast<size_t>(std::max(::getgroups(0, nullptr), 0)));
  const int count = ::getgroups(static_cast<int>(groups.size()), groups.data());
  return std::find(groups.begin(), groups.begin() + std::max(count, 0), group) != groups.begin() + std::max(count, 0);
}

// The user's membership as the group database has it, which a new login
// brings into the session.
bool MemberInDatabase(const group &entry) {
  const passwd *user = ::getpwuid(::geteuid());
  if (!user)
    return false;
  if (user->pw_gid == entry.gr_gid)
    return true;
  for (char **member = entry.gr_mem; member && *member; ++member)
    if (std::strcmp(*member, user->pw_name) == 0)
      return true;
  return false;
}

PortCheck NotPermitted(const struct stat &st) {
  PortCheck check;
  check.state = PortState::NotPermitted;
  // The fix is the owning group only where that group may read and write
  // and this session is not yet in it.
  const group *owner = ::getgrgid(st.st_gid);
  if (owner && st.st_gid != 0 && (st.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP) && !InSession(st.st_gid)) {
    check.group = QString::fromLocal8Bit(owner->gr_name);
    check.memberAfterLogin = MemberInDatabase(*owner);
  }
  return check;
}

PortCheck WithState(PortState state) {
  PortCheck check;
  check.state = state;
  return check;
}

} // namespace

PortCheck CheckPort(const QString &devicePath, const QString &procRoot) {
  const QByteArray path = QFile::encodeName(devicePath);
  struct stat st {};
  if (devicePath.isEmpty())
    return WithState(PortState::Missing);
  if (::stat(path.constData(), &st) != 0)
    return WithState(errno == EACCES ? PortState::NotPermitted : PortState::Missing);
  if (!S_ISCHR(st.st_mode) || !IsSerialLine(procRoot, st.st_rdev))
    return WithState(PortState::NotSerial);
  if (::faccessat(AT_FDCWD, path.constData(), R_OK | W_OK, AT_EACCESS) != 0 && (errno == EACCES || errno == EPERM))
    return NotPermitted(st);
  PortCheck check;
  check.holders = PortHolders(devicePath, Whose::Others, procRoot);
  if (!check.holders.empty())
    check.state = PortState::Held;
  return check;
}

PortCheck CheckRefusedOpen(const QString &devicePath, const QString &procRoot) {
  PortCheck check = CheckPort(devicePath, procRoot);
  if (check.state != PortState::Free)
    return check;
  check.holders = PortHolders(devicePath, Whose::Anyone, procRoot);
  check.state = check.holders.empty() ? PortState::Busy : PortState::Held;
  return check;
}
