#pragma once
// The host's RS-485 adapter: what it hands back of the host's own frames
// (echo, stray bytes at the switch to sending) and how a USB adapter moves
// bytes in 1 ms USB frames: the host's writes reach the line at the next
// one, received bytes are held back until its latency timer runs out.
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
  int usbMs = 0;                       // a USB adapter's latency timer (1..16 ms on FTDI); 0: not USB, bytes
                                       // reach the host as they come and its writes go out at once
  size_t corruptEchoBytes = 1;         // from corruptEchoAt on, this many bytes change
  unsigned corruptEchoOneIn = 0;       // one echoed write in this many has a bit changed at random (0: none)
};

// The echo of bytes the host sends, the first of them at offset 'at' of the
// transmission they belong to; empty without echo. Random bit errors are
// drawn from `rng` when one is given.
Bytes EchoOf(const Bytes &sent, size_t at, const AdapterOptions &options, std::mt19937 *rng = nullptr);

// A USB adapter talks to the host in 1 ms USB frames: the start of the
// frame at or after 'at'. Frames are counted from the clock's epoch.
LineTime UsbFrameAt(LineTime at);

// FTDI-style delivery: a batch is ready when the latency timer, started by
// its first byte, runs out, or at once when it fills a USB packet; the host
// takes it in the next USB frame. Bytes off the line after the batch was
// ready go into the next one.
class UsbBatcher {
public:
  static constexpr size_t PacketPayload = 62; // 64-byte packet less two status bytes

  // usbMs 0: no USB adapter, every byte reaches the host as it comes.
  explicit UsbBatcher(int usbMs) : latency_(std::chrono::milliseconds(usbMs)) {}
  // A byte off the line at 'at'; bytes come in the order of their times.
  void Add(LineTime at, uint8_t byte);
  std::optional<LineTime> NextDelivery() const;
  // The batches due by now, as one run of bytes.
  Bytes TakeDue(LineTime now);
  bool Empty() const { return batches_.empty(); }

private:
  struct Batch {
    LineTime ready;
    Bytes bytes;
  };
  LineTime Delivery(const Batch &batch) const;

  std::chrono::milliseconds latency_;
  std::deque<Batch> batches_;
};

} // namespace simdev
