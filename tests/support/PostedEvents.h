// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Events are delivered in the order they were posted: once one posted now
// has arrived, everything queued before it has been handled.
#include <QCoreApplication>
#include <QTest>

inline bool PostedEventsDelivered(int timeoutMs = 5000) {
  bool delivered = false;
  QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { delivered = true; }, Qt::QueuedConnection);
  return QTest::qWaitFor([&] { return delivered; }, timeoutMs);
}
