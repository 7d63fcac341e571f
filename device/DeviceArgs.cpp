#include "device/DeviceArgs.h"

#include <functional>
#include <map>

namespace simdev {

const char *const DeviceUsage =
    "usage: device-simulator [--link PATH] [--id 1..247] [--baud 0..2] [--parity 0..2]\n"
    "         [--model 0..2] [--state FILE] [--turnaround-ms N] [--burst-ms N]\n"
    "         [--garbage HEX] [--bad-crc] [--wrong-id N] [--exception CODE]\n"
    "         [--delay-ms N] [--gap-ms N --gap-at OFFSET] [--no-reply] [--echo]\n"
    "baud 0=9600 1=19200 2=38400; parity 0=none 1=even 2=odd;\n"
    "model 0=Torvane A1 1=Torvane B2 2=Torvane C3\n"
    "--echo: every frame received is sent straight back before any reply,\n"
    "        as a half-duplex RS-485 adapter without echo suppression does\n";

namespace {

bool ToInt(const std::string &text, int low, int high, int *out) {
  try {
    size_t used = 0;
    const int value = std::stoi(text, &used, 0);
    if (used != text.size() || value < low || value > high)
      return false;
    *out = value;
    return true;
  } catch (const std::exception &) {
    return false;
  }
}

bool ToBytes(const std::string &hex, Bytes *out) {
  if (hex.empty() || hex.size() % 2 != 0)
    return false;
  for (size_t i = 0; i < hex.size(); i += 2) {
    int value = 0;
    if (!ToInt("0x" + hex.substr(i, 2), 0, 255, &value))
      return false;
    out->push_back(static_cast<uint8_t>(value));
  }
  return true;
}

} // namespace

std::optional<DeviceArgs> ParseDeviceArgs(const std::vector<std::string> &args, std::string *error) {
  DeviceArgs result;
  result.options.logToStderr = true;
  DeviceFaults &faults = result.options.faults;
  const auto number = [](std::optional<int> &target, int low, int high) {
    return [&target, low, high](const std::string &v) {
      int n = 0;
      const bool ok = ToInt(v, low, high, &n);
      if (ok)
        target = n;
      return ok;
    };
  };
  const auto plain = [](int &target, int low, int high) {
    return [&target, low, high](const std::string &v) { return ToInt(v, low, high, &target); };
  };
  int gapAt = 0;
  const std::map<std::string, std::function<bool(const std::string &)>> valued = {
      {"--link", [&](const std::string &v) { result.linkPath = v; return !v.empty(); }},
      {"--state", [&](const std::string &v) { result.options.stateFile = v; return !v.empty(); }},
      {"--id", number(result.id, 1, 247)},
      {"--baud", number(result.baud, 0, 2)},
      {"--parity", number(result.parity, 0, 2)},
      {"--model", number(result.model, 0, 2)},
      {"--turnaround-ms", plain(result.options.turnaroundMs, 0, 10000)},
      {"--burst-ms", plain(result.options.burstMs, 0, 1000)},
      {"--garbage", [&](const std::string &v) { return ToBytes(v, &faults.leadingGarbage); }},
      {"--wrong-id", number(faults.wrongId, 0, 255)},
      {"--exception", number(faults.exceptionCode, 0, 255)},
      {"--delay-ms", plain(faults.delayMs, 0, 60000)},
      {"--gap-ms", plain(faults.gapMs, 0, 60000)},
      {"--gap-at", plain(gapAt, 0, 1000)},
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string &name = args[i];
    if (name == "--bad-crc") {
      faults.badCrc = true;
    } else if (name == "--no-reply") {
      faults.noReply = true;
    } else if (name == "--echo") {
      faults.echo = true;
    } else if (const auto option = valued.find(name); option != valued.end()) {
      if (i + 1 >= args.size() || !option->second(args[i + 1])) {
        *error = "bad or missing value for " + name;
        return std::nullopt;
      }
      ++i;
    } else {
      *error = "unknown option " + name;
      return std::nullopt;
    }
  }
  faults.gapAt = static_cast<size_t>(gapAt);
  return result;
}

DeviceState StartState(const DeviceArgs &args, const std::optional<DeviceState> &fromFile) {
  DeviceState state = fromFile.value_or(args.options.state);
  state.id = args.id.value_or(state.id);
  state.baud = args.baud.value_or(state.baud);
  state.parity = args.parity.value_or(state.parity);
  state.model = args.model.value_or(state.model);
  return state;
}

} // namespace simdev
