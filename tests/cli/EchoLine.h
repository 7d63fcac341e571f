#pragma once
// A half-duplex RS-485 adapter without echo suppression in front of the
// simulated device's protocol, on a real pty: every frame written comes back
// at once, then, when the device answers, its reply after a pause.
#include "device/PseudoTerminal.h"
#include <QString>
#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

class EchoLine {
public:
  // replyAfter: the pause between the echo and the reply; none: the device
  // stays silent and only the echo comes back.
  explicit EchoLine(std::optional<std::chrono::milliseconds> replyAfter);
  ~EchoLine();
  EchoLine(const EchoLine &) = delete;
  EchoLine &operator=(const EchoLine &) = delete;

  QString PortField() const { return QString::fromStdString(pty_.SlavePath()); }

private:
  void Serve();

  simdev::PseudoTerminal pty_;
  const std::optional<std::chrono::milliseconds> replyAfter_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};
