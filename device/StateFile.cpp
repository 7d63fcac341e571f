/*
 * Keeps four integer settings as key=value lines; a file counts only when the four keys are
 * present and Valid accepts their values.
 */
#include "device/StateFile.h"

#include <fstream>
#include <map>

namespace simdev {

std::optional<DeviceState> LoadState(const std::string &path) {
  std::ifstream in(path);
  if (!in)
    return std::nullopt;
  std::map<std::string, int> values;
  std::string line;
  while (std::getline(in, line)) {
    const auto eq = line.find('=');
    if (eq == std::string::npos)
      continue;
    try {
      // Text that is no number, or one too large for int, throws and voids the file; a repeated
      // key keeps its last value.
      values[line.substr(0, eq)] = std::stoi(line.substr(eq + 1));
    } catch (const std::exception &) {
      return std::nullopt;
    }
  }
  for (const char *key : {"id", "baud", "parity", "model"})
    if (!values.count(key))
      return std::nullopt;
  const DeviceState state{values["id"], values["baud"], values["parity"], values["model"]};
  return Valid(state) ? std::optional<DeviceState>(state) : std::nullopt;
}

bool SaveState(const std::string &path, const DeviceState &state) {
  std::ofstream out(path, std::ios::trunc);
  out << "id=" << state.id << "\nbaud=" << state.baud << "\nparity=" << state.parity << "\nmodel=" << state.model
      << "\n";
  // Flushed before the check, so that errors in writing the buffered text show in the result.
  return static_cast<bool>(out.flush());
}

} // namespace simdev
