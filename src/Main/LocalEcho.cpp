#include "Main/LocalEcho.h"
#include <utility>

void LocalEcho::Sent(const ByteBlock &frame) {
  expected_.clear();
  held_.clear();
  expected_.reserve(static_cast<qsizetype>(frame.size()));
  for (const uint8_t byte : frame) expected_ += QChar(byte);
}

QString LocalEcho::Strip(const QString &received) {
  if (expected_.isEmpty() || received.isEmpty()) return received;
  if (received.startsWith(expected_)) {
    const QString rest = received.mid(expected_.size());
    expected_.clear();
    held_.clear();
    return rest;
  }
  if (expected_.startsWith(received)) {
    expected_.remove(0, received.size()); // the rest of the echo comes later
    held_ += received;
    return {};
  }
  // A reply begins with the frame's ID and function too: what was held back
  // as the echo's start was the reply's, and goes in front of the rest.
  expected_.clear();
  return std::exchange(held_, QString()) + received;
}
