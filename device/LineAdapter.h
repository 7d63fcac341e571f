#pragma once
// The host's RS-485 adapter: what it hands back of the host's own frames
// (echo, stray bytes at the switch to sending) and how a USB adapter holds
// received bytes back until its latency timer runs out.
#include "device/DeviceState.h"
#include "device/WireTime.h"

#include <deque>
#include <optional>
#include <random>

namespace simdev {

struct AdapterOptions {
  bool echo = false;                   // the receiver stays on while sending
  Bytes stray;                         // 0..3 bytes that appear when it switches to sending
  std::optional<size_t> corruptEchoAt; // this byte of each echoed transmission comes back changed
  int usbMs = 0;                       // latency timer; 0: bytes reach the host as they come
  size_t corruptEchoBytes = 1;         // from corruptEchoAt on, this many bytes change
  unsigned corruptEchoOneIn = 0;       // one echoed write in this many has a bit changed at random (0: none)
};

// The echo of bytes the host sends, the first of them at offset 'at' of the
// transmission they belong to; empty without echo. Random bit errors are
// drawn from `rng` when one is given.
Bytes EchoOf(const Bytes &sent, size_t at, const AdapterOptions &options, std::mt19937 *rng = nullptr);

// FTDI-style delivery: a batch goes to the host when the latency timer,
// started by its first byte, runs out, or at once when it fills a USB packet.
class UsbBatcher {
public:
  static constexpr size_t PacketPayload = 62; // 64-byte packet less two status bytes

  explicit UsbBatcher(int usbMs) : latency_(std::chrono::milliseconds(usbMs)) {}
  // A byte off the line at 'at'; bytes come in the order of their times.
  void Add(LineTime at, uint8_t byte);
  std::optional<LineTime> NextDelivery() const;
  // The batches due by now, as one run of bytes.
  Bytes TakeDue(LineTime now);
  bool Empty() const { return batches_.empty(); }

private:
  struct Batch {
    LineTime due;
    Bytes bytes;
  };
  std::chrono::milliseconds latency_;
  std::deque<Batch> batches_;
};

} // namespace simdev
