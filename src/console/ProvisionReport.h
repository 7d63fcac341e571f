// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a provision run reports: one line (or JSON object) per unit taken, a
// summary at the end, and the lines that tell the operator what the run is
// waiting for and what to do.
#include "console/CliResult.h"
#include <QJsonObject>
#include <QString>
#include <optional>
#include <vector>

struct ProvisionUnit {
  int number = 0;                 // 1, 2, ... in the order the units were taken
  CliResult set;                  // at the arrival setting; newLine: the settings given
  std::optional<CliResult> check; // the test at the new settings; nothing when not run
};

struct ProvisionSummary {
  std::vector<int> checked;     // IDs given and checked at their new settings
  std::vector<int> checkFailed; // given and confirmed, but the check failed or was not run
  std::vector<int> unconfirmed; // the setting got no valid confirmation
  std::vector<int> skipped;     // never given: a device answered there, or it is the arrival ID
};

// "장치 1: ID 10, 19200, EVEN 설정 완료, 통신 TEST OK"
QString UnitText(const ProvisionUnit &unit);
QJsonObject UnitJson(const ProvisionUnit &unit);
QString SummaryText(const ProvisionSummary &summary);
QJsonObject SummaryJson(const ProvisionSummary &summary, const QString &port);

// Lines for the operator (standard error).
QString WaitingNote(const FoundDevice &arrival);
QString OverlapNote(const FoundDevice &arrival);
QString ExceptionNote(const CliResult &probe);
QString StillThereNote(const FoundDevice &arrival);
QString SkippedNote(const FoundDevice &answering);
QString ArrivalIdNote(int id);
QString NoIdLeftNote();
QString NotGivenAgainNote(int id);
// What Ctrl+C (or SIGTERM) is answered with, the first time and the second.
QString FirstStopNote();
QString SecondStopNote();
