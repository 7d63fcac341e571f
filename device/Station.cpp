/*
 * Works out one device's reply to a frame and the line time at which each byte ends. Hear leaves
 * the new settings in next_ and paces the reply by state_; ReplySent then makes them current, so a
 * baud change is confirmed at the old rate.
 */
#include "device/Station.h"

#include "device/ReplySchedule.h"

#include <algorithm>
#include <utility>

namespace simdev {

namespace {

LineTime After(LineTime start, const std::optional<int> &ms) {
  return ms ? start + std::chrono::milliseconds(*ms) : LineTime::max();
}

} // namespace

Station::Station(const StationOptions &options, LineTime start)
    : options_(options), state_(options.state), next_(options.state), joins_(After(start, options.joinMs)),
      leaves_(After(start, options.leaveMs)) {}

std::optional<StationReply> Station::Hear(const Bytes &frame, LineTime end, LineTime known, std::mt19937 &rng) {
  heard_.push_back(frame);
  const Answer answer = ApplyFaults(frame, Respond(frame, state_, options_.confirmation), state_, options_.faults);
  if (answer.reply.empty())
    return std::nullopt;
  // Only requests that would get a reply are counted: with ignoreEvery 3, the third and sixth are
  // dropped, and their settings never reach next_.
  if (options_.ignoreEvery > 0 && ++ignoreCount_ % options_.ignoreEvery == 0)
    return std::nullopt; // a device that drops a request now and then
  next_ = answer.next;
  Bytes bytes = answer.reply;
  if (options_.badCrcEvery > 0 && ++replyCount_ % options_.badCrcEvery == 0)
    bytes.back() ^= 0xFF; // a device or line that garbles a reply now and then

  using std::chrono::microseconds;
  const DeviceFaults &faults = options_.faults;
  microseconds wait = std::chrono::milliseconds(options_.turnaroundMs + faults.delayMs);
  if (options_.jitterMs > 0)
    wait += microseconds(std::uniform_int_distribution<long>(0, 1000L * options_.jitterMs)(rng));
  // The turnaround counts from the frame's end, but a reply cannot start before the device knows
  // the frame is over.
  StationReply reply{std::move(bytes), std::max<LineTime>(end + wait, known), {}};
  const ReplyTiming timing{BaudRate(state_.baud), CharacterBits(state_.parity), 0, faults.gapMs, faults.gapAt};
  size_t sent = 0;
  for (const ReplyChunk &chunk : ScheduleReply(reply.bytes.size(), timing))
    for (; sent < chunk.end; ++sent)
      reply.ends.push_back(reply.start + chunk.at);
  // The reply is not empty here, so ends has a last element.
  busyUntil_ = reply.ends.back();
  return reply;
}

} // namespace simdev
