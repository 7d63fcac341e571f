#pragma once
// Finds a device whose ID and line setting are unknown: probes every ID at
// every line setting with a one-register read. The finder's waiting policy
// on the connection it is given: it sends its probes on its own schedule,
// woken by the connection's clock (no blocking waits).
#include "exchange/FindPlan.h"
#include "exchange/FindSweep.h"
#include "exchange/LineConnection.h"
#include "exchange/ProbeTiming.h"
#include "protocol/Frames.h"
#include "protocol/ProbeReplies.h"
#include "serial/PortFailure.h"

#include <QObject>
#include <QString>
#include <memory>

enum class FindEnd { Finished, Stopped, PortFailed, PortLost };

// How a found device answered the probe that confirmed it.
struct FindAnswer {
  // FindValid; FindException: it is there and refused the read; FindGarbled:
  // it answered only with frames of a reply's shape whose CRC fails.
  VerdictKind how = VerdictKind::FindValid;
  // From the end of the probe on the wire to the first byte of the reply,
  // the adapter's delivery delay included.
  qint64 turnaroundUs = 0;
};

struct FindRequest {
  QString portField;       // as the PORT field: the port is "COM" + portField
  std::optional<DeviceId> id; // the ID field's; probed first when it is an ID 1..247
  int baudIndex = 0;       // the fields' line setting, probed first (-1: none chosen)
  int parityIndex = 0;
  bool wholeSweep = false; // false: end at the first device found
  int lastId = HighestId;  // IDs 1..lastId are probed (a shorter sweep for tests)
  int maxTurnaroundMs = DefaultMaxTurnaroundMs; // the slowest device waited for
  // How late the adapter hands received bytes over; none: from the port's
  // latency timer where the system shows it.
  std::optional<int> deliveryMs;
};

class DeviceFinder : public QObject {
  Q_OBJECT
public:
  // The connection must outlive the finder.
  explicit DeviceFinder(LineConnection &connection, QObject *parent = nullptr);
  ~DeviceFinder() override; // releases the port

  // Opens the port at the first line setting and starts probing. When the
  // port cannot be opened nothing is sent, Running() is false on return and
  // Ended(PortFailed) follows from the event loop.
  void Start(const FindRequest &request);
  // Stops at once: the port is released and Ended(Stopped) emitted before
  // this returns. Does nothing when not running.
  void Stop();
  bool Running() const { return running_; }
  // Why the port last failed to open.
  const PortFailure &Failure() const { return failure_; }
  // Every probe and what is heard after it passes tap (none: nothing is
  // kept), at the port and line setting in use.
  void SetTap(TrafficTap *tap) { connection_.SetTap(tap); }
  // Whole sweep or end at the first find, also while running.
  void SetWholeSweep(bool value);

signals:
  // A probe is going out: `done` probes of `total` sent, this one included.
  void Progress(int done, int total, FoundDevice trying, qint64 msLeft);
  void Found(FoundDevice device, FindAnswer answer);
  void FrameSent(const ByteBlock &frame);   // every probe, for logs
  void FrameReceived(const QString &bytes); // every arrival, one character per byte
  void Ended(FindEnd how);                  // the port is already released

private:
  void Advance();
  bool UseLine(const LineSetting &line); // false: the port is lost
  void Receive(const QString &text);
  void TakeReplies(const ProbeReplies::Heard &heard, qint64 heardAt);
  FindAnswer AnswerOf(VerdictKind how, int replyBytes, qint64 heardAt) const;
  void FlushHeld();
  void Finish(FindEnd how);
  qint64 Elapsed() const { return connection_.Clock().NowMs() - startMs_; } // the sweep's time
  void WaitFor(qint64 ms); // the current step's wait; 0 ms once it is answered
  void StopWaiting();

  LineConnection &connection_;
  std::unique_ptr<FindSweep> sweep_;
  LineClock::WakeId wait_ = 0;
  ProbeReplies replies_;
  qint64 startMs_ = 0;
  qint64 probeSentAt_ = 0; // the probe in flight went out, in the sweep's time
  int deliveryMs_ = DefaultDeliveryMs;
  qint64 heldSince_ = -1; // bytes that may still begin an echo or a reply are held since
  bool drainFirst_ = false;
  QString portField_;                   // as the PORT field: "COM" + this
  PortFailure failure_;
  bool running_ = false;
};
