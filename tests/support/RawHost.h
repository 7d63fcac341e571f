#pragma once
// A plain POSIX host on the far end of the simulated device's pty, for tests
// of the device that should not depend on our own port component.
#include "device/DeviceState.h"
#include "device/HexBytes.h"

#include <chrono>
#include <string>

class RawHost {
public:
  RawHost(const std::string &path, int baudRate); // raw, 8N1; fails the test when it cannot open
  ~RawHost();
  RawHost(const RawHost &) = delete;
  RawHost &operator=(const RawHost &) = delete;

  void SetBaudRate(int baudRate);
  void Send(const simdev::Bytes &frame);
  // Reads until count bytes have come or the timeout passes.
  simdev::Bytes Receive(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5));

private:
  int fd_ = -1;
};
