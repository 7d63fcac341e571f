#include "device/LineAdapter.h"

namespace simdev {

Bytes EchoOf(const Bytes &sent, size_t at, const AdapterOptions &options) {
  if (!options.echo)
    return {};
  Bytes echo = sent;
  if (options.corruptEchoAt && *options.corruptEchoAt >= at && *options.corruptEchoAt - at < echo.size())
    echo[*options.corruptEchoAt - at] ^= 0xFF;
  return echo;
}

void UsbBatcher::Add(LineTime at, uint8_t byte) {
  if (!batches_.empty() && batches_.back().due >= at && batches_.back().bytes.size() < PacketPayload)
    batches_.back().bytes.push_back(byte);
  else
    batches_.push_back({at + latency_, {byte}});
  if (batches_.back().bytes.size() == PacketPayload && batches_.back().due > at)
    batches_.back().due = at; // a full packet leaves at once
}

std::optional<LineTime> UsbBatcher::NextDelivery() const {
  if (batches_.empty())
    return std::nullopt;
  return batches_.front().due;
}

Bytes UsbBatcher::TakeDue(LineTime now) {
  Bytes due;
  while (!batches_.empty() && batches_.front().due <= now) {
    due.insert(due.end(), batches_.front().bytes.begin(), batches_.front().bytes.end());
    batches_.pop_front();
  }
  return due;
}

} // namespace simdev
