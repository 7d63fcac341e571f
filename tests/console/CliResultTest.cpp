// What the console program makes of a reply and how it reports it.
#include "console/CliResult.h"
#include "console/ProvisionReport.h"
#include "protocol/Bytes.h"
#include "support/Speaking.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

// One row of the table. kind and bytes are a reply that has already been judged; answer and
// exceptionCode are what AnswerTo has to make of it for a command expecting function.
struct ReplyCase {
  const char *name;
  VerdictKind kind;
  const char *bytes;
  uint8_t function; // the function the command expects in reply
  // Differs from kind only where the reply belongs to another function: the setting reply 01 10 is
  // SettingConfirmed for a command expecting 0x10, but OtherFunction for one expecting 0x04.
  VerdictKind answer;
  // The test starts its variable at -1 too, so a row with -1 holds when AnswerTo leaves it alone.
  // An exception reply carries its function with the high bit set: 84 answers 04 and gives code 2,
  // while 90 answers 10, so a command expecting 04 gets no code from it.
  int exceptionCode;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReplyCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const ReplyCase &c, std::ostream *os) { *os << c.name; }

class CliReplies : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(CliReplies, MeanTheOutcomeForTheCommand) {
  const ReplyCase &c = GetParam();
  int exceptionCode = -1;
  const VerdictKind answer = AnswerTo({c.kind, Bytes(QString::fromLatin1(c.bytes))}, c.function, &exceptionCode);
  EXPECT_EQ(answer, c.answer);
  EXPECT_EQ(exceptionCode, c.exceptionCode);
}

// The CRC is the interpretation's business; these bytes only carry the codes.
const ReplyCase ReplyCases[] = {
    {"Silence", VerdictKind::NoReply, "", 0x04, VerdictKind::NoReply, -1},
    {"EchoOnly", VerdictKind::EchoOnly, "", 0x04, VerdictKind::EchoOnly, -1},
    {"Dropped", VerdictKind::CrcFailure, "01 04 58", 0x04, VerdictKind::CrcFailure, -1},
    {"TestReplyToTest", VerdictKind::TestOk, "01 04 02 00 01 78 F0", 0x04, VerdictKind::TestOk, -1},
    {"SettingReplyToTest", VerdictKind::SettingConfirmed, "01 10 C1 70 00 00 00 00", 0x04, VerdictKind::OtherFunction, -1},
    {"SettingReplyToSet", VerdictKind::SettingConfirmed, "01 10 C1 70 00 00 00 00", 0x10, VerdictKind::SettingConfirmed, -1},
    {"ExceptionToTest", VerdictKind::Exception, "01 84 02 C2 C1", 0x04, VerdictKind::Exception, 2},
    {"ExceptionToSet", VerdictKind::Exception, "01 90 04 4D C3", 0x10, VerdictKind::Exception, 4},
    {"ExceptionOfAnotherFunction", VerdictKind::Exception, "01 90 04 4D C3", 0x04, VerdictKind::OtherFunction, -1},
    {"OtherFunction", VerdictKind::OtherFunction, "01 03 02 00 01 79 84", 0x04, VerdictKind::OtherFunction, -1},
};

// The row's name becomes the end of the test's name, so names must be unique and hold only letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Table, CliReplies, ::testing::ValuesIn(ReplyCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The line {12, 1, 2} is ID 12, baud index 1 and parity index 2, which the texts below show as 12,
// 19200 and ODD.
CliResult Result(const char *command, VerdictKind verdict) {
  return CliResult(QString::fromLatin1(command), QStringLiteral("ttyUSB0"), {12, 1, 2}, verdict);
}

// The same line for a run that ended without a verdict on a reply; the type of the second argument
// picks the overload.
CliResult Result(const char *command, CliEnd end) {
  return CliResult(QString::fromLatin1(command), QStringLiteral("ttyUSB0"), {12, 1, 2}, end);
}

// Three codes are told apart: 0 for a confirmed or valid answer, 1 when the device is silent,
// answers badly or is not found, and 3 when the port itself failed.
TEST(CliResult, ExitCodes) {
  EXPECT_EQ(ExitCode(Result("test", VerdictKind::TestOk)), 0);
  EXPECT_EQ(ExitCode(Result("set", VerdictKind::SettingConfirmed)), 0);
  EXPECT_EQ(ExitCode(Result("find", VerdictKind::FindValid)), 0);
  EXPECT_EQ(ExitCode(Result("test", VerdictKind::NoReply)), 1);
  EXPECT_EQ(ExitCode(Result("test", VerdictKind::CrcFailure)), 1);
  EXPECT_EQ(ExitCode(Result("test", VerdictKind::Exception)), 1);
  EXPECT_EQ(ExitCode(Result("test", CliEnd::NoRegisters)), 1);
  EXPECT_EQ(ExitCode(Result("find", CliEnd::NotFound)), 1);
  EXPECT_EQ(ExitCode(Result("test", CliEnd::PortFailed)), 3);
}

// Builds a test reply whose stated byte count and real number of registers are given separately,
// so that a test can make them disagree.
ByteBlock TestReply(int byteCount, int registers) {
  ByteBlock reply{0x01, 0x04, static_cast<uint8_t>(byteCount)};
  for (int i = 0; i < registers; ++i) {
    reply.push_back(static_cast<uint8_t>(i));          // high byte: the register number
    // High bytes stay below 0x30 in these tests and low bytes start at 0xF0, so swapped bytes
    // cannot go unnoticed. Register 17 is 0x11 then 0xF1.
    reply.push_back(static_cast<uint8_t>(0xF0 | i % 16)); // low byte
  }
  reply.push_back(0x00); // CRC positions, not read here
  reply.push_back(0x00);
  return reply;
}

TEST(CliResult, RegistersOfATestReplyGoHighByteFirst) {
  // 44 registers of two bytes make the count 88. Read low byte first, register 1 would come out as
  // 0xF101 instead of 0x01F1.
  const auto values = TestRegisters(TestReply(88, 44));
  ASSERT_TRUE(values);
  ASSERT_EQ(values->size(), 44u);
  EXPECT_EQ((*values)[0], 0x00F0);
  EXPECT_EQ((*values)[1], 0x01F1);
  EXPECT_EQ((*values)[17], 0x11F1);
  EXPECT_EQ((*values)[43], 0x2BFB);
}

TEST(CliResult, NoRegistersFromAReplyWithoutExactly44) {
  // This reply and the next agree with themselves (43 * 2 = 86, 45 * 2 = 90) and are refused for
  // the number of registers alone.
  EXPECT_FALSE(TestRegisters(TestReply(86, 43)));
  EXPECT_FALSE(TestRegisters(TestReply(90, 45)));
  EXPECT_FALSE(TestRegisters(TestReply(88, 43))); // count says 44, bytes hold 43
  // Ends before the byte count, so the length has to be checked before that byte is read.
  EXPECT_FALSE(TestRegisters(Bytes("01 04")));
}

// A test on a port that does not exist.
CliResult MissingPort() {
  // The result's own port stays the short ttyUSB0, which JSON gives as "port"; failure.port is the
  // longer name used in the error words. The state Missing supplies both those words and the JSON
  // code "missing".
  CliResult result = Result("test", CliEnd::PortFailed);
  result.failure.fault = PortFault::State;
  result.failure.port = QStringLiteral("ttyUSB0 (/dev/ttyUSB0)");
  result.failure.check.state = PortState::Missing;
  return result;
}

TEST(CliResult, TextLines) {
  CliResult test = Result("test", VerdictKind::TestOk);
  EXPECT_EQ(ResultText(test).toStdString(), "UART 통신 TEST : OK");
  // Registers go on a second line, in decimal and unsigned: 65535 must not turn into -1.
  test.registers = {1, 0, 65535};
  EXPECT_EQ(ResultText(test).toStdString(), "UART 통신 TEST : OK\n1 0 65535");

  CliResult set = Result("set", VerdictKind::SettingConfirmed);
  // A confirmed setting is reported with the line the device has now, 7 38400 NONE, and not with
  // the 12 19200 ODD it was addressed at.
  set.newLine = FoundDevice{7, 2, 0};
  EXPECT_EQ(ResultText(set).toStdString(), "UART 설정변경 완료: 7 38400 NONE");
  EXPECT_EQ(ResultText(Result("find", VerdictKind::FindValid)).toStdString(), "12 19200 ODD");

  EXPECT_EQ(ResultText(Result("test", VerdictKind::NoReply)).toStdString(), "응답 없음 (ID 12, 19200, ODD)");
  EXPECT_EQ(ResultText(Result("test", VerdictKind::CrcFailure)).toStdString(),
            "응답 오류: ID 또는 CRC 불일치 (ID 12, 19200, ODD)");
  EXPECT_EQ(ResultText(Result("test", CliEnd::NoRegisters)).toStdString(),
            "응답 오류: 레지스터가 44 개가 아닙니다 (ID 12, 19200, ODD)");
  CliResult exception = Result("set", VerdictKind::Exception);
  // The code is written as two hexadecimal digits, so 0x0B gives 0B.
  exception.exceptionCode = 0x0B;
  EXPECT_EQ(ResultText(exception).toStdString(), "예외 응답 0B: 게이트웨이 대상 장치 응답 없음 (ID 12, 19200, ODD)");
  EXPECT_EQ(ResultText(MissingPort()).toStdString(), "연결 실패!! ttyUSB0 (/dev/ttyUSB0): 없는 포트");
  // failure is left unfilled here: portLost alone chooses the words, and the long port name has to
  // come from the result's port.
  CliResult lost = Result("find", CliEnd::PortFailed);
  lost.portLost = true;
  EXPECT_EQ(ResultText(lost).toStdString(), "연결 실패!! ttyUSB0 (/dev/ttyUSB0): 연결이 끊겼습니다");
  EXPECT_EQ(ResultText(Result("find", CliEnd::NotFound)).toStdString(),
            "장치를 찾지 못했습니다: ttyUSB0 (/dev/ttyUSB0)") << "never COM glued to a Linux name";
}

// The English a field engineer reads: the Modbus names, "response", and a
// provisioned device's line as one sentence.
TEST(CliResult, EnglishLines) {
  const Speaking english(Language::English);
  CliResult exception = Result("set", VerdictKind::Exception);
  exception.exceptionCode = 0x02;
  EXPECT_EQ(ResultText(exception).toStdString(), "Exception response 02: illegal data address (ID 12, 19200, ODD)");
  EXPECT_EQ(ResultText(Result("test", VerdictKind::NoReply)).toStdString(), "No response (ID 12, 19200, ODD)");
  EXPECT_EQ(ResultText(Result("test", VerdictKind::CrcFailure)).toStdString(),
            "Bad response: wrong ID or CRC error (ID 12, 19200, ODD)");
  EXPECT_EQ(ResultText(Result("test", CliEnd::NoRegisters)).toStdString(),
            "Bad response: not 44 registers (ID 12, 19200, ODD)");

  // The first member is the device's number in the run. The check is optional, and its absence is
  // reported as a test not run.
  ProvisionUnit unit{3, Result("set", VerdictKind::SettingConfirmed), Result("test", VerdictKind::TestOk)};
  // The sentence names the device by its new line, ID 13 at 19200 EVEN, not by the ID 12 it was
  // set from.
  unit.set.newLine = FoundDevice{13, 1, 1};
  EXPECT_EQ(UnitText(unit).toStdString(), "Device 3 (ID 13, 19200, EVEN): set, test OK");
  unit.check.reset();
  EXPECT_EQ(UnitText(unit).toStdString(), "Device 3 (ID 13, 19200, EVEN): set, test not run");
  // Replaces the whole result, new line included, which is why newLine is given again below. The
  // text then holds both lines: the new one names the device, the old one ends the exception's
  // words.
  unit.set = exception;
  unit.set.newLine = FoundDevice{13, 1, 1};
  EXPECT_EQ(UnitText(unit).toStdString(), "Device 3 (ID 13, 19200, EVEN): setting not confirmed: Exception response "
                                          "02: illegal data address (ID 12, 19200, ODD)");
}

// Text that does not parse gives an empty object, so a slip in an expected literal shows up as a
// mismatch. Key order does not matter in the comparison.
QJsonObject Json(const char *text) { return QJsonDocument::fromJson(text).object(); }

// Scripts read the same keys and codes in either language; only the words
// of "error" follow it.
TEST(CliResult, JsonKeysAndCodesAreTheSameInEnglish) {
  // Has to be built before English is switched on, since the words of "error" are chosen when the
  // object is made.
  const QJsonObject korean = ResultJson(MissingPort());
  const Speaking english(Language::English);
  const QJsonObject inEnglish = ResultJson(MissingPort());
  EXPECT_EQ(inEnglish.keys(), korean.keys());
  // With the Korean words put back into "error", a difference in any other value fails the
  // comparison.
  QJsonObject sameWords = inEnglish;
  sameWords[QStringLiteral("error")] = korean[QStringLiteral("error")];
  EXPECT_EQ(sameWords, korean);
  EXPECT_EQ(inEnglish[QStringLiteral("error")].toString(), QStringLiteral("ttyUSB0 (/dev/ttyUSB0): No such port"));
  EXPECT_EQ(ResultText(MissingPort()).toStdString(), "Connection failed!! ttyUSB0 (/dev/ttyUSB0): No such port");
}

TEST(CliResult, JsonObjects) {
  CliResult test = Result("test", VerdictKind::TestOk);
  test.registers = {1, 512};
  EXPECT_EQ(ResultJson(test), Json(R"({"command":"test","port":"ttyUSB0","result":"ok","id":12,"baud":19200,
                                       "parity":"ODD","registers":[1,512]})"));

  CliResult set = Result("set", VerdictKind::Exception);
  set.exceptionCode = 2;
  // The new settings are reported even though the setting was refused: {7, 0, 1} becomes newId 7,
  // newBaud 9600 and newParity EVEN.
  set.newLine = FoundDevice{7, 0, 1};
  EXPECT_EQ(ResultJson(set), Json(R"({"command":"set","port":"ttyUSB0","result":"exception","exception":2,
                                      "id":12,"baud":19200,"parity":"ODD","newId":7,"newBaud":9600,"newParity":"EVEN"})"));

  EXPECT_EQ(ResultJson(Result("find", VerdictKind::FindValid)),
            Json(R"({"command":"find","port":"ttyUSB0","result":"ok","id":12,"baud":19200,"parity":"ODD"})"));
  // A device found, and how it answered.
  for (const auto &[how, answer] : {std::pair{VerdictKind::FindValid, "valid"},
                                    std::pair{VerdictKind::FindException, "exception"},
                                    std::pair{VerdictKind::FindGarbled, "garbled"}}) {
    // The verdict stays FindValid for all three, so "result" is ok even for a garbled answer; only
    // "answer" tells them apart.
    CliResult found = Result("find", VerdictKind::FindValid);
    // 4125 is given as 4.125 ms, so the fraction must survive the division by 1000. 4.125 is exact
    // in binary, which lets the objects be compared for equality.
    found.answer = FindAnswer{how, 4125};
    QJsonObject expected = Json(R"({"command":"find","port":"ttyUSB0","result":"ok","id":12,"baud":19200,"parity":"ODD"})");
    expected[QStringLiteral("answer")] = QLatin1String(answer);
    expected[QStringLiteral("turnaroundMs")] = 4.125;
    EXPECT_EQ(ResultJson(found), expected);
  }
  // Nothing was found, so there is no id, baud or parity to report.
  EXPECT_EQ(ResultJson(Result("find", CliEnd::NotFound)),
            Json(R"({"command":"find","port":"ttyUSB0","result":"not-found"})"));
  EXPECT_EQ(ResultJson(MissingPort()),
            Json(R"({"command":"test","port":"ttyUSB0","result":"port-failed","code":"missing",
                     "error":"ttyUSB0 (/dev/ttyUSB0): 없는 포트","id":12,"baud":19200,"parity":"ODD"})"));
  // Unlike the failed test above, a search that lost its port leaves out id, baud and parity,
  // although the result carries them.
  CliResult lost = Result("find", CliEnd::PortFailed);
  lost.portLost = true;
  EXPECT_EQ(ResultJson(lost), Json(R"({"command":"find","port":"ttyUSB0","result":"port-failed","code":"port-lost",
                                       "error":"ttyUSB0 (/dev/ttyUSB0): 연결이 끊겼습니다"})"));
  EXPECT_EQ(BadArgumentsJson(QStringLiteral("set"), QStringLiteral("--id: 필요합니다"), QStringLiteral("missing-argument")),
            Json(R"({"command":"set","result":"bad-arguments","error":"--id: 필요합니다","code":"missing-argument"})"));
  // With no command given, the "command" key is left out instead of being written empty.
  EXPECT_EQ(BadArgumentsJson({}, QStringLiteral("명령이 없습니다"), QStringLiteral("no-command")),
            Json(R"({"result":"bad-arguments","error":"명령이 없습니다","code":"no-command"})"));
}

} // namespace
