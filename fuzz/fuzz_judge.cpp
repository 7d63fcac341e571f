// The connection's judgement: a frame the tool sends (the communication test
// or a setting frame of any model), then whatever arrives in one to three
// collections. Whatever it is, a reply judged OK or a setting confirmation
// holds its CRC, has at least four bytes, carries the frame's ID and
// function, lies in what arrived, and is never the echo alone: our own frame
// back, after up to three stray bytes, confirms nothing, and a copy of the
// communication test never passes it. A CRC failure is a frame of the reply's
// shape, its check failing, that lies in what arrived.
#include "FuzzInput.h"
#include "exchange/LineConnection.h"
#include "protocol/EchoRule.h"
#include "protocol/ModelTable.h"
#include "protocol/ReplyShape.h"
#include "support/ReferenceCrc.h"
#include "support/ScriptedLine.h"
#include <algorithm>
#include <vector>

namespace {

bool Accepted(const Verdict &v) { return v.kind == VerdictKind::TestOk || v.kind == VerdictKind::SettingConfirmed; }

bool Within(const ByteBlock &part, const ByteBlock &whole) {
  return std::search(whole.begin(), whole.end(), part.begin(), part.end()) != whole.end();
}

// Nothing but stray bytes and an exact copy of the frame.
bool EchoAlone(const ByteBlock &arrived, const ByteBlock &frame) {
  return arrived.size() >= frame.size() && arrived.size() <= frame.size() + MaxStrayBytes &&
         std::equal(frame.begin(), frame.end(), arrived.end() - static_cast<long>(frame.size()));
}

// Byte 0: bits 0-1 the frame (the test, or the setting frame of model 0..2),
// bits 2-3 the collections less one (at most three); byte 1 the ID; bytes 2-4
// the new ID, baud and parity indices. Then each collection but the last: its
// length, then its bytes; the last takes the rest.
ByteBlock FrameOf(const uint8_t *data) {
  const DeviceId id(1 + data[1] % 247);
  const int kind = data[0] & 3;
  if (kind == 3)
    return BuildRequestFrame(id);
  return BuildSetFrame(*ModelAt(kind), id, DeviceId(1 + data[2] % 247), data[3] % 3, data[4] % 3);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  constexpr size_t Head = 5;
  if (size < Head) return 0;
  const ByteBlock frame = FrameOf(data);
  const DeviceId id(frame[0]);
  const size_t collections = std::min(1 + ((data[0] >> 2) & 3), 3);

  ScriptedLine line;
  ManualClock clock;
  LineConnection connection(line, clock);
  connection.Open(QStringLiteral("tty"), {});
  connection.Send(frame);
  ByteBlock arrived;
  size_t at = Head;
  for (size_t c = 0; c < collections; ++c) {
    size_t length = size - at;
    if (c + 1 < collections && at < size) {
      const size_t asked = data[at++];
      length = std::min(asked, size - at);
    }
    const ByteBlock collection(data + at, data + at + length);
    at += length;
    arrived.insert(arrived.end(), collection.begin(), collection.end());
    const Verdict verdict = connection.Judge(Latin1Text(collection.data(), collection.size()), id);
    if (verdict.kind == VerdictKind::CrcFailure) {
      const ByteBlock &bytes = verdict.bytes;
      Require(HasReplyShape(bytes, frame));
      Require(ReferenceModbusCrc(bytes.data(), bytes.size() - 2) != (bytes[bytes.size() - 2] | bytes.back() << 8));
      Require(Within(bytes, arrived));
    }
    if (!Accepted(verdict))
      continue;
    const ByteBlock &reply = verdict.bytes;
    const size_t n = reply.size();
    Require(n >= 4);
    Require(ReferenceModbusCrc(reply.data(), n - 2) == (reply[n - 2] | reply[n - 1] << 8));
    Require(reply[0] == frame[0] && reply[1] == frame[1]);
    Require(Within(reply, arrived));
    Require(!EchoAlone(arrived, frame));
    Require(frame[1] != 0x04 || reply != frame);
  }
  return 0;
}
