#pragma once
// What the console program reports: one result per exchange or device found,
// as a text line and as a JSON object, and the exit code it stands for.
#include "exchange/FindPlan.h"
#include "protocol/Frames.h"
#include "protocol/Response.h"
#include "serial/PortFailure.h"
#include <QJsonObject>
#include <QString>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

enum class CliOutcome { Ok, NoReply, BadReply, Exception, PortFailed, NotFound, Undecided };

// The function codes of the communication test and of the setting frame.
constexpr uint8_t TestFunction = 0x04;
constexpr uint8_t SetFunction = 0x10;

// "ok", "no-reply", ...: the outcome's name in JSON.
QString OutcomeName(CliOutcome outcome);

// 0 success; 1 no valid reply or no device found; 3 the port failed; 6 a
// setting neither confirmed nor unanswered.
int ExitCode(CliOutcome outcome);
constexpr int ExitBadArguments = 2;
// set --verify: the device confirmed the setting, the test at the new
// settings then failed, so the setting itself is not to be sent again.
constexpr int ExitVerifyFailed = 4;
// set: one exact copy of the setting came back and nothing else, and what the
// line's adapter does could not be learned: the device's confirmation or the
// adapter's echo. The device may be at either setting.
constexpr int ExitUndecided = 6;

struct CliResult {
  CliResult(QString command_, QString port_, FoundDevice line_, CliOutcome outcome_ = CliOutcome::Ok)
      : command(std::move(command_)), port(std::move(port_)), line(line_), outcome(outcome_) {}

  QString command; // "test", "set", "find"
  QString port;    // as given
  FoundDevice line; // the ID and line setting talked at; find: the device found
  CliOutcome outcome = CliOutcome::Ok;
  int exceptionCode = 0;
  std::vector<uint16_t> registers;    // test --registers
  std::optional<FoundDevice> newLine; // set: the settings given
  PortFailure failure;                // PortFailed: why the open failed
  bool portLost = false;              // PortFailed in find: the port went away during the search
};

// What an exchange's outcome means for the command that expected `function`
// in reply: a valid reply with another function is a bad reply, except the
// exception reply (function | 0x80), whose code is kept.
CliOutcome OutcomeOf(const Verdict &reply, uint8_t function, int *exceptionCode);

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
