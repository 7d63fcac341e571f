/*
 * Matches received characters against the last sent frame, whose unmatched rest is kept in
 * expected_ between calls. Sent must run before Strip can remove anything.
 */
#include "protocol/LocalEcho.h"

void LocalEcho::Sent(const ByteBlock &frame) {
  expected_.clear();
  begun_ = false;
  expected_.reserve(static_cast<qsizetype>(frame.size()));
  for (const uint8_t byte : frame) expected_ += QChar(byte);
}

QString LocalEcho::Strip(const QString &received) {
  if (expected_.isEmpty() || received.isEmpty()) return received;
  if (received.startsWith(expected_)) {
    const QString rest = received.mid(expected_.size());
    expected_.clear();
    return rest;
  }
  if (expected_.startsWith(received)) {
    // After 01 04 of an expected 01 04 00, only 00 is still awaited.
    expected_.remove(0, received.size()); // the rest of the echo comes later
    begun_ = true;
    return {};
  }
  if (begun_)
    expected_.clear();
  return received;
}
