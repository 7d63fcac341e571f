// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The service record: one row for every setting attempt ("set"), every
// communication test kept on record ("test"), every device a search lists
// ("found") and every line check ("check"), in one column order wherever it
// is written.
#include "exchange/CheckSummary.h"
#include "exchange/FindPlan.h"
#include "exchange/TrafficTap.h"
#include "protocol/ModelTable.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

// A setting's check: the test at the new settings.
enum class SetCheck {
  None,   // not a setting's row
  NotRun, // "not run"
  Passed, // "OK"
  Failed, // "failed"
};
inline SetCheck CheckOf(bool passed) { return passed ? SetCheck::Passed : SetCheck::Failed; }

struct ServiceRow {
  QDateTime time;
  QString event;       // "set", "test", "found", "check"
  TrafficPlace place;  // the port and its device; the line setting is in `at`
  QString adapter;     // the adapter's serial number or by-id name, where known
  QString model;       // set: the model's name (ModelName)
  FoundDevice at;      // set: before; test: talked at; found: as found
  std::optional<FoundDevice> asked; // set: the settings the frame carried (AskedBy)
  // The exchange's verdict (found: how it answered, FindValid, FindException
  // or FindGarbled); none: the port failed and
  // nothing was sent ("port failed").
  std::optional<Verdict> outcome;
  SetCheck check = SetCheck::None;
  // found: the turnaround of the reply that confirmed the device.
  std::optional<qint64> turnaroundUs;
  // check: what the line check added up to (its outcome is this, not a verdict).
  std::optional<CheckSummary> lineCheck;
};

// A row of `event` at the port of the PORT field's text, talked to at `at`,
// with the time now and the adapter as the port list knows it.
ServiceRow ServiceRowAt(const QString &event, const QString &portField, const FoundDevice &at);

// "Torvane A1", "Torvane B2", "Torvane C3": the model as the record keeps it.
QString ModelName(DeviceModel model);

// The new settings a setting frame of `model` carried, byte for byte: the
// new ID's low byte (300 gives 44) and the indices as sent (0xFF where none
// was chosen); none when the frame is no setting frame of that model.
std::optional<FoundDevice> AskedBy(int model, const ByteBlock &frame);

// One column of the service record: its name in the header, and how a row's
// cell is made. The table is the header's and every row's order.
struct ServiceColumn {
  const char *name;
  QString (*cell)(const ServiceRow &row);
};
const std::vector<ServiceColumn> &ServiceColumns();

QByteArray ServiceHeader();
QByteArray ServiceLine(const ServiceRow &row);
