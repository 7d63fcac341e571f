#include "protocol/ProbeEcho.h"

QString ProbeEcho::Sent(const ByteBlock &frame) {
  echo_.Sent(frame);
  QString held;
  held.swap(held_);
  return held;
}

QString ProbeEcho::Strip(const QString &received) {
  const QString text = held_ + received;
  held_.clear();
  const QString &expected = echo_.Expected();
  if (text.size() < expected.size() && expected.startsWith(text)) {
    held_ = text;
    return {};
  }
  return echo_.Strip(text);
}

void ProbeEcho::Clear() {
  echo_ = LocalEcho{};
  held_.clear();
}
