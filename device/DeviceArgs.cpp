/*
 * Turns the command line into a DeviceArgs, and that into the state or the line the simulator
 * starts with. ParseDeviceArgs looks up each option that takes a value in a map of small parsers,
 * which check it and write it into the result; the first bad argument ends the parse with a reason
 * in *error. Settings not given stay empty, so StartState can lay the given ones over a state
 * file's, and LineFor can build a single device from them when there was no --device. The baud and
 * confirmation names in the usage text come from the tables the parsers go by.
 */
#include "device/DeviceArgs.h"

#include "device/HexBytes.h"

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>

namespace simdev {

namespace {

// "0..2" and "0=9600 1=19200 2=38400": the baud table as the usage shows it.
std::string BaudRange() { return "0.." + std::to_string(BaudCount - 1); }
std::string BaudNames() {
  std::string names;
  for (int i = 0; i < BaudCount; ++i)
    names += (i ? " " : "") + std::to_string(i) + '=' + std::to_string(BaudRates[i]);
  return names;
}

// How a device confirms a setting, as --device names it.
constexpr std::pair<const char *, Confirmation> Confirmations[] = {
    {"standard", Confirmation::Standard},
    {"request", Confirmation::WholeRequest},
    {"changed", Confirmation::ChangedRequest},
};

std::string ConfirmationNames() {
  std::string names;
  for (const auto &[name, confirmation] : Confirmations)
    names += (names.empty() ? "" : "|") + std::string(name);
  return names;
}

} // namespace

// Searches the same table as ToConfirmation, so each undoes the other; a value that is not in the
// table gives an empty string.
std::string ConfirmationName(Confirmation confirmation) {
  for (const auto &[name, way] : Confirmations)
    if (way == confirmation) return name;
  return {};
}

std::string DeviceUsage() {
  return
    "usage: device-simulator [--link PATH] [--id 1..247] [--baud " + BaudRange() + "] [--parity 0..2]\n"
    "         [--model 0..2] [--state FILE] [--turnaround-ms N] [--burst-ms N]\n"
    "         [--garbage HEX] [--bad-crc] [--wrong-id N] [--exception CODE]\n"
    "         [--delay-ms N] [--gap-ms N --gap-at OFFSET] [--no-reply] [--echo]\n"
    "         [--device id=N,baud=N,parity=N,model=N,turnaround=MS,jitter=MS,\n"
    "           join=MS,leave=MS,ignore=N,confirm=" + ConfirmationNames() + "]...\n"
    "         [--stray HEX] [--corrupt-echo POS] [--usb-ms N] [--noise N] [--seed N]\n"
    "baud " + BaudNames() + "; parity 0=none 1=even 2=odd;\n"
    "model 0=Torvane A1 1=Torvane B2 2=Torvane C3\n"
    "--echo: every frame received is sent straight back before any reply,\n"
    "        as a half-duplex RS-485 adapter without echo suppression does\n"
    "A line option (--device, --stray, --corrupt-echo, --usb-ms, --noise,\n"
    "--seed) runs a 2-wire RS-485 line: every frame takes its wire time,\n"
    "talking over a reply garbles both, a device busy answering hears nothing,\n"
    "a reply at a rate not the host's arrives as noise. --device adds a device\n"
    "(repeatable; without it the one device of --id, --baud, ... and\n"
    "--turnaround-ms; join, leave: it is plugged in, out that many ms after\n"
    "the start; ignore: every Nth request it answers goes unanswered; confirm:\n"
    "a setting is confirmed the standard way, with the whole request, or with\n"
    "it changed); --stray: 1-3 bytes at each switch to sending; --corrupt-echo:\n"
    "that byte of each echoed transmission comes back changed; --usb-ms:\n"
    "received bytes reach the host in batches, as a USB adapter's latency\n"
    "timer (16 ms on FTDI) delivers them; --noise: N bytes of interference,\n"
    "shaped as replies' heads, after each frame; --seed: jitter and noise. On\n"
    "a line --state and --burst-ms do not apply.\n";
}

namespace {

// Base 0 lets stoi read 0x10 as 16 and 010 as 8. Text left over, as in 12ms, leaves used short of
// the size and fails, and so do the exceptions stoi throws for no digits or overflow. *out is
// written only on success, so a default or a -1 in it survives a bad value.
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
  try {
    *out = HexBytes(hex);
    // Empty or all-blank text converts without an exception but gives no bytes, and is refused
    // here.
    return !out->empty();
  } catch (const std::invalid_argument &) {
    return false;
  }
}

bool ToConfirmation(const std::string &text, Confirmation *out) {
  for (const auto &[name, confirmation] : Confirmations)
    if (text == name) {
      *out = confirmation;
      return true;
    }
  return false;
}

// "id=5,baud=0,turnaround=20,join=5000": the keys given, the others as the
// defaults (on the line from the start, never leaving).
bool ToStation(const std::string &text, StationOptions *out) {
  // Filled as a local and copied out only when the whole text has passed, so *out is untouched on
  // failure.
  StationOptions station;
  // -1 is outside the range the leave key accepts, so leave=0 can be told from no leave at all.
  int joinMs = 0, leaveMs = -1;
  constexpr int Day = 86400000;
  // Each key has the int it fills and the lowest and highest value allowed. confirm is not among
  // them because its value is a word.
  const std::map<std::string, std::pair<int *, std::pair<int, int>>> keys = {
      {"id", {&station.state.id, {1, 247}}},          {"baud", {&station.state.baud, {0, BaudCount - 1}}},
      {"parity", {&station.state.parity, {0, 2}}},    {"model", {&station.state.model, {0, 2}}},
      {"turnaround", {&station.turnaroundMs, {0, 10000}}}, {"jitter", {&station.jitterMs, {0, 10000}}},
      {"join", {&joinMs, {0, Day}}},                  {"leave", {&leaveMs, {0, Day}}},
      {"ignore", {&station.ignoreEvery, {0, 1000}}},
  };
  size_t from = 0;
  // With <= an empty text, or one that ends in a comma, yields one more empty item, which has no
  // equals sign and is refused: after "id=5," from is 5, the size. After a last item without a
  // comma from is size + 1 and the loop ends.
  while (from <= text.size()) {
    const size_t comma = std::min(text.find(',', from), text.size());
    const std::string item = text.substr(from, comma - from);
    const size_t equals = item.find('=');
    if (equals == std::string::npos)
      return false;
    const std::string name = item.substr(0, equals), value = item.substr(equals + 1);
    const auto key = keys.find(name);
    // An unknown name has to be caught before ToInt, which would otherwise read through the end
    // iterator. A key given twice is accepted and the later value wins.
    if (name == "confirm" ? !ToConfirmation(value, &station.confirmation)
                          : key == keys.end() || !ToInt(value, key->second.second.first, key->second.second.second,
                                                         key->second.first))
      return false;
    from = comma + 1;
  }
  station.joinMs = joinMs;
  if (leaveMs >= 0)
    station.leaveMs = leaveMs;
  *out = station;
  return true;
}

} // namespace

std::optional<DeviceArgs> ParseDeviceArgs(const std::vector<std::string> &args, std::string *error) {
  DeviceArgs result;
  result.options.logToStderr = true;
  DeviceFaults &faults = result.options.faults;
  // For settings where not given must stay distinct from any value: the optional is set only by a
  // value in range. plain below is for ints that already hold a default.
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
  AdapterOptions &adapter = result.line.adapter;
  // -1 means not given, since 0 is a valid position and a valid seed; both are carried over after
  // the loop only when they are 0 or more.
  int corruptEchoAt = -1;
  int seed = -1;
  // Wraps a parser so that using the option at all selects the line model, even with a value that
  // changes nothing, such as --noise 0.
  const auto onLine = [&](auto parse) {
    return [&result, parse](const std::string &v) {
      result.onLine = true;
      return parse(v);
    };
  };
  // The parsers hold references to result and to locals of this function, so the map must not
  // outlive the call.
  const std::map<std::string, std::function<bool(const std::string &)>> valued = {
      {"--link", [&](const std::string &v) { result.linkPath = v; return !v.empty(); }},
      {"--state", [&](const std::string &v) { result.options.stateFile = v; return !v.empty(); }},
      {"--id", number(result.id, 1, 247)},
      {"--baud", number(result.baud, 0, BaudCount - 1)},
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
      {"--device", onLine([&](const std::string &v) {
         StationOptions station;
         // A refused text still adds a station, but the false returned makes the whole parse
         // return nothing, so it is never seen.
         const bool ok = ToStation(v, &station);
         result.line.stations.push_back(station);
         return ok;
       })},
      {"--stray", onLine([&](const std::string &v) { return ToBytes(v, &adapter.stray) && adapter.stray.size() <= 3; })},
      {"--corrupt-echo", onLine(plain(corruptEchoAt, 0, 1000))},
      {"--usb-ms", onLine(plain(adapter.usbMs, 0, 1000))},
      {"--seed", onLine(plain(seed, 0, 0x7FFFFFFF))},
      {"--noise", onLine([&](const std::string &v) {
         // Stays 0 when the value is refused, so the cast below never sees a negative number.
         int bytes = 0;
         const bool ok = ToInt(v, 0, 256, &bytes);
         result.line.noiseAfterFrame = static_cast<size_t>(bytes);
         return ok;
       })},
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
      // The size test comes first so that args[i + 1] exists. Whatever follows is taken as the
      // value, even if it looks like an option: --link --echo makes --echo the path.
      if (i + 1 >= args.size() || !option->second(args[i + 1])) {
        *error = "bad or missing value for " + name;
        return std::nullopt;
      }
      // Steps over the value, so it is not read as an option in the next round.
      ++i;
    } else {
      *error = "unknown option " + name;
      return std::nullopt;
    }
  }
  faults.gapAt = static_cast<size_t>(gapAt);
  // Tested after the loop so that the order of the options does not matter. --burst-ms 0 is let
  // through.
  if (result.onLine && (!result.options.stateFile.empty() || result.options.burstMs > 0)) {
    *error = "--state and --burst-ms are for the device without a line";
    return std::nullopt;
  }
  if (corruptEchoAt >= 0)
    adapter.corruptEchoAt = static_cast<size_t>(corruptEchoAt);
  if (seed >= 0)
    result.line.seed = static_cast<unsigned>(seed);
  return result;
}

// Each setting is decided by itself: a file with ID 5 and baud index 2, started with --baud 1,
// gives ID 5 and baud index 1.
DeviceState StartState(const DeviceArgs &args, const std::optional<DeviceState> &fromFile) {
  DeviceState state = fromFile.value_or(args.options.state);
  state.id = args.id.value_or(state.id);
  state.baud = args.baud.value_or(state.baud);
  state.parity = args.parity.value_or(state.parity);
  state.model = args.model.value_or(state.model);
  return state;
}

LineOptions LineFor(const DeviceArgs &args) {
  LineOptions line = args.line;
  // Only without --device do --id, --baud, --parity, --model and --turnaround-ms count; stations
  // given with --device carry their own values.
  if (line.stations.empty()) {
    StationOptions only;
    // No file state is passed, because ParseDeviceArgs refuses --state together with a line
    // option.
    only.state = StartState(args, std::nullopt);
    only.turnaroundMs = args.options.turnaroundMs;
    line.stations.push_back(only);
  }
  // Runs after the single device has been added, so that one gets the faults too.
  for (StationOptions &station : line.stations)
    station.faults = args.options.faults;
  line.adapter.echo = args.options.faults.echo;
  return line;
}

} // namespace simdev
