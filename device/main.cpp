// device-simulator: a field device on a pseudo-terminal, or a whole RS-485
// line of them, for trying the tool without hardware. Prints the path of the
// port to open; see --help.
#include "device/DeviceArgs.h"
#include "device/PtyLine.h"
#include "device/StateFile.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <unistd.h>

namespace {

// Publishes the port, then serves until SIGINT or SIGTERM.
template <class Line> int Serve(Line &line, const std::string &link, const sigset_t &stopSignals) {
  if (!link.empty()) {
    ::unlink(link.c_str()); // a link left by an earlier run
    // symlink fails on a name that already exists, hence the unlink first. The unlink's own result
    // is ignored, since having nothing to remove is no error; a name that could not be removed
    // shows up here.
    if (::symlink(line.SlavePath().c_str(), link.c_str()) != 0) {
      std::cerr << "cannot create " << link << ": " << std::strerror(errno) << "\n";
      return 1;
    }
  }
  // endl flushes, so a script reading through a pipe gets the path while this process waits below.
  // The link, if one was asked for, already exists by then.
  std::cout << line.SlavePath() << std::endl;
  int received = 0;
  // Sleeps until a signal of the set is pending. The caller must have blocked both, or their
  // default action would end the process before Stop and the unlink could run.
  sigwait(&stopSignals, &received);
  line.Stop();
  if (!link.empty())
    ::unlink(link.c_str());
  return 0;
}

} // namespace

int main(int argc, char **argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << simdev::DeviceUsage();
    return 0;
  }
  std::string error;
  std::optional<simdev::DeviceArgs> parsed = simdev::ParseDeviceArgs(args, &error);
  if (!parsed) {
    std::cerr << error << "\n" << simdev::DeviceUsage();
    // Status 2 marks bad arguments; failures after parsing return 1.
    return 2;
  }

  // Blocked before the device's thread starts, so that only sigwait sees them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  try {
    if (parsed->onLine) {
      const simdev::LineOptions line = simdev::LineFor(*parsed);
      for (const simdev::StationOptions &s : line.stations) {
        std::fprintf(stderr, "device ID %d, baud index %d, parity index %d, model %d, turnaround %d ms", s.state.id,
                     s.state.baud, s.state.parity, s.state.model, s.turnaroundMs);
        // An empty optional compares less than 0, so neither a missing delay nor a delay of 0
        // prints here. leaveMs below is tested for presence instead, so its 0 does print.
        if (s.joinMs > 0)
          std::fprintf(stderr, ", joins after %d ms", *s.joinMs);
        if (s.leaveMs)
          std::fprintf(stderr, ", leaves after %d ms", *s.leaveMs);
        if (s.ignoreEvery > 0)
          std::fprintf(stderr, ", leaves every %dth request unanswered", s.ignoreEvery);
        if (s.confirmation != simdev::Confirmation::Standard)
          std::fprintf(stderr, ", confirms a setting: %s", simdev::ConfirmationName(s.confirmation).c_str());
        std::fprintf(stderr, "\n");
      }
      simdev::PtyLine pty(line, true);
      return Serve(pty, parsed->linkPath, stopSignals);
    }
    simdev::DeviceOptions options = parsed->options;
    const std::optional<simdev::DeviceState> saved =
        options.stateFile.empty() ? std::nullopt : simdev::LoadState(options.stateFile);
    // Settled before the device is built, because PtyDevice takes its state from options. Saving
    // it first also means the file holds the starting state even if the constructor throws.
    options.state = simdev::StartState(*parsed, saved);
    if (!options.stateFile.empty())
      simdev::SaveState(options.stateFile, options.state);
    simdev::PtyDevice device(options);
    std::fprintf(stderr, "device ID %d, baud index %d, parity index %d, model %d\n", options.state.id,
                 options.state.baud, options.state.parity, options.state.model);
    return Serve(device, parsed->linkPath, stopSignals);
  } catch (const std::exception &e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
}
