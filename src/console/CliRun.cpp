#include "console/CliRun.h"
#include "console/CliArgs.h"
#include "console/CliFind.h"
#include "console/CliPorts.h"
#include "exchange/LineExchange.h"
#include "protocol/Errors.h"
#include "settings/Polly.h"
#include <QCoreApplication>

namespace {

constexpr uint8_t TestFunction = 0x04;
constexpr uint8_t SetFunction = 0x10;

// Opens the port at the line's settings and exchanges the one frame that
// makeFrame builds for the ID text; fills the result's outcome.
template <typename MakeFrame>
ByteBlock ExchangeOne(const CliOptions &options, CliConsole &console, CliResult &result, uint8_t function,
                      MakeFrame makeFrame) {
  LineExchange exchange;
  if (options.verbose) {
    QObject::connect(&exchange, &LineExchange::FrameSent, [&console](const ByteBlock &f) { console.Sent(f); });
    QObject::connect(&exchange, &LineExchange::FrameReceived,
                     [&console](const QString &bytes) { console.Received(bytes); });
  }
  try {
    exchange.Open(options.port, result.line.baudIndex, result.line.parityIndex);
    const QString idText = QString::number(result.line.id);
    const ExchangeResult reply = exchange.Exchange(makeFrame(idText), idText, options.waitMs);
    result.outcome = OutcomeOf(reply.replied, reply.outcome, function, &result.exceptionCode);
    return reply.outcome.bytes;
  } catch (const EPortOpenError &error) {
    result.outcome = CliOutcome::PortFailed;
    result.failure = error.Failure();
  } catch (const EComPortError &error) { // the write failed: the component's words name the port
    result.outcome = CliOutcome::PortFailed;
    result.failure = {PortFault::WriteFailed, {}, {}, error.Message()};
  }
  return {};
}

// The port Polly.ini beside the program holds, as the window would show it.
QString PollyPort() {
  return ReadPollyCom(PollyPath(QCoreApplication::applicationDirPath())).PORT;
}

CliResult Test(const CliOptions &options, CliConsole &console, const FoundDevice &line) {
  CliResult result{QStringLiteral("test"), options.port, line};
  const ByteBlock reply = ExchangeOne(options, console, result, TestFunction, BuildRequestFrame);
  if (result.outcome == CliOutcome::Ok && options.registers) {
    if (const auto values = TestRegisters(reply)) result.registers = *values;
    else result.outcome = CliOutcome::BadReply;
  }
  return result;
}

CliResult Set(const CliOptions &options, CliConsole &console) {
  CliResult result{QStringLiteral("set"), options.port, {options.id, options.baudIndex, options.parityIndex}};
  result.newLine = FoundDevice{options.newId, options.newBaudIndex, options.newParityIndex};
  ExchangeOne(options, console, result, SetFunction, [&options](const QString &idText) {
    // The model was checked with the arguments, so a frame is always built.
    return *BuildSetFrame(options.model, idText, QString::number(options.newId), options.newBaudIndex,
                          options.newParityIndex);
  });
  return result;
}

} // namespace

int RunCli(const QStringList &args, CliConsole &console) {
  UseLanguage(CliLanguage(args, qEnvironmentVariable("UART_SETTING_LANG")));
  const CliParse parse = ParseCliArgs(args);
  if (parse.help) {
    console.Usage(CliUsage());
    return 0;
  }
  if (!parse.options) return console.BadArguments(parse);
  const CliOptions &options = *parse.options;
  switch (options.command) {
  case CliCommand::Test:
    return console.Report(Test(options, console, {options.id, options.baudIndex, options.parityIndex}), options.json);
  case CliCommand::Set: {
    const CliResult set = Set(options, console);
    const int code = console.Report(set, options.json);
    if (code != 0 || !options.verify) return code;
    return console.Report(Test(options, console, *set.newLine), options.json) == 0 ? 0 : ExitVerifyFailed;
  }
  case CliCommand::Find: return RunFind(options, console);
  case CliCommand::Ports: return RunPorts(options, console.Out(), {options.port, PollyPort()});
  }
  return ExitBadArguments;
}
