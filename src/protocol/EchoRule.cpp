#include "protocol/EchoRule.h"

#include <algorithm>

namespace {

qsizetype Differences(QStringView a, QStringView b) {
  qsizetype count = 0;
  for (qsizetype i = 0; i < a.size(); ++i)
    count += a[i] != b[i] ? 1 : 0;
  return count;
}

} // namespace

EchoMatch FindEcho(QStringView received, QStringView sent) {
  if (sent.isEmpty())
    return {};
  const qsizetype n = sent.size();
  const qsizetype lastStart = std::min(MaxStrayBytes, received.size());
  for (const qsizetype changed : {0, 1}) {
    for (qsizetype k = 0; k <= lastStart && k + n <= received.size(); ++k) {
      if (Differences(received.mid(k, n), sent) <= changed)
        return {EchoMatch::Kind::Whole, k + n};
    }
  }
  if (received.size() <= MaxStrayBytes)
    return {EchoMatch::Kind::Partial, 0};
  for (qsizetype k = 0; k <= lastStart; ++k) {
    const qsizetype head = received.size() - k; // what would be the echo's start
    if (head < n && Differences(received.mid(k), sent.left(head)) <= 1)
      return {EchoMatch::Kind::Partial, 0};
  }
  return {};
}
