/*
 * Joins held and new characters and lets FindEcho decide whether to hold, cut or release them.
 * Once the echo is found or ruled out, Strip passes everything through until the next Sent.
 */
#include "protocol/ProbeEcho.h"
#include "protocol/EchoRule.h"

#include <utility>

QString ProbeEcho::Sent(const ByteBlock &frame) {
  expected_.clear();
  for (const uint8_t byte : frame)
    expected_ += QChar(byte);
  return std::exchange(held_, QString());
}

QString ProbeEcho::Strip(const QString &received) {
  QString text = std::exchange(held_, QString()) + received;
  const EchoMatch echo = FindEcho(text, expected_);
  switch (echo.kind) {
  case EchoMatch::Kind::Partial:
    held_ = text;
    return {};
  case EchoMatch::Kind::Whole:
    expected_.clear();
    // Cutting at echo.end also removes stray bytes ahead of the echo.
    return text.mid(echo.end);
  case EchoMatch::Kind::None: break;
  }
  expected_.clear(); // what follows is no echo: never hold a reply's tail
  return text;
}

QString ProbeEcho::Clear() {
  expected_.clear();
  return std::exchange(held_, QString());
}
