#pragma once
// The console program's waiting policy on a connection: one command frame
// and its reply, judged as the window judges it. It ends as soon as a whole
// reply of the expected shape is in; a reply that pauses on its way is
// waited for while there is time; anything else is decided at the quiet
// time, as the window decides it, and silence at the deadline. Exchange
// waits in a local event loop, so it needs a Qt application object and no
// window; Begin runs in the connection's own time.
#include "exchange/LineConnection.h"
#include <QObject>
#include <functional>
#include <memory>

class PortConnection;

class LineExchange : public QObject {
  Q_OBJECT
public:
  // How long the line may stay silent after a frame is written.
  static constexpr int ReplyWaitMs = ExchangeSession::ReplyWaitMs;

  // On a connection of its own on the serial port, in the machine's time.
  explicit LineExchange(QObject *parent = nullptr);
  // On the connection given.
  explicit LineExchange(LineConnection &connection, QObject *parent = nullptr);
  ~LineExchange() override;

  // Every frame and collection passes tap, which the port and line setting
  // of each Open reach; none: nothing is kept.
  void SetTap(TrafficTap *tap) { connection_.SetTap(tap); }

  // Opens the port as a connect does; raises EComPortError when it cannot.
  void Open(const QString &portField, const LineSetting &setting) { connection_.Open(portField, setting); }
  // Another setting on the open port, what is known of its adapter kept;
  // raises as Open.
  void Change(const LineSetting &setting) { connection_.Change(setting); }
  void Close() { connection_.Close(); }
  const LineKnowledge &Known() const { return connection_.Known(); }

  // Writes the frame (EComPortError when that fails) and returns the verdict
  // of the first collection that holds more than the echo, or what the
  // exchange came to after waitMs: NoReply, EchoOnly or Undecided.
  Verdict Exchange(const ByteBlock &frame, DeviceId id, int waitMs = ReplyWaitMs);
  // The same without waiting: done is called with the verdict, from the
  // connection's clock or an arrival.
  void Begin(const ByteBlock &frame, DeviceId id, int waitMs, std::function<void(const Verdict &)> done);
  // The exchange begun ends here without a verdict and done is not called;
  // on record it stays open until the connection ends it.
  void Abandon();
  // A setting frame to `id`, which many devices confirm with a copy of it.
  // While the line's adapter is not known, the communication test to `id`
  // goes first to learn it (what it comes to is no reason to stop); when one
  // exact copy still leaves the setting Undecided, one more test decides it
  // by what it teaches.
  Verdict Setting(const ByteBlock &frame, DeviceId id, int waitMs = ReplyWaitMs);
  // Sends nothing for ms and returns what arrived meanwhile, together with
  // anything that came after the last exchange ended (a second answer to its
  // frame), announced as one collection; empty when the line stayed quiet.
  QString Listen(int ms);

signals:
  void FrameSent(const ByteBlock &frame);
  void FrameReceived(const QString &bytes); // one collection, echo included
  void Arrived(const QString &bytes);       // every arrival while an exchange waits, as it comes

private:
  struct Waiting; // the exchange under way
  void Tick();
  void Judge(const QString &received);
  void Finish();

  std::unique_ptr<PortConnection> own_;
  LineConnection &connection_;
  std::unique_ptr<Waiting> waiting_;
};
