// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/CliRun.h"
#include "console/CliArgs.h"
#include "console/CliFind.h"
#include "console/CliProvision.h"
#include "console/CliCheck.h"
#include "console/CliPorts.h"
#include "console/CliRecords.h"
#include "exchange/LineExchange.h"
#include "serial/ComPortError.h"
#include "settings/Polly.h"
#include <QCoreApplication>

namespace {

// Opens the port at the line's settings and exchanges the one frame that
// makeFrame builds for the ID (a setting as LineExchange::Setting sends
// one); fills the result's end. Returns the
// exchange's verdict; none when the port failed.
template <typename MakeFrame>
std::optional<Verdict> ExchangeOne(const CliOptions &options, CliConsole &console, CliRecords &records,
                                   CliResult &result, uint8_t function, MakeFrame makeFrame) {
  // The exchange is local, so each call opens the port anew. That is what lets the --verify test
  // run at the new baud rate and parity right after the setting went out at the old ones.
  LineExchange exchange;
  exchange.SetTap(&records.Tap());
  if (options.verbose) {
    // The lambdas hold the console by reference; the connections end with the exchange at the end
    // of this function, before the console does.
    QObject::connect(&exchange, &LineExchange::FrameSent, [&console](const ByteBlock &f) { console.Sent(f); });
    QObject::connect(&exchange, &LineExchange::FrameReceived,
                     [&console](const QString &bytes) { console.Received(bytes); });
  }
  try {
    exchange.Open(options.port, {result.line.baudIndex, result.line.parityIndex});
    const DeviceId id(result.line.id);
    const ByteBlock frame = makeFrame(id);
    const Verdict reply = function == SetFunction ? exchange.Setting(frame, id, options.waitMs)
                                                  : exchange.Exchange(frame, id, options.waitMs);
    // The result gets the verdict as the command reads it, while the caller gets the raw one. The
    // record row keeps the raw verdict, and Test needs its bytes for the registers.
    result.verdict = AnswerTo(reply, function, &result.exceptionCode);
    return reply;
  } catch (const EComPortError &error) {
    // The verdict stays at the NoReply it was built with; setting the end is what makes CodesOf
    // pass over it and give "port-failed".
    result.end = CliEnd::PortFailed;
    result.failure = FailureOf(error);
  }
  return {};
}

// The port Polly.ini beside the program holds, as the window would show it.
QString PollyPort() {
  return ReadPollyCom(PollyPath(QCoreApplication::applicationDirPath())).PORT;
}

CliResult Test(const CliOptions &options, CliConsole &console, CliRecords &records, const FoundDevice &line,
               std::optional<Verdict> *verdict = nullptr) {
  CliResult result{QStringLiteral("test"), options.port, line, VerdictKind::NoReply};
  const std::optional<Verdict> exchanged =
      ExchangeOne(options, console, records, result, TestFunction, [](DeviceId id) { return BuildRequestFrame(id); });
  // Succeeded must be asked first: it is false when the port failed, which is the case where
  // exchanged is empty and must not be dereferenced.
  if (Succeeded(result) && options.registers) {
    if (const auto values = TestRegisters(exchanged->bytes)) result.registers = *values;
    else result.end = CliEnd::NoRegisters;
  }
  // Only a caller that records the test itself asks for the raw verdict; the --verify test of Set
  // passes nothing.
  if (verdict) *verdict = exchanged;
  return result;
}

// The setting, its report, the test at the new settings with --verify, and
// its row on record; returns the exit code.
int Set(const CliOptions &options, CliConsole &console, CliRecords &records) {
  const FoundDevice before{options.id, options.baudIndex, options.parityIndex};
  CliResult result{QStringLiteral("set"), options.port, before, VerdictKind::NoReply};
  result.newLine = FoundDevice{options.newId, options.newBaudIndex, options.newParityIndex};
  // One row covers the whole command. It is recorded once, after the optional test, so that its
  // check column can hold the outcome of that test.
  ServiceRow row = records.Row(QStringLiteral("set"), options.port, before);
  row.model = ModelName(*options.model);
  row.asked = result.newLine;
  row.outcome = ExchangeOne(options, console, records, result, SetFunction, [&options](DeviceId id) {
                  // The model is a required argument of set.
                  return BuildSetFrame(*options.model, id, DeviceId(options.newId), options.newBaudIndex,
                                       options.newParityIndex);
                });
  // Stands when the setting failed or --verify was not given.
  row.check = SetCheck::NotRun;
  // The setting is reported before the test starts, so with --verify a confirmed setting gives two
  // reports, one for "set" and one for "test".
  int code = console.Report(result, options.json);
  if (code == 0 && options.verify) {
    // Whatever exit code the test had is replaced: a setting confirmed with 0 and a test that ends
    // in 1 or 3 both return 4, which tells a script not to send the setting again.
    const bool verified = console.Report(Test(options, console, records, *result.newLine), options.json) == 0;
    row.check = CheckOf(verified);
    code = verified ? 0 : ExitVerifyFailed;
  }
  records.Record(row);
  return code;
}

} // namespace

int RunCli(const QStringList &args, CliConsole &console) {
  // Comes before parsing, and so works on the raw arguments, because the usage text and the
  // argument errors are already made in the chosen language.
  UseLanguage(CliLanguage(args, qEnvironmentVariable("UART_SETTING_LANG")));
  const CliParse parse = ParseCliArgs(args);
  if (parse.help) {
    console.Usage(CliUsage());
    return 0;
  }
  if (parse.version) {
    console.Usage(CliVersion());
    return 0;
  }
  // Past this line the options are present; the reference below relies on it.
  if (!parse.options) return console.BadArguments(parse);
  const CliOptions &options = *parse.options;
  // Handled before CliRecords is built, so listing ports never touches the log or record file.
  if (options.command == CliCommand::Ports) return RunPorts(options, console.Out(), {options.port, PollyPort()});
  CliRecords records(options.logFile, options.recordFile, console);
  switch (options.command) {
  case CliCommand::Test: {
    const FoundDevice line{options.id, options.baudIndex, options.parityIndex};
    ServiceRow row = records.Row(QStringLiteral("test"), options.port, line);
    // Test fills row.outcome through the pointer, so the row may be recorded only after this call.
    const CliResult result = Test(options, console, records, line, &row.outcome);
    records.Record(row);
    return console.Report(result, options.json);
  }
  case CliCommand::Set: return Set(options, console, records);
  case CliCommand::Find: return RunFind(options, console, records);
  case CliCommand::Provision: return RunProvision(options, console, records);
  case CliCommand::Check: return RunCheck(options, console, records);
  // Naming this case instead of writing a default lets the compiler warn when a command is added
  // but not handled.
  case CliCommand::Ports: break; // listed above, with nothing to record
  }
  return ExitBadArguments;
}
