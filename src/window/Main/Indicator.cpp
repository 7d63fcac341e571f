#include "window/Main/Indicator.h"

LedStep LedTick(bool &ledOn, uint8_t &ledCount) {
  if (!ledOn)
    return LedStep::None;
  if (ledCount > 0) {
    --ledCount;
    return LedStep::Lit;
  }
  ledOn = false;
  return LedStep::Rest;
}
