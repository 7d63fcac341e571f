#pragma once
// A line in front of the simulated device's protocol, on a real pty: a
// half-duplex RS-485 adapter without echo suppression sends every frame
// straight back, then the device's reply comes, possibly with a pause inside.
#include "device/PseudoTerminal.h"
#include <QString>
#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

struct LineBehaviour {
  bool echo = true;
  std::optional<std::chrono::milliseconds> replyAfter; // none: the device stays silent
  size_t pauseAt = 0;                                  // a pause before this byte of the reply ...
  std::chrono::milliseconds pause{0};                  // ... of this long
};

class EchoLine {
public:
  explicit EchoLine(LineBehaviour behaviour);
  ~EchoLine();
  EchoLine(const EchoLine &) = delete;
  EchoLine &operator=(const EchoLine &) = delete;

  QString PortField() const { return QString::fromStdString(pty_.SlavePath()); }

private:
  void Serve();
  bool Write(const uint8_t *bytes, size_t count);

  simdev::PseudoTerminal pty_;
  const LineBehaviour behaviour_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};
