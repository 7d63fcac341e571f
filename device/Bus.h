#pragma once
// A 2-wire half-duplex RS-485 line with the host's adapter at one end and
// any number of devices on it, played in line time without any I/O: the host's
// bytes go in as they are written, the bytes the host receives come out.
//
// Everything sent occupies the line for its wire time. The host's characters
// less than 3.5 character times apart are one frame to the devices, so two
// requests too close together fail their CRC and neither is answered. Two
// senders at once garble each other: a frame of the host's that overlaps a
// reply is heard by nobody, and the reply's bytes from the moment the other
// sender started arrive as noise. A device hears a frame only at its own baud
// rate and parity and only while it is not busy answering; a reply at a rate
// or parity other than the host's arrives as noise too. Noise bytes are ones
// a receiver makes of a framing error (00, F8, FC, FE, FF), so none of them
// can be a reply's unit ID.
#include "device/LineAdapter.h"
#include "device/Station.h"

#include <deque>
#include <functional>

namespace simdev {

// How the devices tell where a frame of the host's ends: after 3.5 character
// times of silence, as Modbus RTU says; or by the length its function gives,
// for a host on a pty, whose writes reach the line when the machine gets
// round to them, so the silence between them is not the host's.
enum class Framing { BySilence, ByLength };

struct LineOptions {
  std::vector<StationOptions> stations;
  AdapterOptions adapter;
  unsigned seed = 1; // jitter, noise, ignored requests
  Framing framing = Framing::BySilence;
  // Interference: after each frame of the host's this many bytes reach the
  // host, shaped as the heads of replies are (a likely ID 1..8, 04, any byte).
  size_t noiseAfterFrame = 0;
};

class Bus {
public:
  using Logger = std::function<void(const char *what, const Bytes &bytes)>;

  // start: the line time the devices' join and leave delays count from.
  explicit Bus(const LineOptions &options, Logger log = {}, LineTime start = LineTime{});

  // Bytes the host wrote at 'now' with its port as given.
  void HostWrote(const Bytes &bytes, LineTime now, const HostPort &port);
  // Plays the line up to now; the bytes the host receives by then, its port
  // as given.
  Bytes Advance(LineTime now, const HostPort &port);
  // When something next happens on the line; nothing while all is quiet.
  std::optional<LineTime> NextEvent() const;
  bool Quiet() const { return !NextEvent(); }

  const std::vector<Station> &Stations() const { return stations_; }
  // A device is plugged in, or out, at 'at': it hears the frames that are
  // wholly on the line while it is.
  void Join(size_t station, LineTime at) { stations_.at(station).Join(at); }
  void Leave(size_t station, LineTime at) { stations_.at(station).Leave(at); }

private:
  struct Span { // someone on the line; source -1 is the host
    LineTime start, end;
    int source;
  };
  struct HostFrame {
    Bytes bytes;
    LineTime start, end;
    LineTime known; // when the devices can tell it has ended
    HostPort port;
    bool mixed; // characters at more than one setting: garbage to every device
  };
  struct Outgoing { // a reply on its way to the host
    size_t station;
    StationReply reply;
    size_t next = 0;
    Bytes received;        // what the host gets of it, while the rates agree
    bool corrupted = false;
    double surplus = 0;    // host characters owed for bytes at another rate
  };

  struct Next;
  Next Upcoming() const;
  std::chrono::nanoseconds FrameEndingSilence() const; // after the pending characters
  void EndPendingFrames(bool all);
  void Hear(const HostFrame &frame);
  void Deliver(Outgoing &out, const HostPort &port);
  LineTime GarbledFrom(const Outgoing &out) const;
  uint8_t Noise();
  void Interfere(LineTime from); // the interference after a frame
  void FromAdapter(LineTime at, uint8_t byte); // in the order of their times
  void Prune(LineTime now);

  std::vector<Station> stations_;
  AdapterOptions adapter_;
  Framing framing_;
  size_t noiseAfterFrame_;
  Logger log_;
  std::mt19937 rng_;
  UsbBatcher usb_;

  LineTime hostIdleFrom_{}; // the end of the host's latest character
  size_t transmitted_ = 0;  // bytes the host has sent since it last switched to sending
  Bytes pending_;           // host bytes not yet framed, with the end of each
  std::vector<LineTime> pendingEnds_;
  HostPort pendingPort_;    // the setting the latest was sent at ...
  bool pendingMixed_ = false; // ... or more than one
  std::deque<HostFrame> frames_; // framed, heard when they end
  std::deque<std::pair<LineTime, uint8_t>> fromAdapter_; // stray, echo and interference bytes
  std::vector<Outgoing> replies_;
  std::vector<Span> spans_;
};

} // namespace simdev
