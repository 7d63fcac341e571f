#pragma once
// Takes the echo of our own probes off the received bytes as they come in,
// piece by piece, by the one echo rule (stray bytes ahead of it, one byte of
// it changed). A reply begins like the probe it answers (ID, function 0x04),
// so bytes that may still be the echo are held until they prove to be it or
// not; a reply is never cut.
#include "protocol/Frames.h"
#include <QString>

class ProbeEcho {
public:
  // A probe went out; returns the bytes held back for the last one, which
  // proved to be no echo.
  QString Sent(const ByteBlock &frame);
  // Received characters (one per byte); returns those that are no echo.
  QString Strip(const QString &received);
  // A new line setting: nothing is expected back; returns what was held.
  QString Clear();

private:
  QString expected_; // the probe whose echo may still come
  QString held_;
};
