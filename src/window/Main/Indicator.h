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
