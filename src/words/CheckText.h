// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The line check's report in the operator's words: what was counted, the
// turnaround with a few bars, what the line showed and the advice.
#include "exchange/CheckSummary.h"
#include "exchange/FindPlan.h"

#include <QString>
#include <QStringList>

// The lines of the report for the device at `at`, in order.
QStringList CheckReport(const CheckSummary &summary, const FoundDevice &at);
// "점검 중 12/100: 응답 11", for the progress line.
QString CheckProgressText(int done, int total, int answered);
// The two notes of Ctrl+C: ending after the exchange in flight, and at once.
QString CheckFirstStopNote();
QString CheckSecondStopNote();
// One advice line.
QString AdviceText(const CheckAdviceLine &advice);
