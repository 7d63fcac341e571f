#pragma once
// One command frame and its reply on a serial port of our own, judged by the
// same exchange session as the window's. It ends as soon as a whole reply of
// the expected shape is in; a reply that pauses on its way is waited for
// while there is time; anything else is decided at the quiet time, as the
// window decides it. It waits in a local event loop, so it needs a Qt
// application object and no window.
#include "exchange/ExchangeSession.h"
#include "serial/ComPortError.h"
#include "exchange/TrafficTap.h"
#include "serial/TComPort.h"
#include <QObject>
#include <QTimer>

using ExchangeResult = Judgement;

class LineExchange : public QObject {
  Q_OBJECT
public:
  // How long the line may stay silent after a frame is written.
  static constexpr int ReplyWaitMs = 1000;

  explicit LineExchange(QObject *parent = nullptr);

  // Every frame and collection passes tap, which the port and line setting
  // of each Open reach; none: nothing is kept.
  void SetTap(TrafficTap *tap);

  // Opens the port as a connect does; raises EComPortError when it cannot.
  void Open(const QString &portField, int baudIndex, int parityIndex);
  void Close();

  // Writes the frame (EComPortError when that fails) and returns the first
  // collection that holds more than the echo, or silence after waitMs.
  ExchangeResult Exchange(const ByteBlock &frame, const QString &idText, int waitMs = ReplyWaitMs);
  // Sends nothing for ms and returns what arrived meanwhile, together with
  // anything that came after the last exchange ended (a second answer to its
  // frame), announced as one collection; empty when the line stayed quiet.
  QString Listen(int ms);

signals:
  void FrameSent(const ByteBlock &frame);
  void FrameReceived(const QString &bytes); // one collection, echo included

private:
  void Receive();

  TComPort port_;
  QTimer tick_;
  ExchangeSession session_;
  TrafficTap *tap_ = nullptr;
};
