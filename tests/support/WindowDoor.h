#pragma once
// The one door through which tests look at and set the window's run-time
// state, which the window otherwise only shows.
#include "exchange/PortConnection.h"
#include "exchange/WindowWaiting.h"
#include "window/Main/TFMmain.h"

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
};
