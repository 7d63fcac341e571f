#pragma once
// A plain POSIX host on the far end of the simulated device's pty or line,
// for tests of the device that should not depend on our own port component:
// raw 8N1 at a rate it may change, reads that keep the pieces the pty handed
// over.
#include "device/DeviceState.h"
#include "device/HexBytes.h"

#include <chrono>
#include <string>
#include <vector>

class RawHost {
public:
  RawHost(const std::string &path, int baudRate); // fails the test when it cannot open
  ~RawHost();
  RawHost(const RawHost &) = delete;
  RawHost &operator=(const RawHost &) = delete;

  void SetBaudRate(int baudRate);
  void Send(const simdev::Bytes &bytes);
  // Every read until count bytes have come or the timeout passes.
  std::vector<simdev::Bytes> ReceiveReads(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5));
  simdev::Bytes Receive(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5));
  // What is waiting now, without waiting for more.
  simdev::Bytes Waiting();

private:
  int fd_ = -1;
};
