#pragma once
// What the console program reports: one result per exchange or device found,
// as a text line and as a JSON object, and the exit code it stands for.
#include "exchange/DeviceFinder.h"
#include "exchange/FindPlan.h"
#include "protocol/Frames.h"
#include "protocol/Response.h"
#include "protocol/Verdict.h"
#include "serial/PortFailure.h"
#include <QJsonObject>
#include <QString>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// How a command ends: on the verdict of its exchange, as the command reads
// it (its row of OutcomeRows: JSON result, exit code), or on one of the
// console's own ends (CliEndRows).
enum class CliEnd { Verdict, PortFailed, NotFound, NoRegisters };

// The function codes of the communication test and of the setting frame.
constexpr uint8_t TestFunction = 0x04;
constexpr uint8_t SetFunction = 0x10;

// The exit codes of what is no result of a command (a result's own: ExitCode).
constexpr int ExitBadArguments = 2;
// set --verify: the device confirmed the setting, the test at the new
// settings then failed, so the setting itself is not to be sent again.
constexpr int ExitVerifyFailed = 4;
// check: some of its tests were answered and some not.
constexpr int ExitSomeAnswered = 5;

struct CliResult {
  CliResult(QString command_, QString port_, FoundDevice line_, VerdictKind verdict_)
      : command(std::move(command_)), port(std::move(port_)), line(line_), verdict(verdict_) {}
  CliResult(QString command_, QString port_, FoundDevice line_, CliEnd end_)
      : command(std::move(command_)), port(std::move(port_)), line(line_), end(end_) {}

  QString command; // "test", "set", "find"
  QString port;    // as given
  FoundDevice line; // the ID and line setting talked at; find: the device found
  CliEnd end = CliEnd::Verdict;
  VerdictKind verdict = VerdictKind::NoReply; // with CliEnd::Verdict
  int exceptionCode = 0;
  std::vector<uint16_t> registers;    // test --registers
  std::optional<FoundDevice> newLine; // set: the settings given
  PortFailure failure;                // CliEnd::PortFailed: why the open failed
  bool portLost = false;              // CliEnd::PortFailed in find: the port went away during the search
  std::optional<FindAnswer> answer;   // find: how the device answered
};

// What an exchange's verdict means for the command that expected `function`
// in reply: a valid reply (or exception reply) of another function counts as
// OtherFunction; the code of an exception reply to it is kept.
VerdictKind AnswerTo(const Verdict &reply, uint8_t function, int *exceptionCode);

// The JSON "result" and the exit code a result stands for.
QString ResultCode(const CliResult &result);
int ExitCode(const CliResult &result);
// The exit code 0: the command did what it was asked.
bool Succeeded(const CliResult &result);

// The 44 register values of a valid test reply; nothing when the reply does
// not carry exactly 44.
std::optional<std::vector<uint16_t>> TestRegisters(const ByteBlock &reply);

// "ID BAUD PARITY", as find prints a device.
QString LineText(const FoundDevice &line);
// The lines for standard output (success) or the one line for standard
// error (failure), without the final line break.
QString ResultText(const CliResult &result);
QJsonObject ResultJson(const CliResult &result);
// The object for a line of bad arguments: "bad-arguments", the error line,
// its code, and the command when one was named.
QJsonObject BadArgumentsJson(const QString &command, const QString &error, const QString &code);
