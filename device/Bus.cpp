/*
 * Plays a shared serial line in simulated time: host bytes become frames, stations hear them and
 * answer, and whatever the adapter receives goes back to the host. HostWrote puts bytes on the
 * line and cuts them into frames. Advance then handles due events in time order, passing adapter
 * and reply bytes through usb_ before returning them, and NextEvent tells when the next one falls.
 * Both sides record their transmissions in spans_, where overlaps show up as collisions. Time
 * moves only through the `now` the caller passes in.
 */
#include "device/Bus.h"

#include <algorithm>

namespace simdev {

namespace {

constexpr size_t LongestFrame = 256;
constexpr uint8_t NoiseBytes[] = {0x00, 0xF8, 0xFC, 0xFE, 0xFF};

// A rate the pty cannot name still takes time on the line.
int TimingRate(int hostBaudRate) { return hostBaudRate > 0 ? hostBaudRate : 9600; }

std::chrono::nanoseconds HostCharacter(const HostPort &port) {
  return CharacterTime(TimingRate(port.baudRate), port.CharacterBits());
}

enum class Due { Nothing, FrameEnd, Silence, AdapterByte, ReplyByte, UsbBatch };

} // namespace

// `at` starts at the maximum so that the first candidate wins. `which` matters only for ReplyByte,
// as an index into replies_, and holds until that list changes.
struct Bus::Next {
  Due what = Due::Nothing;
  LineTime at = LineTime::max();
  size_t which = 0;
};

// One seeded generator serves echo, stations and noise, so an added or reordered draw changes what
// a given seed produces from there on.
Bus::Bus(const LineOptions &options, Logger log, LineTime start)
    : adapter_(options.adapter), framing_(options.framing), noiseAfterFrame_(options.noiseAfterFrame),
      log_(std::move(log)), rng_(options.seed),
      usb_(options.adapter.usbMs) {
  for (const StationOptions &station : options.stations)
    stations_.emplace_back(station, start);
}

void Bus::HostWrote(const Bytes &bytes, LineTime now, const HostPort &port) {
  if (bytes.empty())
    return;
  const LineTime written = adapter_.usbMs > 0 ? UsbFrameAt(now) : now;
  // A write made while earlier bytes are still going out queues behind them: with the line busy
  // until 10 ms, bytes written at 8 ms start at 10 ms.
  const LineTime start = std::max(written, hostIdleFrom_);
  if (!pending_.empty()) {
    // By silence, a long enough pause ends the earlier frame and a port change within it only
    // marks it mixed. By length, the port change itself ends it.
    if (framing_ == Framing::BySilence ? start >= pendingEnds_.back() + FrameEndingSilence() : pendingPort_ != port)
      EndPendingFrames(true);
    else
      pendingMixed_ = pendingMixed_ || pendingPort_ != port;
  }
  const auto character = HostCharacter(port);
  if (start > hostIdleFrom_) { // the adapter switches to sending
    transmitted_ = 0;
    for (const uint8_t b : adapter_.stray)
      FromAdapter(start, b);
  }
  // transmitted_ counts the bytes sent since the adapter last switched to sending, so it must grow
  // only after this call. An empty echo means none; otherwise it needs a byte for each one
  // written.
  const Bytes echo = EchoOf(bytes, transmitted_, adapter_, &rng_);
  for (size_t i = 0; i < bytes.size(); ++i) {
    const LineTime end = start + character * static_cast<long>(i + 1);
    pending_.push_back(bytes[i]);
    pendingEnds_.push_back(end);
    if (!echo.empty())
      FromAdapter(end, echo[i]);
  }
  // Replaced only here: the call above times the earlier bytes by their own port, while the one
  // below needs the new port.
  pendingPort_ = port;
  hostIdleFrom_ = pendingEnds_.back();
  transmitted_ += bytes.size();
  spans_.push_back({start, hostIdleFrom_, -1});
  EndPendingFrames(false);
}

std::chrono::nanoseconds Bus::FrameEndingSilence() const {
  const int rate = TimingRate(pendingPort_.baudRate);
  const int bits = pendingPort_.CharacterBits();
  return framing_ == Framing::BySilence ? FrameSilence(rate, bits) : SilentInterval(rate, bits);
}

// With `all` false, framing by silence cuts nothing here; its frames wait for the Silence event or
// a later write.
void Bus::EndPendingFrames(bool all) {
  const auto take = [this](size_t length) {
    const LineTime end = pendingEnds_[length - 1];
    // By silence, a frame is known to be over only once the silence has passed: one ending at 10
    // ms with 2 ms of silence is heard at 12 ms.
    const LineTime known = framing_ == Framing::BySilence ? end + FrameEndingSilence() : end;
    frames_.push_back({Bytes(pending_.begin(), pending_.begin() + static_cast<long>(length)),
                       pendingEnds_.front() - HostCharacter(pendingPort_), end, known, pendingPort_, pendingMixed_});
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(length));
    pendingEnds_.erase(pendingEnds_.begin(), pendingEnds_.begin() + static_cast<long>(length));
    pendingMixed_ = false;
    Interfere(known);
  };
  if (framing_ == Framing::ByLength)
    for (size_t length; (length = ExpectedFrameLength(pending_)) != 0 && pending_.size() >= length;)
      take(length);
  // By length, an incomplete frame stays pending until silence ends it, or until more than 256
  // bytes have gathered, when they are taken as one frame.
  if (!pending_.empty() && (all || (framing_ == Framing::ByLength && pending_.size() > LongestFrame)))
    take(pending_.size());
}

Bus::Next Bus::Upcoming() const {
  Next next;
  // On a tie the earlier kind goes first: a frame is heard before bytes
  // reach the adapter, and they reach it before it hands them on.
  const auto consider = [&next](Due what, LineTime at, size_t which = 0) {
    if (at < next.at)
      next = {what, at, which};
  };
  if (!frames_.empty())
    consider(Due::FrameEnd, frames_.front().known);
  if (!pending_.empty())
    consider(Due::Silence, pendingEnds_.back() + FrameEndingSilence());
  if (!fromAdapter_.empty())
    consider(Due::AdapterByte, fromAdapter_.front().first);
  for (size_t i = 0; i < replies_.size(); ++i)
    consider(Due::ReplyByte, replies_[i].reply.ends[replies_[i].next], i);
  if (const auto delivery = usb_.NextDelivery())
    consider(Due::UsbBatch, *delivery);
  return next;
}

std::optional<LineTime> Bus::NextEvent() const {
  const Next next = Upcoming();
  if (next.what == Due::Nothing)
    return std::nullopt;
  return next.at;
}

// `port` is the host's present setting and decides how replies are received; frames carry the port
// they were sent with. Upcoming is asked again after each event because handling one can create
// another that is already due, such as a reply to a frame just heard.
Bytes Bus::Advance(LineTime now, const HostPort &port) {
  Bytes toHost;
  for (Next next; (next = Upcoming()).what != Due::Nothing && next.at <= now;) {
    switch (next.what) {
    case Due::FrameEnd: {
      const HostFrame frame = std::move(frames_.front());
      frames_.pop_front();
      Hear(frame);
      break;
    }
    case Due::Silence: EndPendingFrames(true); break;
    case Due::AdapterByte:
      // Stamped with the event's own time, not `now`, so a late or coarse call to Advance does not
      // shift the byte.
      usb_.Add(next.at, fromAdapter_.front().second);
      fromAdapter_.pop_front();
      break;
    case Due::ReplyByte: {
      Outgoing &out = replies_[next.which];
      Deliver(out, port);
      if (out.next == out.reply.bytes.size()) {
        stations_[out.station].ReplySent();
        if (log_)
          log_(out.corrupted ? "TX, garbled on the line:" : "TX", out.reply.bytes);
        replies_.erase(replies_.begin() + static_cast<long>(next.which));
      }
      break;
    }
    case Due::UsbBatch: {
      const Bytes batch = usb_.TakeDue(next.at);
      toHost.insert(toHost.end(), batch.begin(), batch.end());
      break;
    }
    case Due::Nothing: break;
    }
  }
  Prune(now);
  return toHost;
}

void Bus::Hear(const HostFrame &frame) {
  // Only station spans count, since the host's own span covers its frame. The comparisons are
  // strict: transmissions that merely touch do not collide.
  const bool garbled = std::any_of(spans_.begin(), spans_.end(), [&frame](const Span &s) {
    return s.source >= 0 && s.start < frame.end && s.end > frame.start;
  });
  if (log_)
    log_(garbled ? "RX, garbled on the line:" : "RX", frame.bytes);
  if (garbled)
    return;
  for (size_t i = 0; i < stations_.size(); ++i) {
    Station &station = stations_[i];
    if (!station.OnLine(frame.start, frame.end) || !station.Listening(frame.end) || frame.mixed ||
        !station.Understands(frame.port))
      continue;
    // The loop goes on after an answer, so several stations may reply to one frame; their spans
    // then overlap and garble each other. The span is recorded before the reply is moved from.
    if (std::optional<StationReply> reply = station.Hear(frame.bytes, frame.end, frame.known, rng_)) {
      spans_.push_back({reply->start, reply->ends.back(), static_cast<int>(i)});
      Outgoing out;
      out.station = i;
      out.reply = std::move(*reply);
      replies_.push_back(std::move(out));
    }
  }
}

void Bus::Deliver(Outgoing &out, const HostPort &port) {
  const size_t i = out.next++;
  const LineTime at = out.reply.ends[i];
  uint8_t byte = out.reply.bytes[i];
  // Checked anew for each byte, because the host may start writing in the middle of a reply.
  if (at > GarbledFrom(out)) {
    byte = Noise();
    out.corrupted = true;
  }
  const Station &station = stations_[out.station];
  if (station.Understands(port)) {
    out.received.push_back(byte);
    // A garbled reply must not pass for a good one by chance.
    while (out.corrupted && out.next == out.reply.bytes.size() && CrcHolds(out.received))
      out.received.back() = byte = Noise();
    usb_.Add(at, byte);
    return;
  }
  // At another rate or parity the host's receiver makes a character of noise
  // of every character time of its own that the reply occupies.
  const DeviceState &s = station.State();
  // The fraction carries over between bytes. With equal character sizes, a reply at 9600 heard at
  // 19200 gives two noise bytes per byte; one at 19200 heard at 9600 gives one for every second
  // byte, beginning with the first.
  out.surplus += static_cast<double>(CharacterTime(BaudRate(s.baud), CharacterBits(s.parity)).count()) /
                 static_cast<double>(HostCharacter(port).count());
  if (i == 0)
    out.surplus = std::max(out.surplus, 1.0); // its first start bit starts a character
  for (; out.surplus >= 1; out.surplus -= 1)
    usb_.Add(at, Noise());
}

// Yields the maximum time if nothing overlaps. A reply from 10 to 50 ms crossed by a host write
// from 30 to 40 ms gives 30, and its bytes stay garbled even after 40.
LineTime Bus::GarbledFrom(const Outgoing &out) const {
  const LineTime start = out.reply.start, end = out.reply.ends.back();
  LineTime from = LineTime::max();
  for (const Span &s : spans_)
    if (s.source != static_cast<int>(out.station) && s.start < end && s.end > start)
      from = std::min(from, std::max(s.start, start));
  return from;
}

// These bytes reach only the adapter's receiving side: no span is recorded, so they garble neither
// frames nor replies.
void Bus::Interfere(LineTime from) {
  const auto character = HostCharacter(pendingPort_);
  for (size_t i = 0; i < noiseAfterFrame_; ++i) {
    const uint8_t any = static_cast<uint8_t>(std::uniform_int_distribution<int>(0, 255)(rng_));
    const uint8_t byte = i % 3 == 0 ? static_cast<uint8_t>(1 + any % 8) : i % 3 == 1 ? uint8_t{0x04} : any;
    FromAdapter(from + character * static_cast<long>(i + 1), byte);
  }
}

void Bus::FromAdapter(LineTime at, uint8_t byte) {
  // Noise may already be queued for later than a new echo byte, so appending would break the time
  // order Upcoming relies on when it looks only at the front. Bytes with equal times keep their
  // order of insertion.
  const auto later = std::upper_bound(fromAdapter_.begin(), fromAdapter_.end(), at,
                                      [](LineTime t, const std::pair<LineTime, uint8_t> &b) { return t < b.first; });
  fromAdapter_.insert(later, {at, byte});
}

uint8_t Bus::Noise() {
  return NoiseBytes[std::uniform_int_distribution<size_t>(0, std::size(NoiseBytes) - 1)(rng_)];
}

void Bus::Prune(LineTime now) {
  // A span matters while a frame or reply it could overlap is still to come.
  LineTime horizon = now;
  if (!frames_.empty())
    horizon = std::min(horizon, frames_.front().start);
  if (!pendingEnds_.empty())
    horizon = std::min(horizon, pendingEnds_.front() - HostCharacter(pendingPort_));
  for (const Outgoing &out : replies_)
    horizon = std::min(horizon, out.reply.start);
  // Spans ending exactly at the horizon can go, as the overlap tests are strict. A reply begun at
  // 10 ms and still going out at 40 keeps a span that ended at 20.
  spans_.erase(std::remove_if(spans_.begin(), spans_.end(), [horizon](const Span &s) { return s.end <= horizon; }),
               spans_.end());
}

} // namespace simdev
