#include "console/CliResult.h"
#include "serial/LineSettings.h"
#include "serial/PortName.h"
#include "words/ExceptionWords.h"
#include "words/FindText.h"
#include "words/Messages.h"
#include "words/PortWords.h"
#include <QCoreApplication>
#include <QJsonArray>
#include <QStringList>

QString OutcomeName(CliOutcome outcome) {
  switch (outcome) {
  case CliOutcome::Ok: return QStringLiteral("ok");
  case CliOutcome::NoReply: return QStringLiteral("no-reply");
  case CliOutcome::BadReply: return QStringLiteral("bad-reply");
  case CliOutcome::Exception: return QStringLiteral("exception");
  case CliOutcome::PortFailed: return QStringLiteral("port-failed");
  case CliOutcome::NotFound: return QStringLiteral("not-found");
  case CliOutcome::Undecided: return QStringLiteral("undecided");
  }
  return {};
}

namespace {

struct CliResultWords {
  Q_DECLARE_TR_FUNCTIONS(CliResultWords)
};

constexpr int TestRegisterCount = 44;

// "(ID 12, 9600, NONE)", as the search dialog names a device.
QString Named(const FoundDevice &line) { return QStringLiteral(" (%1)").arg(DeviceText(line, BaudItems, ParityItems)); }

QString SuccessText(const CliResult &result) {
  if (result.command == QLatin1String("find")) return LineText(result.line);
  if (result.newLine) return CliResultWords::tr("UART 설정변경 완료: %1").arg(LineText(*result.newLine));
  QString text = MessageText(Message::TestOk);
  if (!result.registers.empty()) {
    QStringList values;
    for (const uint16_t value : result.registers) values << QString::number(value);
    text += QLatin1Char('\n') + values.join(QLatin1Char(' '));
  }
  return text;
}

struct LineKeys {
  const char *id, *baud, *parity;
};
constexpr LineKeys PresentKeys{"id", "baud", "parity"};
constexpr LineKeys NewKeys{"newId", "newBaud", "newParity"};

// Why the port failed: the language-free code, and the words.
QString FailureCode(const CliResult &result) {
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

int ExitCode(CliOutcome outcome) {
  switch (outcome) {
  case CliOutcome::Ok: return 0;
  case CliOutcome::PortFailed: return 3;
  case CliOutcome::Undecided: return ExitUndecided;
  default: return 1;
  }
}

CliOutcome OutcomeOf(const Verdict &reply, uint8_t function, int *exceptionCode) {
  if (reply.kind == VerdictKind::Undecided) return CliOutcome::Undecided;
  if (!reply.Replied()) return CliOutcome::NoReply;
  switch (reply.kind) {
  case VerdictKind::Exception:
    if (reply.Function() == (function | 0x80)) {
      *exceptionCode = reply.ExceptionCode();
      return CliOutcome::Exception;
    }
    return CliOutcome::BadReply;
  case VerdictKind::TestOk:
  case VerdictKind::SettingConfirmed: return reply.Function() == function ? CliOutcome::Ok : CliOutcome::BadReply;
  default: return CliOutcome::BadReply;
  }
}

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
  switch (result.outcome) {
  case CliOutcome::Ok: return SuccessText(result);
  case CliOutcome::NoReply: return CliResultWords::tr("응답 없음") + Named(result.line);
  case CliOutcome::BadReply: return CliResultWords::tr("응답 오류: ID 또는 CRC 불일치") + Named(result.line);
  case CliOutcome::Exception:
    return ExceptionText(result.exceptionCode) + Named(result.line);
  case CliOutcome::PortFailed: return MessageText(Message::ConnectFailed) + QLatin1Char(' ') + FailureWords(result);
  case CliOutcome::NotFound:
    return CliResultWords::tr("장치를 찾지 못했습니다: %1").arg(PortAndDevice(PortNameFromField(result.port)));
  case CliOutcome::Undecided:
    return CliResultWords::tr("설정변경 미확인: 장치의 응답인지 어댑터의 에코인지 알 수 없음") + Named(result.line);
  }
  return {};
}

QJsonObject ResultJson(const CliResult &result) {
  QJsonObject json;
  json[QStringLiteral("command")] = result.command;
  json[QStringLiteral("port")] = result.port;
  json[QStringLiteral("result")] = OutcomeName(result.outcome);
  const bool lineKnown = result.outcome != CliOutcome::NotFound && result.outcome != CliOutcome::PortFailed;
  if (lineKnown || result.command != QLatin1String("find")) PutLine(json, result.line, PresentKeys);
  if (result.outcome == CliOutcome::Exception) json[QStringLiteral("exception")] = result.exceptionCode;
  if (result.outcome == CliOutcome::PortFailed) {
    json[QStringLiteral("error")] = FailureWords(result);
    json[QStringLiteral("code")] = FailureCode(result);
  }
  if (!result.registers.empty()) {
    QJsonArray values;
    for (const uint16_t value : result.registers) values.append(value);
    json[QStringLiteral("registers")] = values;
  }
  if (result.newLine) PutLine(json, *result.newLine, NewKeys);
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
