#pragma once
// Busy-loop child processes that keep the machine's cores loaded for a
// part of the soak, so that a loaded machine is shown not to cut replies.
#include <sys/types.h>
#include <vector>

namespace soak {

class BusyLoad {
public:
  // Starts `processes` children that spin until this object ends them, and
  // for at most maxSeconds in any case (also when the soak itself dies).
  BusyLoad(int processes, unsigned maxSeconds);
  ~BusyLoad();
  BusyLoad(const BusyLoad &) = delete;
  BusyLoad &operator=(const BusyLoad &) = delete;

private:
  std::vector<pid_t> children_;
};

} // namespace soak
