#pragma once
// The ordinary user `nobody`, for what only an ordinary user meets: ports it
// may not use, other users' processes it cannot inspect, exclusive opens
// that refuse it. The tests run as root, so a child process becomes nobody.
#include <grp.h>
#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>

struct NobodyIds {
  uid_t uid = 65534;
  gid_t gid = 65534;
};

// Looked up before a fork: the child may call only what is safe there.
inline NobodyIds Nobody() {
  NobodyIds ids;
  if (const passwd *entry = ::getpwnam("nobody")) {
    ids.uid = entry->pw_uid;
    ids.gid = entry->pw_gid;
  }
  return ids;
}

// In a child after fork: drops every group and root; false when refused.
inline bool BecomeNobody(const NobodyIds &ids) {
  return ::setgroups(0, nullptr) == 0 && ::setgid(ids.gid) == 0 && ::setuid(ids.uid) == 0;
}

inline bool RunningAsRoot() { return ::geteuid() == 0; }
