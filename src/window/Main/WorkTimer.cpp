/*
 * Switches a timer on or off; start() on an active QTimer would restart its interval.
 */
#include "window/Main/WorkTimer.h"

#include <QTimer>

void RunWhile(QTimer *timer, bool run) {
  if (!run)
    timer->stop();
  else if (!timer->isActive())
    timer->start();
}
