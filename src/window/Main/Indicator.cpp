/*
 * Runs an indicator's flash as a small countdown and paints each step on its label. The flag and
 * the count belong to the caller and are changed in place through references, so each indicator
 * needs its own pair, passed again at each tick.
 */
#include "window/Main/Indicator.h"

#include "window/widgets/ControlKit.h"
#include "window/widgets/UiLook.h"

#include <QLabel>

LedStep LedTick(bool &ledOn, uint8_t &ledCount) {
  if (!ledOn)
    return LedStep::None;
  if (ledCount > 0) {
    --ledCount;
    return LedStep::Lit;
  }
  // The count is already 0 here, so clearing the flag is enough; arming sets both again.
  ledOn = false;
  return LedStep::Rest;
}

void ShowLedLook(QLabel *led, const QColor &panel, const QColor &caption) {
  // A copy of the label's own palette, so the colour roles not set here stay as they were.
  QPalette palette = led->palette();
  palette.setColor(QPalette::Window, panel);
  palette.setColor(QPalette::WindowText, caption);
  led->setPalette(palette);
}

void TickLed(QLabel *led, const QColor &restColour, bool &ledOn, uint8_t &ledCount) {
  switch (LedTick(ledOn, ledCount)) {
  case LedStep::Lit: ShowLedLook(led, clYellow, restColour); break;
  case LedStep::Rest: ShowLedLook(led, restColour, clYellow); break;
  case LedStep::None: break;
  }
}

QLabel *NewLed(QWidget *parent, const char *name, const QString &caption, const QColor &rest, const QRect &place) {
  auto *led = NewPanel<QLabel>(parent, name, rest, QFrame::Raised);
  led->setText(caption);
  led->setAlignment(Qt::AlignCenter);
  led->setFont(UiFont(16, true));
  led->setGeometry(place);
  ShowLedLook(led, rest, clYellow);
  return led;
}
