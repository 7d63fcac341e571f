// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/CliProvision.h"
#include "console/ProvisionReport.h"
#include "console/StopRequests.h"
#include "exchange/LineExchange.h"
#include "exchange/Outcomes.h"
#include "exchange/PortConnection.h"
#include "exchange/ProbeTiming.h"
#include "protocol/DeviceId.h"
#include "protocol/Errors.h"
#include "serial/ComPortError.h"
#include <QJsonDocument>
#include <algorithm>

namespace {

LineSetting SettingOf(const FoundDevice &device) { return {device.baudIndex, device.parityIndex}; }

// A probe waits for the slowest device's answer, and for a second answer
// after it: a unit is taken only when it answered alone.
int ProbeCycleMs(const LineSetting &line) { return ThoroughWaitMs(line, DefaultMaxTurnaroundMs, DefaultDeliveryMs); }


class Provision {
public:
  Provision(const CliOptions &options, CliConsole &console, CliRecords &records, LineConnection &connection)
      : o_(options), console_(console), records_(records), line_(connection), clock_(connection.Clock()),
        arrival_(options.arrival),
        newLine_{options.newBaudIndex, options.newParityIndex}, talkingAt_(options.arrival), nextId_(options.firstId) {
    line_.SetTap(&records.Tap());
    if (o_.verbose) {
      QObject::connect(&line_, &LineExchange::FrameSent, [this](const ByteBlock &f) { console_.Sent(f); });
      QObject::connect(&line_, &LineExchange::FrameReceived,
                       [this](const QString &bytes) { console_.Received(bytes); });
    }
  }

  int Run();

private:
  enum class Heard { Nothing, Overlap, Exception, StillThere };

  bool Stopping() const { return StopRequests::Count() >= 1; }
  int MsLeft(qint64 deadline) const { return static_cast<int>(std::max<qint64>(0, deadline - clock_.NowMs())); }
  bool StoppingNow() const { return StopRequests::Count() >= 2; }
  void At(const FoundDevice &talk);
  Verdict Send(const ByteBlock &frame, int id, int waitMs);
  std::optional<int> FreeId();
  bool AwaitUnit();
  void Take(int id);
  void Report(const ProvisionUnit &unit);
  void Print(const QJsonObject &json, const QString &text);

  const CliOptions &o_;
  CliConsole &console_;
  CliRecords &records_;
  LineExchange line_;
  LineClock &clock_;
  const FoundDevice arrival_;
  const LineSetting newLine_;
  std::optional<LineSetting> open_;
  FoundDevice talkingAt_;
  int nextId_;
  int taken_ = 0;
  bool troubled_ = false; // the last unit failed: it may still be at the arrival setting
  ProvisionSummary summary_;
};

// The port open at the setting of the device talked to next, which a port
// failure names.
void Provision::At(const FoundDevice &talk) {
  talkingAt_ = talk;
  if (open_ == SettingOf(talk)) return;
  const bool open = open_.has_value();
  open_.reset();
  // The same port at another setting: what its probes taught of the adapter holds.
  if (open) line_.Change(SettingOf(talk));
  else line_.Open(o_.port, SettingOf(talk));
  open_ = SettingOf(talk);
}

Verdict Provision::Send(const ByteBlock &frame, int id, int waitMs) {
  talkingAt_.id = id;
  return line_.Exchange(frame, DeviceId(id), waitMs);
}

void Provision::Print(const QJsonObject &json, const QString &text) {
  if (o_.json)
    console_.Out() << QJsonDocument(json).toJson(QJsonDocument::Compact) << '\n';
  else
    console_.Out() << text << '\n';
  console_.Out().flush();
}

// The next ID that no device answers at the new setting; the ones that
// answer are skipped for good.
std::optional<int> Provision::FreeId() {
  At({nextId_, newLine_.baudIndex, newLine_.parityIndex});
  for (; nextId_ <= HighestId; ++nextId_) {
    if (Stopping()) return std::nullopt;
    if (nextId_ == arrival_.id && SettingOf(arrival_) == newLine_) {
      summary_.skipped.push_back(nextId_);
      console_.Note(ArrivalIdNote(nextId_));
      continue;
    }
    const Verdict reply = Send(BuildProbeFrame(static_cast<uint8_t>(nextId_)), nextId_, ProbeCycleMs(newLine_));
    if (!reply.Replied() && line_.Listen(0).isEmpty()) return nextId_;
    summary_.skipped.push_back(nextId_);
    console_.Note(SkippedNote(talkingAt_));
  }
  console_.Note(NoIdLeftNote());
  return std::nullopt;
}

// Probes the arrival setting until one unit answers there alone; false when
// stopped first. After a unit in trouble the setting must fall quiet first,
// for two probes running, lest one late answer pass for the unit's leaving.
bool Provision::AwaitUnit() {
  constexpr int QuietEnough = 2;
  At(arrival_);
  console_.Note(WaitingNote(arrival_));
  int quietProbes = troubled_ ? 0 : QuietEnough;
  Heard said = Heard::Nothing;
  while (!Stopping()) {
    const qint64 cycle = clock_.NowMs() + ProbeCycleMs(SettingOf(arrival_));
    const Verdict reply = Send(BuildProbeFrame(static_cast<uint8_t>(arrival_.id)), arrival_.id, MsLeft(cycle));
    const QString more = line_.Listen(MsLeft(cycle));
    CliResult probe(QStringLiteral("provision"), o_.port, arrival_, VerdictKind::NoReply);
    probe.verdict = AnswerTo(reply, TestFunction, &probe.exceptionCode);
    Heard heard = Heard::Nothing;
    if (!reply.Replied() && more.isEmpty()) {
      if (++quietProbes < QuietEnough) continue;
    } else if (quietProbes < QuietEnough) {
      quietProbes = 0;
      heard = Heard::StillThere;
    } else if (Succeeded(probe) && more.isEmpty()) {
      return true;
    } else {
      heard = probe.verdict == VerdictKind::Exception ? Heard::Exception : Heard::Overlap;
    }
    if (heard == said) continue;
    said = heard;
    switch (heard) {
    case Heard::Nothing: console_.Note(WaitingNote(arrival_)); break; // what was in the way is gone
    case Heard::Overlap: console_.Note(OverlapNote(arrival_)); break;
    case Heard::Exception: console_.Note(ExceptionNote(probe)); break;
    case Heard::StillThere: console_.Note(StillThereNote(arrival_)); break;
    }
  }
  return false;
}

// Sets the unit at the arrival setting to `id` and checks it there. Once the
// setting is sent the unit is finished, its check included, unless a second
// stop request came; its row goes on record also when the port fails.
void Provision::Take(int id) {
  ProvisionUnit unit{++taken_, CliResult(QStringLiteral("provision"), o_.port, arrival_, VerdictKind::NoReply), std::nullopt};
  unit.set.newLine = FoundDevice{id, newLine_.baudIndex, newLine_.parityIndex};
  ServiceRow row = records_.Row(QStringLiteral("set"), o_.port, arrival_);
  row.model = ModelName(*o_.model);
  row.asked = unit.set.newLine;
  row.check = SetCheck::NotRun;
  try {
    talkingAt_.id = arrival_.id;
    const Verdict set = line_.Setting(BuildSetFrame(*o_.model, DeviceId(arrival_.id), DeviceId(id),
                                                    newLine_.baudIndex, newLine_.parityIndex),
                                      DeviceId(arrival_.id));
    ++nextId_; // given, or perhaps given: never again
    row.outcome = set;
    unit.set.verdict = AnswerTo(set, SetFunction, &unit.set.exceptionCode);
    if (Succeeded(unit.set) && !StoppingNow()) {
      At(*unit.set.newLine);
      const Verdict test = Send(BuildRequestFrame(DeviceId(id)), id, LineExchange::ReplyWaitMs);
      unit.check.emplace(QStringLiteral("test"), o_.port, *unit.set.newLine, VerdictKind::NoReply);
      unit.check->verdict = AnswerTo(test, TestFunction, &unit.check->exceptionCode);
      row.check = CheckOf(Succeeded(*unit.check));
    }
  } catch (const EComPortError &) {
    records_.Record(row);
    if (row.outcome) Report(unit); // set, but the port went before its check
    throw;
  }
  records_.Record(row);
  Report(unit);
}

void Provision::Report(const ProvisionUnit &unit) {
  Print(UnitJson(unit), UnitText(unit));
  const int id = unit.set.newLine->id;
  const bool checked = unit.check && Succeeded(*unit.check);
  troubled_ = !checked;
  if (checked) summary_.checked.push_back(id);
  else if (Succeeded(unit.set)) summary_.checkFailed.push_back(id);
  else summary_.unconfirmed.push_back(id);
  if (troubled_) console_.Note(NotGivenAgainNote(id));
}

int Provision::Run() {
  StopRequests::Install(FirstStopNote().prepend(QLatin1Char('\n')).append(QLatin1Char('\n')).toUtf8(),
                        SecondStopNote().prepend(QLatin1Char('\n')).append(QLatin1Char('\n')).toUtf8());
  int code = 0;
  try {
    while ((o_.count == 0 || taken_ < o_.count) && !Stopping()) {
      const std::optional<int> id = FreeId();
      if (!id || !AwaitUnit()) break;
      Take(*id);
    }
  } catch (const EComPortError &error) {
    CliResult failed(QStringLiteral("provision"), o_.port, talkingAt_, CliEnd::PortFailed);
    failed.failure = FailureOf(error);
    code = console_.Report(failed, o_.json);
  }
  line_.Close();
  Print(SummaryJson(summary_, o_.port), SummaryText(summary_));
  if (code) return code;
  if (!summary_.unconfirmed.empty()) return OutcomeOf(VerdictKind::NoReply).exitCode;
  return summary_.checkFailed.empty() ? 0 : ExitVerifyFailed;
}

} // namespace

int RunProvision(const CliOptions &options, CliConsole &console, CliRecords &records) {
  PortConnection port;
  return RunProvision(options, console, records, port.Connection());
}

int RunProvision(const CliOptions &options, CliConsole &console, CliRecords &records, LineConnection &connection) {
  const int code = Provision(options, console, records, connection).Run();
  connection.End(); // on record with the run's tap, which the connection then lets go
  connection.SetTap(nullptr);
  return code;
}
