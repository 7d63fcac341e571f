#pragma once
// A plain POSIX host on the slave end of a simulated line: raw 8N1 at a rate
// it may change, reads that keep the pieces the pty handed over.
#include "device/DeviceState.h"

#include <chrono>
#include <string>
#include <vector>

class LineHost {
public:
  LineHost(const std::string &path, int baudRate); // fails the test when it cannot open
  ~LineHost();
  LineHost(const LineHost &) = delete;
  LineHost &operator=(const LineHost &) = delete;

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
