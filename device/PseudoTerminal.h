#pragma once
// The device's end of a pseudo-terminal: the master, in raw mode. The host
// opens the far end (the slave) as its serial port.
#include <string>

namespace simdev {

class PseudoTerminal {
public:
  PseudoTerminal(); // throws std::runtime_error when no pty can be made
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal &) = delete;
  PseudoTerminal &operator=(const PseudoTerminal &) = delete;

  // Non-blocking; -1 once closed. While no host has the slave open, after
  // one has closed it, the master polls as hung up and reads fail.
  int Master() const { return master_; }
  const std::string &SlavePath() const { return slavePath_; }
  // Baud rate the host has set on its end, 1200..115200; 0 for another.
  // Not its parity: Linux's pty driver clears PARENB whenever a side sets
  // the port, so none and even cannot be told apart.
  int HostBaudRate() const;
  void Close(); // the device is gone: the host sees a hang-up

private:
  int master_ = -1;
  std::string slavePath_;
};

} // namespace simdev
