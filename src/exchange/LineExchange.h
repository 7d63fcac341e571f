#pragma once
// One command frame and its reply on a serial port of our own, taken in as
// the window takes them: a 10 ms tick drives the response collection, the
// local echo of the frame is stripped, and the collection is interpreted. A
// collection that may still be the echo's start is held, not judged.
// It waits in a local event loop, so it needs a Qt application object and no
// window.
#include "protocol/ProbeEcho.h"
#include "protocol/Response.h"
#include "protocol/ResponseCollector.h"
#include "serial/TComPort.h"
#include <QObject>
#include <QTimer>

struct ExchangeResult {
  bool replied = false;    // false: nothing but our echo arrived in time
  ResponseOutcome outcome; // the interpretation of the reply
};

class LineExchange : public QObject {
  Q_OBJECT
public:
  // How long the line may stay silent after a frame is written.
  static constexpr int ReplyWaitMs = 1000;

  explicit LineExchange(QObject *parent = nullptr);

  // Opens the port as a connect does; raises EComPortError when it cannot.
  void Open(const QString &portField, int baudIndex, int parityIndex);
  void Close();

  // Writes the frame (EComPortError when that fails) and returns the first
  // collection that holds more than the echo, or silence.
  ExchangeResult Exchange(const ByteBlock &frame, const QString &idText);

signals:
  void FrameSent(const ByteBlock &frame);
  void FrameReceived(const QString &bytes); // one collection, echo included

private:
  void Receive();

  TComPort port_;
  QTimer tick_;
  ResponseCollector collector_;
  ProbeEcho echo_; // also holds a reply's head that looks like the echo's
};
