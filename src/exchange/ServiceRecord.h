// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The service record: one row for every setting attempt ("set"), every
// communication test kept on record ("test") and every device a search
// lists ("found"), in one column order wherever it is written.
#include "exchange/FindPlan.h"
#include "exchange/TrafficTap.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

struct ServiceRow {
  QDateTime time;
  QString event;       // "set", "test", "found"
  TrafficPlace place;  // the port and its device; the line setting is in `at`
  QString adapter;     // the adapter's serial number or by-id name, where known
  QString model;       // set: the model's name (ModelName)
  FoundDevice at;      // set: before; test: talked at; found: as found
  std::optional<FoundDevice> asked; // set: the settings asked for
  QString outcome;     // the exchange's verdict, "no reply", "port failed" ...
  QString check;       // set: the test at the new settings, "OK", "failed" or "not run"
};

// A row of `event` at the port of the PORT field's text, talked to at `at`,
// with the time now and the adapter as the port list knows it.
ServiceRow ServiceRowAt(const QString &event, const QString &portField, const FoundDevice &at);

// The model table's name of the model index; empty when none is chosen.
QString ModelName(int model);

extern const QString CheckNotRun; // "not run"
extern const QString PortFailed;  // "port failed": nothing could be sent
extern const QString FoundOutcome; // "answered": a found row's device answered a probe

QByteArray ServiceHeader();
QByteArray ServiceLine(const ServiceRow &row);
