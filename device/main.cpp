// device-simulator: a field device on a pseudo-terminal, for trying the tool
// without hardware. Prints the path of the port to open; see --help.
#include "device/DeviceArgs.h"
#include "device/StateFile.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <unistd.h>

int main(int argc, char **argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << simdev::DeviceUsage;
    return 0;
  }
  std::string error;
  std::optional<simdev::DeviceArgs> parsed = simdev::ParseDeviceArgs(args, &error);
  if (!parsed) {
    std::cerr << error << "\n" << simdev::DeviceUsage;
    return 2;
  }
  simdev::DeviceOptions options = parsed->options;
  const std::optional<simdev::DeviceState> saved =
      options.stateFile.empty() ? std::nullopt : simdev::LoadState(options.stateFile);
  options.state = simdev::StartState(*parsed, saved);
  if (!options.stateFile.empty())
    simdev::SaveState(options.stateFile, options.state);

  // Blocked before the device's thread starts, so that only sigwait sees them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  try {
    simdev::PtyDevice device(options);
    const std::string &link = parsed->linkPath;
    if (!link.empty()) {
      ::unlink(link.c_str()); // a link left by an earlier run
      if (::symlink(device.SlavePath().c_str(), link.c_str()) != 0) {
        std::cerr << "cannot create " << link << ": " << std::strerror(errno) << "\n";
        return 1;
      }
    }
    std::cout << device.SlavePath() << std::endl;
    std::fprintf(stderr, "device ID %d, baud index %d, parity index %d, model %d\n", options.state.id,
                 options.state.baud, options.state.parity, options.state.model);
    int received = 0;
    sigwait(&stopSignals, &received);
    device.Stop();
    if (!link.empty())
      ::unlink(link.c_str());
  } catch (const std::exception &e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  return 0;
}
