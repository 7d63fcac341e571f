/*
 * Forms what the host gets back of its own sending, and holds received bytes until a USB adapter
 * would pass them on. UsbBatcher queues batches in Add and TakeDue empties them from the front, so
 * bytes keep their line order.
 */
#include "device/LineAdapter.h"

namespace simdev {

Bytes EchoOf(const Bytes &sent, size_t at, const AdapterOptions &options, std::mt19937 *rng) {
  if (!options.echo)
    return {};
  Bytes echo = sent;
  for (size_t k = 0; options.corruptEchoAt && k < options.corruptEchoBytes; ++k) {
    const size_t changed = *options.corruptEchoAt + k;
    // Offsets run over the whole transmission: with at 8, corruptEchoAt 9 and a 4-byte echo, index
    // 1 is flipped. The first test keeps the unsigned subtraction from wrapping.
    if (changed >= at && changed - at < echo.size())
      echo[changed - at] ^= 0xFF;
  }
  if (rng && options.corruptEchoOneIn > 0 && !echo.empty() &&
      std::uniform_int_distribution<unsigned>(1, options.corruptEchoOneIn)(*rng) == 1) {
    const size_t byte = std::uniform_int_distribution<size_t>(0, echo.size() - 1)(*rng);
    echo[byte] ^= static_cast<uint8_t>(1u << std::uniform_int_distribution<int>(0, 7)(*rng));
  }
  return echo;
}

LineTime UsbFrameAt(LineTime at) { return std::chrono::ceil<std::chrono::milliseconds>(at); }

void UsbBatcher::Add(LineTime at, uint8_t byte) {
  // A full batch takes no more, even from a byte with the same time; ready alone would not keep
  // that one out.
  if (!batches_.empty() && batches_.back().ready >= at && batches_.back().bytes.size() < PacketPayload)
    batches_.back().bytes.push_back(byte);
  else
    batches_.push_back({at + latency_, {byte}});
  if (batches_.back().bytes.size() == PacketPayload && batches_.back().ready > at)
    batches_.back().ready = at; // a full packet goes in the next USB frame
}

LineTime UsbBatcher::Delivery(const Batch &batch) const {
  return latency_.count() > 0 ? UsbFrameAt(batch.ready) : batch.ready;
}

std::optional<LineTime> UsbBatcher::NextDelivery() const {
  if (batches_.empty())
    return std::nullopt;
  return Delivery(batches_.front());
}

Bytes UsbBatcher::TakeDue(LineTime now) {
  Bytes due;
  while (!batches_.empty() && Delivery(batches_.front()) <= now) {
    due.insert(due.end(), batches_.front().bytes.begin(), batches_.front().bytes.end());
    batches_.pop_front();
  }
  return due;
}

} // namespace simdev
