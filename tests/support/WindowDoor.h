#pragma once
// The one door through which tests look at and set the window's run-time
// state, which the window otherwise only shows.
#include "exchange/PortConnection.h"
#include "exchange/WindowWaiting.h"
#include "window/Main/TFMmain.h"
#include "window/widgets/ErrorReport.h"
#include <memory>

struct TFMmainTestAccess {
  static ExchangeSession &Rcv(TFMmain &w) { return w.ComPort1->Session(); }
  static bool &TxLedOn(TFMmain &w) { return w.txLedOn_; }
  static bool &RxLedOn(TFMmain &w) { return w.rxLedOn_; }
  static uint8_t &TxLedCount(TFMmain &w) { return w.txLedCount_; }
  static uint8_t &RxLedCount(TFMmain &w) { return w.rxLedCount_; }
  static const LineConnection &ComPort1(const TFMmain &w) { return *w.ComPort1; }
  static QTimer *TimerTX(const TFMmain &w) { return w.TimerTX; }
  static QTimer *TimerRX(const TFMmain &w) { return w.TimerRX; }
  // ComPort1 is open.
  static bool Connected(const TFMmain &w) { return w.CheckConnect(); }
  // The port name ComPort1 was last opened at ("COM" + PORT field).
  static QString PortName(const TFMmain &w) { return w.port_->Line().PortName(); }
  // Timer10 ticks: a collection is being counted down.
  static bool Collecting(const TFMmain &w) { return w.Timer10->IsActive(); }
  // From now on the window's connection is `connection` (on a line and a
  // clock of the test's own), which must outlive the window.
  static void UseConnection(TFMmain &w, LineConnection &connection) {
    connection.SetTap(&w.Traffic);
    w.timer10_ = std::make_unique<WindowWaiting>(connection, [&w] { RunHandler([&w] { w.RCVDataHandle(); }); });
    w.Timer10 = w.timer10_.get();
    w.ComPort1 = &connection;
  }
};
