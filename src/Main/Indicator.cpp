/*
 * Flashes two LED labels for a counted number of timer ticks, then returns each to its resting
 * colours. A timer handler passes its label, flag and count to TickLed, which repaints as
 * LedTick's step says; a flash starts when the flag and count are set.
 */
#include "Main/Indicator.h"

#include "Main/TFMmain.h"

#include <QLabel>
#include <QPalette>

LedStep LedTick(bool &ledOn, uint8_t &ledCount) {
  if (!ledOn)
    return LedStep::None;
  if (ledCount > 0) {
    --ledCount;
    return LedStep::Lit;
  }
  // A count of 2 gives two Lit ticks, then Rest on the third.
  ledOn = false;
  return LedStep::Rest;
}

void ShowLedLook(QLabel *led, const QColor &panel, const QColor &caption) {
  QPalette palette = led->palette();
  palette.setColor(QPalette::Window, panel);
  palette.setColor(QPalette::WindowText, caption);
  led->setPalette(palette);
}

void TickLed(QLabel *led, const QColor &restColour, bool &ledOn, uint8_t &ledCount) {
  switch (LedTick(ledOn, ledCount)) {
  case LedStep::Lit:
    ShowLedLook(led, clYellow, restColour);
    break;
  case LedStep::Rest:
    ShowLedLook(led, restColour, clYellow);
    break;
  case LedStep::None:
    break; // a panel at rest is never repainted
  }
}

// Each timer rests again once its flash is over.
void TFMmain::TimerTXTimer() {
  TickLed(LED_TX, clGreen, TxLedOn, TxLedCount);
  RestTimers();
}

void TFMmain::TimerRXTimer() {
  TickLed(LED_RX, clRed, RxLedOn, RxLedCount);
  RestTimers();
}
