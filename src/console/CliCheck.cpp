// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/CliCheck.h"
#include "console/StopRequests.h"
#include "exchange/CheckSummary.h"
#include "exchange/LineCheck.h"
#include "exchange/PortConnection.h"
#include "serial/ComPortError.h"
#include "serial/LineSettings.h"
#include "words/CheckText.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

namespace {

constexpr int StopPollMs = 20; // how soon a Ctrl+C is acted on

// Dividing by a double keeps the fraction: 1500 us gives 1.5 ms, where an integer division would
// give 1.
double Ms(qint64 us) { return static_cast<double>(us) / 1000.0; }

// Zero answered is tested first: a run stopped before its first exchange has 0 answered of 0,
// which the equality below would call "ok". ExitOf tests in the same order, so the word and the
// exit code agree.
QString CheckResultCode(const CheckSummary &summary) {
  if (summary.Answered() == 0) return QStringLiteral("none");
  return summary.Answered() == summary.total ? QStringLiteral("ok") : QStringLiteral("partial");
}

QJsonObject Figures(const TurnaroundFigures &t) {
  return {{QStringLiteral("min"), Ms(t.minUs)},
          {QStringLiteral("median"), Ms(t.medianUs)},
          {QStringLiteral("p95"), Ms(t.p95Us)},
          {QStringLiteral("max"), Ms(t.maxUs)}};
}

QJsonObject ExchangeJson(const CheckExchange &exchange) {
  QJsonObject json{{QStringLiteral("atMs"), exchange.atMs},
                   {QStringLiteral("verdict"), KindCode(KindOf(exchange.verdict))}};
  // From here on a key is written only when it has something to tell. Whoever reads the JSON takes
  // a missing echo as false, a missing byte count as 0 and a missing turnaroundMs as not measured.
  if (exchange.verdict.kind == VerdictKind::Exception) json[QStringLiteral("exception")] = exchange.verdict.ExceptionCode();
  if (exchange.turnaroundUs) json[QStringLiteral("turnaroundMs")] = Ms(*exchange.turnaroundUs);
  if (exchange.echo) json[QStringLiteral("echo")] = true;
  if (exchange.strayBytes > 0) json[QStringLiteral("strayBytes")] = exchange.strayBytes;
  if (exchange.changedBytes > 0) json[QStringLiteral("changedBytes")] = exchange.changedBytes;
  return json;
}

QJsonObject SummaryJson(const CliOptions &options, const FoundDevice &at, const CheckSummary &summary,
                        const std::vector<CheckExchange> &exchanges, bool stopped) {
  // count is what was asked for and done is what the summary covers; result is judged against
  // done. With 100 asked, stopped after 40 and 38 of them answered, this gives count 100, done 40,
  // answered 38, stopped true and result "partial".
  QJsonObject json{{QStringLiteral("command"), QStringLiteral("check")},
                   {QStringLiteral("port"), options.port},
                   {QStringLiteral("id"), at.id},
                   {QStringLiteral("baud"), BaudItems.value(at.baudIndex).toInt()},
                   {QStringLiteral("parity"), ParityItems.value(at.parityIndex)},
                   {QStringLiteral("result"), CheckResultCode(summary)},
                   {QStringLiteral("count"), options.checks},
                   {QStringLiteral("done"), summary.total},
                   {QStringLiteral("answered"), summary.Answered()},
                   {QStringLiteral("stopped"), stopped}};
  QJsonObject failures;
  // Kinds that did not occur are left out, but the object itself is written even when empty, so a
  // reader can rely on the failures key.
  for (const CheckKindRow &row : CheckKinds())
    if (row.kind != CheckKind::Answered && summary.Count(row.kind) > 0)
      failures[QLatin1String(row.code)] = summary.Count(row.kind);
  json[QStringLiteral("failures")] = failures;
  QJsonArray exceptions;
  for (const auto &[code, times] : summary.exceptions)
    exceptions.append(QJsonObject{{QStringLiteral("code"), code}, {QStringLiteral("count"), times}});
  json[QStringLiteral("exceptions")] = exceptions;
  if (summary.turnaround) json[QStringLiteral("turnaroundMs")] = Figures(*summary.turnaround);
  json[QStringLiteral("adapterDelayMs")] = summary.adapterDelayMs;
  // Unlike turnaroundMs, this key stays when the value is not known and is then null. Both
  // branches are spelled as QJsonValue because the conditional operator needs one common type.
  json[QStringLiteral("latencyTimerMs")] =
      summary.latencyTimerMs ? QJsonValue(*summary.latencyTimerMs) : QJsonValue(QJsonValue::Null);
  QJsonArray histogram;
  for (const HistogramBar &bar : summary.histogram)
    histogram.append(QJsonObject{{QStringLiteral("fromMs"), Ms(bar.fromUs)},
                                 {QStringLiteral("toMs"), Ms(bar.toUs)},
                                 {QStringLiteral("count"), bar.count}});
  json[QStringLiteral("histogram")] = histogram;
  json[QStringLiteral("line")] = QJsonObject{{QStringLiteral("echoes"), summary.echoes},
                                             {QStringLiteral("strayEchoes"), summary.strayEchoes},
                                             {QStringLiteral("changedEchoes"), summary.changedEchoes}};
  QJsonArray advice;
  for (const CheckAdviceLine &line : summary.advice) {
    QJsonObject item{{QStringLiteral("code"), AdviceCode(line.advice)}};
    // A value of 0 means the advice carries no number, and the key is left out.
    if (line.value) item[QStringLiteral("value")] = line.value;
    advice.append(item);
  }
  json[QStringLiteral("advice")] = advice;
  QJsonArray each;
  for (const CheckExchange &exchange : exchanges) each.append(ExchangeJson(exchange));
  json[QStringLiteral("exchanges")] = each;
  return json;
}

// With 10 exchanges, 10 answered gives 0, 7 give ExitSomeAnswered and 0 give 1; no exchange at all
// also gives 1.
int ExitOf(const CheckSummary &summary) {
  if (summary.Answered() == 0) return 1;
  return summary.Answered() == summary.total ? 0 : ExitSomeAnswered;
}

} // namespace

// LineCheck reports through signals, so the run waits in a local event loop until Ended, then
// builds one summary that feeds the service record, the output and the exit code. Handlers are
// connected before Start, because a signal emitted with no one connected is lost. The lambdas
// capture locals by reference, so those must live as long as the check can emit.
int RunCheck(const CliOptions &options, CliConsole &console, CliRecords &records) {
  const FoundDevice at{options.id, options.baudIndex, options.parityIndex};
  // Made before the port is opened, so that a failed open has a row to record too.
  ServiceRow row = records.Row(QStringLiteral("check"), options.port, at);
  PortConnection port;
  LineConnection &connection = port.Connection();
  connection.SetTap(&records.Tap());
  try {
    connection.Open(options.port, {at.baudIndex, at.parityIndex});
  } catch (const EComPortError &error) {
    CliResult failed{QStringLiteral("check"), options.port, at, CliEnd::PortFailed};
    failed.failure = FailureOf(error);
    records.Record(row); // nothing sent: "port failed"
    return console.Report(failed, options.json);
  }

  LineCheck check(connection);
  if (options.verbose) {
    QObject::connect(&check, &LineCheck::FrameSent, [&console](const ByteBlock &f) { console.Sent(f); });
    QObject::connect(&check, &LineCheck::FrameReceived, [&console](const QString &bytes) { console.Received(bytes); });
  }
  int answered = 0;
  QObject::connect(&check, &LineCheck::Exchanged, [&](const CheckExchange &exchange, int done, int total) {
    // Counted here because the signal carries only done and total. An exception reply moves done
    // on but not this count.
    answered += exchange.verdict.kind == VerdictKind::TestOk ? 1 : 0;
    console.Progress(CheckProgressText(done, total, answered));
  });
  QEventLoop loop;
  CheckEnd end = CheckEnd::Finished;
  QObject::connect(&check, &LineCheck::Ended, [&](CheckEnd how) {
    end = how;
    loop.quit();
  });
  // The progress line ends without a newline, so the note brings one in front to start on a line
  // of its own.
  StopRequests::Install(CheckFirstStopNote().prepend(QLatin1Char('\n')).append(QLatin1Char('\n')).toUtf8(),
                        CheckSecondStopNote().prepend(QLatin1Char('\n')).append(QLatin1Char('\n')).toUtf8());
  QTimer stops;
  QObject::connect(&stops, &QTimer::timeout, [&check] {
    const int requests = StopRequests::Count();
    // Two requests are tested first, so two quick presses within one poll go straight to StopNow.
    // The count is not reset here: the call is repeated at each tick until the loop ends, and Stop
    // and StopNow must bear that.
    if (requests >= 2) check.StopNow();
    else if (requests == 1) check.Stop();
  });
  stops.start(StopPollMs);

  CheckRequest request;
  request.id = DeviceId(options.id);
  request.count = options.checks;
  request.intervalMs = options.intervalMs;
  request.waitMs = options.waitMs;
  check.Start(request);
  // The check may be over before Start returns. A quit() sent before exec() has no effect, so
  // entering the loop then would wait for an Ended that has already come; end holds the outcome
  // either way.
  if (check.Running()) loop.exec();
  stops.stop();
  // Wiped before the report, since standard output and standard error may share one terminal.
  console.ClearProgress();

  const CheckSummary summary = Summarize(check.Exchanges(), connection.Known());
  connection.Close();
  row.lineCheck = summary;
  records.Record(row);
  if (options.json)
    console.Out() << QJsonDocument(SummaryJson(options, at, summary, check.Exchanges(), end == CheckEnd::Stopped))
                         .toJson(QJsonDocument::Compact)
                  << '\n';
  else
    console.Out() << CheckReport(summary, at).join(QLatin1Char('\n')) << '\n';
  console.Out().flush();
  // The summary of what was exchanged is out by now. The loss adds only a note on standard error,
  // so with --json standard output still holds a single object, and the port's exit code replaces
  // the one the answers would give.
  if (end == CheckEnd::PortLost) {
    CliResult lost{QStringLiteral("check"), options.port, at, CliEnd::PortFailed};
    lost.portLost = true;
    console.Note(ResultText(lost));
    return ExitCode(lost);
  }
  return ExitOf(summary);
}
