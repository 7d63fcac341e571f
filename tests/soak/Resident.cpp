/*
 * Picks one figure out of the kernel's per-process status text.
 */
#include "Resident.h"

#include <fstream>
#include <sstream>
#include <string>

namespace soak {

long ResidentKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) {
      long kb = 0;
      // Extraction skips the padding after the label and stops before the unit.
      std::istringstream(line.substr(6)) >> kb;
      return kb;
    }
  }
  return 0;
}

} // namespace soak
