#pragma once
// The flash of the transmit and receive indicators: once armed (flag on,
// count 2) an indicator turns lit at the next two ticks of its timer and
// returns to rest at the third.
#include <QColor>
#include <cstdint>

// The form library's colours the indicators use.
const QColor clYellow(255, 255, 0);
const QColor clGreen(0, 128, 0);
const QColor clRed(255, 0, 0);

enum class LedStep { None, Lit, Rest };

// One timer tick: what the indicator shows now. Lit counts ledCount down;
// Rest switches ledOn off; nothing happens while ledOn is off.
LedStep LedTick(bool &ledOn, uint8_t &ledCount);

class QLabel;
class QRect;
class QString;
class QWidget;

// Paints an indicator panel and its caption.
void ShowLedLook(QLabel *led, const QColor &panel, const QColor &caption);

// One tick of an indicator whose resting panel colour is restColour; the lit
// look swaps the panel and caption colours. A panel at rest is never repainted.
void TickLed(QLabel *led, const QColor &restColour, bool &ledOn, uint8_t &ledCount);

// An indicator panel at rest: its caption in yellow on restColour.
QLabel *NewLed(QWidget *parent, const char *name, const QString &caption, const QColor &rest, const QRect &place);
