#pragma once
// The ordinary user `nobody`, for what only an ordinary user meets: ports it
// may not use, other users' processes it cannot inspect, exclusive opens
// that refuse it. The tests run as root, so a child process becomes nobody.
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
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

// Runs `what` in a child process as nobody (in the group `gid` when given
// instead of nobody's own) and gives back what it returned; "<refused>" when
// the child could not become nobody. The child only examines files, so
// forking a process with threads is safe enough here.
inline std::string AsNobody(const std::function<std::string()> &what, int gid = -1) {
  NobodyIds ids = Nobody();
  if (gid >= 0)
    ids.gid = static_cast<gid_t>(gid);
  int pipe[2];
  if (::pipe(pipe) != 0)
    return "<no pipe>";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe[0]);
    const std::string answer = BecomeNobody(ids) ? what() : std::string("<refused>");
    [[maybe_unused]] ssize_t n = ::write(pipe[1], answer.data(), answer.size());
    ::_exit(0);
  }
  ::close(pipe[1]);
  std::string answer;
  char buffer[512];
  for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
    answer.append(buffer, static_cast<size_t>(n));
  ::close(pipe[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return answer;
}
