/*
 * Turns the end of a console command into what a script or a person reads: a result code, an exit
 * code, a text line and a JSON object. AnswerTo and TestRegisters come first: they narrow a raw
 * verdict to the command's own function and unpack the register values, and the caller stores both
 * in the CliResult. The report functions then only read that result and keep no state of their
 * own. Result code and exit code both come from the one row CodesOf picks, so the text, the JSON
 * and the exit code agree on whether the command succeeded.
 */
#include "console/CliResult.h"
#include "exchange/Outcomes.h"
#include "serial/LineSettings.h"
#include "serial/PortName.h"
#include "words/ExceptionWords.h"
#include "words/FindText.h"
#include "words/Messages.h"
#include "words/OutcomeWords.h"
#include "words/PortWords.h"
#include <QCoreApplication>
#include <QJsonArray>
#include <QStringList>

namespace {

// Exists only to give the free functions here a tr(). Its name is the translation context, so
// renaming it cuts these texts off from their entries in the translation files.
struct CliResultWords {
  Q_DECLARE_TR_FUNCTIONS(CliResultWords)
};

constexpr int TestRegisterCount = 44;

// What a result stands for to a script.
struct EndCodes {
  const char *result; // JSON
  int exitCode;
};

// The console's own ends; a verdict's are its row of OutcomeRows.
const struct {
  CliEnd end;
  EndCodes codes;
} CliEndRows[] = {
    {CliEnd::PortFailed, {"port-failed", 3}},
    {CliEnd::NotFound, {"not-found", 1}},
    {CliEnd::NoRegisters, {"bad-reply", 1}}, // test --registers: a valid reply without exactly 44
};

// The console's own ends are looked for before the verdict, and the order matters. A test that
// ends in NoRegisters still holds the verdict that had succeeded, so asking the verdict first
// would report it as a success.
EndCodes CodesOf(const CliResult &result) {
  for (const auto &row : CliEndRows)
    if (row.end == result.end) return row.codes;
  const OutcomeRow &row = OutcomeOf(result.verdict);
  return {row.result, row.exitCode};
}

// "(ID 12, 9600, NONE)", as the search dialog names a device.
QString Named(const FoundDevice &line) { return QStringLiteral(" (%1)").arg(DeviceText(line, BaudItems, ParityItems)); }

// Two sets of names let PutLine write the present and the new setting into one object without one
// overwriting the other.
struct LineKeys {
  const char *id, *baud, *parity;
};
constexpr LineKeys PresentKeys{"id", "baud", "parity"};
constexpr LineKeys NewKeys{"newId", "newBaud", "newParity"};

// Why the port failed: the language-free code, and the words.
QString FailureCode(const CliResult &result) {
  // A port lost during a search is no failure to open, so it has a code of its own. FailureWords
  // branches the same way, which keeps "code" and "error" about the same event.
  return result.portLost ? QStringLiteral("port-lost") : FaultKey(result.failure);
}

QString FailureWords(const CliResult &result) {
  if (result.portLost)
    return CliResultWords::tr("%1: 연결이 끊겼습니다").arg(PortAndDevice(PortNameFromField(result.port)));
  return FailureText(result.failure);
}

void PutLine(QJsonObject &json, const FoundDevice &line, const LineKeys &keys) {
  json[QLatin1String(keys.id)] = line.id;
  json[QLatin1String(keys.baud)] = BaudItems.value(line.baudIndex).toInt();
  json[QLatin1String(keys.parity)] = ParityItems.value(line.parityIndex);
}

} // namespace

QString ResultCode(const CliResult &result) { return QString::fromLatin1(CodesOf(result).result); }

int ExitCode(const CliResult &result) { return CodesOf(result).exitCode; }

bool Succeeded(const CliResult &result) { return ExitCode(result) == 0; }

VerdictKind AnswerTo(const Verdict &reply, uint8_t function, int *exceptionCode) {
  switch (reply.kind) {
  case VerdictKind::Exception:
    // An exception reply repeats the function with its top bit set: the test's 0x04 comes back as
    // 0x84, the setting's 0x10 as 0x90. On a mismatch *exceptionCode keeps the caller's value.
    if (reply.Function() != (function | 0x80)) return VerdictKind::OtherFunction;
    *exceptionCode = reply.ExceptionCode();
    return reply.kind;
  case VerdictKind::TestOk:
  case VerdictKind::SettingConfirmed: return reply.Function() == function ? reply.kind : VerdictKind::OtherFunction;
  default: return reply.kind;
  }
}

// With 44 registers the reply must be 3 + 88 + 2 = 93 bytes long and its byte count 88. The size
// is compared first, so a short or empty reply is never indexed at 2. Each register is sent high
// byte first: 0x01 0x2C gives 300.
std::optional<std::vector<uint16_t>> TestRegisters(const ByteBlock &reply) {
  // ID, function, byte count, two bytes per register, CRC.
  if (reply.size() != 3 + 2 * TestRegisterCount + 2 || reply[2] != 2 * TestRegisterCount) return std::nullopt;
  std::vector<uint16_t> values;
  for (int i = 0; i < TestRegisterCount; ++i)
    values.push_back(static_cast<uint16_t>(reply[3 + 2 * i] << 8 | reply[4 + 2 * i]));
  return values;
}

QString LineText(const FoundDevice &line) {
  return QStringLiteral("%1 %2 %3").arg(line.id).arg(BaudItems.value(line.baudIndex), ParityItems.value(line.parityIndex));
}

QString ResultText(const CliResult &result) {
  switch (result.end) {
  case CliEnd::Verdict: break;
  case CliEnd::PortFailed: return MessageText(Message::ConnectFailed) + QLatin1Char(' ') + FailureWords(result);
  case CliEnd::NotFound:
    return CliResultWords::tr("장치를 찾지 못했습니다: %1").arg(PortAndDevice(PortNameFromField(result.port)));
  case CliEnd::NoRegisters: return CliResultWords::tr("응답 오류: 레지스터가 44 개가 아닙니다") + Named(result.line);
  }
  // Once a set has its new settings, the detail shows those; the other commands show the line they
  // talked at.
  const QString detail = result.verdict == VerdictKind::Exception ? ExceptionText(result.exceptionCode)
                                                                   : LineText(result.newLine.value_or(result.line));
  QString text = VerdictLine(result.verdict, detail);
  // A failure always adds the line talked at, since for a set the detail may name only the new
  // settings.
  if (!Succeeded(result)) return text + Named(result.line);
  if (!result.registers.empty()) {
    QStringList values;
    for (const uint16_t value : result.registers) values << QString::number(value);
    text += QLatin1Char('\n') + values.join(QLatin1Char(' '));
  }
  return text;
}

QJsonObject ResultJson(const CliResult &result) {
  QJsonObject json;
  json[QStringLiteral("command")] = result.command;
  json[QStringLiteral("port")] = result.port;
  json[QStringLiteral("result")] = ResultCode(result);
  // For find, the line means something only once a device was found. The other commands take it
  // from their arguments, so they report it even when the port failed.
  const bool lineKnown = result.end != CliEnd::NotFound && result.end != CliEnd::PortFailed;
  if (lineKnown || result.command != QLatin1String("find")) PutLine(json, result.line, PresentKeys);
  // Written for an exception verdict only: otherwise exceptionCode is normally 0, which a script
  // could take for a real code.
  if (result.end == CliEnd::Verdict && result.verdict == VerdictKind::Exception)
    json[QStringLiteral("exception")] = result.exceptionCode;
  if (result.end == CliEnd::PortFailed) {
    json[QStringLiteral("error")] = FailureWords(result);
    json[QStringLiteral("code")] = FailureCode(result);
  }
  if (!result.registers.empty()) {
    QJsonArray values;
    for (const uint16_t value : result.registers) values.append(value);
    json[QStringLiteral("registers")] = values;
  }
  if (result.newLine) PutLine(json, *result.newLine, NewKeys);
  if (result.answer) {
    json[QStringLiteral("answer")] = QString::fromLatin1(OutcomeOf(result.answer->how).answer);
    // Divided as a double to keep the fraction: 4250 us becomes 4.25.
    json[QStringLiteral("turnaroundMs")] = static_cast<double>(result.answer->turnaroundUs) / 1000.0;
  }
  return json;
}

QJsonObject BadArgumentsJson(const QString &command, const QString &error, const QString &code) {
  QJsonObject json;
  if (!command.isEmpty()) json[QStringLiteral("command")] = command;
  json[QStringLiteral("result")] = QStringLiteral("bad-arguments");
  json[QStringLiteral("error")] = error;
  json[QStringLiteral("code")] = code;
  return json;
}
