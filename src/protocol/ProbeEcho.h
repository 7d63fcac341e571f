#pragma once
// Takes the echo of our own probes off the received bytes as they come in,
// piece by piece. A reply begins like the probe it answers (ID, function
// 0x04), so bytes that may still be the echo are held until they prove to
// be it or not; a reply is never cut.
#include "protocol/LocalEcho.h"

class ProbeEcho {
public:
  // A probe went out; returns the bytes held back for the last one, which
  // proved to be no echo.
  QString Sent(const ByteBlock &frame);
  // Received characters (one per byte); returns those that are no echo.
  QString Strip(const QString &received);
  // A new line setting: nothing is expected back and nothing held.
  void Clear();

private:
  LocalEcho echo_;
  QString held_;
};
