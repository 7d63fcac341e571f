// The built console program as a script runs it: a child process against the
// simulated device on a pty, judged by its exit code and its output.
#include "ProgramRun.h"
#include "device/PtyDevice.h"
#include "serial/PortName.h"
#include "serial/TComPort.h"
#include "words/Columns.h"
#include "protocol/Bytes.h"
#include <QJsonArray>
#include <algorithm>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The port path goes in through arg() first and `more` is joined on afterwards, so a percent sign
// in `more` is never taken as a placeholder. The fixed part ends in a space, which lets Words
// split off what follows. Each option is followed by its value as a separate word, and tests below
// rely on that when they find an option and overwrite the word after it.
QStringList TestAt(const simdev::PtyDevice &device, const QString &more = {}) {
  return Words(QStringLiteral("test --port %1 --id 1 --baud 9600 --parity none ").arg(QString::fromStdString(device.SlavePath())) + more);
}

// The 44 register values in decimal, in the order the reply carries them. They match the RX frame
// in the verbose test below: the bytes 02 00 are 512, 34 56 are 13398, and from the eleventh value
// on (03 E8, 1000) each is 37 more than the last, ending at 08 AD, 2221.
const char *const Registers1 = "1 0 0 0 512 18 13398 0 235 2400 1000 1037 1074 1111 1148 1185 1222 1259 1296 1333 "
                               "1370 1407 1444 1481 1518 1555 1592 1629 1666 1703 1740 1777 1814 1851 1888 1925 "
                               "1962 1999 2036 2073 2110 2147 2184 2221";

// The whole request list is compared, so a retry or an extra probe would fail the test as surely
// as a wrong frame. The frame asks ID 1 with function 04 for 2C hex, that is 44, registers from
// address 0; the last two bytes are the CRC, low byte first.
TEST(CliProgram, TestPrintsTheVerdict) {
  simdev::PtyDevice device;
  const ProgramRun run = RunProgram(TestAt(device));
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out.toStdString(), "UART 통신 TEST : OK\n");
  EXPECT_EQ(run.err.toStdString(), "");
  EXPECT_EQ(device.Requests(), std::vector<simdev::Bytes>{Bytes("01 04 00 00 00 2C F1 D7")});
}

TEST(CliProgram, TestWithRegistersPrintsTheir44Values) {
  simdev::PtyDevice device;
  const ProgramRun run = RunProgram(TestAt(device, QStringLiteral("--registers")));
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out.toStdString(), std::string("UART 통신 TEST : OK\n") + Registers1 + "\n");
}

// The frames go to standard error and the verdict stays alone on standard output, so a script that
// reads the output is not disturbed by -v. In the reply, 58 hex is the byte count: 88 bytes, two
// for each of the 44 registers.
TEST(CliProgram, VerbosePrintsEveryFrameAsTheLogsShowThem) {
  simdev::PtyDevice device;
  const ProgramRun run = RunProgram(TestAt(device, QStringLiteral("-v")));
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out.toStdString(), "UART 통신 TEST : OK\n");
  EXPECT_EQ(run.err.toStdString(),
            "TX 01 04 00 00 00 2C F1 D7\n"
            "RX 01 04 58 00 01 00 00 00 00 00 00 02 00 00 12 34 56 00 00 00 EB 09 60 03 E8 04 0D 04 32 04 57 04 7C 04 "
            "A1 04 C6 04 EB 05 10 05 35 05 5A 05 7F 05 A4 05 C9 05 EE 06 13 06 38 06 5D 06 82 06 A7 06 CC 06 F1 07 16 07 "
            "3B 07 60 07 85 07 AA 07 CF 07 F4 08 19 08 3E 08 63 08 88 08 AD 29 0F\n");
}

TEST(CliProgram, JsonParsesBack) {
  simdev::PtyDevice device;
  const ProgramRun run = RunProgram(TestAt(device, QStringLiteral("--json --registers")));
  EXPECT_EQ(run.exitCode, 0);
  const QStringList lines = Lines(run.out);
  // ASSERT rather than EXPECT, because lines[0] is read next and would be out of range if nothing
  // was printed.
  ASSERT_EQ(lines.size(), 1) << run.out.toStdString();
  const QJsonObject json = JsonLine(lines[0]);
  EXPECT_EQ(json[QStringLiteral("command")].toString(), QStringLiteral("test"));
  EXPECT_EQ(json[QStringLiteral("result")].toString(), QStringLiteral("ok"));
  EXPECT_EQ(json[QStringLiteral("port")].toString().toStdString(), device.SlavePath());
  EXPECT_EQ(json[QStringLiteral("id")].toInt(), 1);
  EXPECT_EQ(json[QStringLiteral("baud")].toInt(), 9600);
  // The argument was given as "none"; the JSON holds the program's own spelling in capitals.
  EXPECT_EQ(json[QStringLiteral("parity")].toString(), QStringLiteral("NONE"));
  const QJsonArray registers = json[QStringLiteral("registers")].toArray();
  // The count must hold before the elements are read. Indexes start at 0, so 4 is the fifth value
  // of Registers1 and 43 the last.
  ASSERT_EQ(registers.size(), 44);
  EXPECT_EQ(registers[4].toInt(), 512);
  EXPECT_EQ(registers[43].toInt(), 2221);
}

// The same line settings as TestAt, plus a full set of new ones. Tests that need one bad or
// different value replace it in the returned list, so each option must stay here once, with its
// value right behind it.
QStringList SetAt(const simdev::PtyDevice &device, const QString &more) {
  return Words(QStringLiteral("set --port %1 --id 1 --baud 9600 --parity none --model A1 --new-id 7 --new-baud 38400 "
                              "--new-parity even ")
                   .arg(QString::fromStdString(device.SlavePath())) +
               more);
}

// Three frames in a fixed order: the test at the old ID, the setting, the test at the new ID. The
// setting's data bytes 07 02 01 are the new ID 7, the code 2 for 38400 and the code 1 for even
// parity, the same numbers that the device state shows afterwards. The verification starts with 07
// because the device no longer answers to ID 1.
TEST(CliProgram, SetThenVerifyTalksToTheDeviceAtItsNewSettings) {
  simdev::PtyDevice device;
  const ProgramRun run = RunProgram(SetAt(device, QStringLiteral("--verify")));
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  // The device answers only at its own rate, so the OK was heard at 38400.
  EXPECT_EQ(run.out.toStdString(), "UART 설정변경 완료: 7 38400 EVEN\nUART 통신 TEST : OK\n");
  EXPECT_EQ(device.State(), (simdev::DeviceState{7, 2, 1, 0}));
  // The communication test first, while the line's adapter is not known.
  EXPECT_EQ(device.Requests(), (std::vector<simdev::Bytes>{Bytes("01 04 00 00 00 2C F1 D7"),
                                                           Bytes("01 10 C1 70 00 00 03 07 02 01 21 7C"),
                                                           Bytes("07 04 00 00 00 2C F1 B1")}));
}

TEST(CliProgram, SetWithJsonGivesOneObjectPerResult) {
  simdev::DeviceOptions options;
  // The simulated device must be of the model named on the command line. Model 1 goes with B2 as
  // model 0 goes with A1; a device of another model refuses the setting.
  options.state.model = 1;
  simdev::PtyDevice device(options);
  QStringList args = SetAt(device, QStringLiteral("--verify --json"));
  // indexOf compares whole words, so this finds the value of --model and nothing else.
  args[args.indexOf(QStringLiteral("A1"))] = QStringLiteral("B2");
  const ProgramRun run = RunProgram(args);
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QStringList lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 2) << run.out.toStdString();
  const QJsonObject set = JsonLine(lines[0]);
  EXPECT_EQ(set[QStringLiteral("command")].toString(), QStringLiteral("set"));
  EXPECT_EQ(set[QStringLiteral("result")].toString(), QStringLiteral("ok"));
  EXPECT_EQ(set[QStringLiteral("newId")].toInt(), 7);
  EXPECT_EQ(set[QStringLiteral("newBaud")].toInt(), 38400);
  EXPECT_EQ(set[QStringLiteral("newParity")].toString(), QStringLiteral("EVEN"));
  // The verification is reported as a "test" result of its own, with the new ID 7 and not the ID 1
  // given on the command line.
  const QJsonObject verify = JsonLine(lines[1]);
  EXPECT_EQ(verify[QStringLiteral("command")].toString(), QStringLiteral("test"));
  EXPECT_EQ(verify[QStringLiteral("result")].toString(), QStringLiteral("ok"));
  EXPECT_EQ(verify[QStringLiteral("id")].toInt(), 7);
  EXPECT_EQ(device.State(), (simdev::DeviceState{7, 2, 1, 1}));
}

struct Failure {
  const char *name;
  simdev::DeviceFaults faults;
  const char *id;     // the --id given
  const char *error;  // the line on standard error
  const char *result; // the JSON result
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name where it would
// otherwise dump the bytes of the struct.
void PrintTo(const Failure &f, std::ostream *os) { *os << f.name; }

// Starts from default faults and lets `change` set one, so a table row names just the fault it is
// about. The parameter is a plain function pointer, so the lambdas passed in must not capture
// anything.
simdev::DeviceFaults Faults(void (*change)(simdev::DeviceFaults &)) {
  simdev::DeviceFaults faults;
  change(faults);
  return faults;
}

// AnotherId needs no fault: the device has ID 1 and stays silent when ID 2 is asked, which looks
// to the program just like Silence. BadCrc and WrongId likewise share one message and one result,
// since a reply that fails either check is not accepted. The error texts leave out the final
// newline, which the test adds.
const Failure Failures[] = {
    {"Silence", Faults([](simdev::DeviceFaults &f) { f.noReply = true; }), "1", "응답 없음 (ID 1, 9600, NONE)", "no-reply"},
    {"AnotherId", {}, "2", "응답 없음 (ID 2, 9600, NONE)", "no-reply"},
    {"BadCrc", Faults([](simdev::DeviceFaults &f) { f.badCrc = true; }), "1",
     "응답 오류: ID 또는 CRC 불일치 (ID 1, 9600, NONE)", "bad-reply"},
    {"WrongId", Faults([](simdev::DeviceFaults &f) { f.wrongId = 9; }), "1",
     "응답 오류: ID 또는 CRC 불일치 (ID 1, 9600, NONE)", "bad-reply"},
    {"Exception", Faults([](simdev::DeviceFaults &f) { f.exceptionCode = 4; }), "1", "예외 응답 04: 장치 고장 (ID 1, 9600, NONE)",
     "exception"},
};

class CliNoValidReply : public ::testing::TestWithParam<Failure> {};

TEST_P(CliNoValidReply, ExitsWithOneAndSaysWhy) {
  const Failure &f = GetParam();
  simdev::PtyDevice device;
  device.SetFaults(f.faults);
  QStringList args = TestAt(device);
  // Overwrites the "1" that TestAt put behind --id.
  args[args.indexOf(QStringLiteral("--id")) + 1] = QString::fromLatin1(f.id);

  const ProgramRun text = RunProgram(args);
  EXPECT_EQ(text.exitCode, 1);
  EXPECT_EQ(text.out.toStdString(), "");
  EXPECT_EQ(text.err.toStdString(), std::string(f.error) + "\n");

  // The << operator appends to `args` itself, so the plain text run has to come before this line.
  // The device and its faults are the same for both runs.
  const ProgramRun json = RunProgram(args << QStringLiteral("--json"));
  EXPECT_EQ(json.exitCode, 1);
  EXPECT_EQ(JsonLine(json.out)[QStringLiteral("result")].toString().toStdString(), f.result);
}

// The row names become part of the test names, so they must be unique and hold nothing but
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, CliNoValidReply, ::testing::ValuesIn(Failures),
                         [](const auto &info) { return std::string(info.param.name); });

// The fault makes the device answer the first communication test with an exception as well. That
// does not stop the program: it still sends the setting, which is refused in turn, and this gives
// the two requests counted below.
TEST(CliProgram, RefusedSettingChangesNothingAndExitsWithOne) {
  simdev::PtyDevice device;
  device.SetFaults(Faults([](simdev::DeviceFaults &f) { f.exceptionCode = 2; }));
  const ProgramRun run = RunProgram(SetAt(device, QStringLiteral("--verify")));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out.toStdString(), "");
  EXPECT_EQ(run.err.toStdString(), "예외 응답 02: 잘못된 데이터 주소 (ID 1, 9600, NONE)\n");
  EXPECT_EQ(device.State(), simdev::DeviceState{});
  EXPECT_EQ(device.Requests().size(), 2u); // the test that learns the line, the setting; no verification after a refusal
}

TEST(CliProgram, BadArgumentExitsWithTwoAndSendsNothing) {
  simdev::PtyDevice device;
  for (const char *bad : {"--baud 9601", "--new-id 0", "--model X9"}) {
    QStringList args = SetAt(device, {});
    const QStringList change = Words(QString::fromLatin1(bad));
    // Puts the bad value in place of the good one and leaves the other arguments valid, so the
    // error can come from this option alone. "--baud" does not hit "--new-baud", because whole
    // words are compared.
    args[args.indexOf(change[0]) + 1] = change[1];
    const ProgramRun run = RunProgram(args);
    EXPECT_EQ(run.exitCode, 2) << bad;
    EXPECT_EQ(run.out.toStdString(), "") << bad;
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("uart-setting: ") + change[0] + QStringLiteral(" '"))) << run.err.toStdString();
    // One newline means one line of error, with no usage text after it.
    EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << run.err.toStdString();
  }
  // Checked after the loop, so it covers all three runs against the same device.
  EXPECT_TRUE(device.Requests().empty());
}

// A script that asked for JSON gets one object for a bad line too.
TEST(CliProgram, BadArgumentWithJsonGivesOneObject) {
  struct Case {
    const char *line;
    const char *command; // "" when none is named
  };
  // The four lines fail in different ways: an unknown command, a missing argument, a bad value,
  // and a value given to --json, which takes none. JSON is expected in each case, even where the
  // command or --json itself is what is wrong. No device is needed, as the arguments are refused
  // first.
  for (const Case c : {Case{"tset --json", ""}, Case{"test --json --id 1", "test"},
                       Case{"set --port 3 --id 1 --json --new-id 0", "set"}, Case{"find --json=yes", "find"}}) {
    const ProgramRun run = RunProgram(Words(QString::fromLatin1(c.line)));
    EXPECT_EQ(run.exitCode, 2) << c.line;
    const QStringList lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 1) << c.line << ": " << run.out.toStdString();
    const QJsonObject json = JsonLine(lines[0]);
    EXPECT_EQ(json[QStringLiteral("result")].toString(), QStringLiteral("bad-arguments")) << c.line;
    // The "error" text is the line on standard error without the program's prefix and the newline.
    EXPECT_EQ(QStringLiteral("uart-setting: ") + json[QStringLiteral("error")].toString() + QLatin1Char('\n'), run.err)
        << c.line;
    // toString() gives an empty string for a missing key, so "" is met both by an absent "command"
    // and by an empty one.
    EXPECT_EQ(json[QStringLiteral("command")].toString().toStdString(), c.command) << c.line;
  }
}

// The device confirms the setting but is not heard at the new settings: an
// exit code of its own, so a script does not send the setting again.
TEST(CliProgram, SettingConfirmedButNotHeardAtTheNewSettingsExitsWithFour) {
  simdev::DeviceOptions options;
  options.faults.keepSettings = true;
  simdev::PtyDevice device(options);
  const ProgramRun run = RunProgram(SetAt(device, QStringLiteral("--verify")));
  EXPECT_EQ(run.exitCode, 4) << run.err.toStdString();
  EXPECT_EQ(run.out.toStdString(), "UART 설정변경 완료: 7 38400 EVEN\n");
  EXPECT_EQ(run.err.toStdString(), "응답 없음 (ID 7, 38400, EVEN)\n");
  // The device still has its first settings. The JSON run below depends on this, since it
  // addresses the device at ID 1 and 9600 again.
  EXPECT_EQ(device.State(), simdev::DeviceState{});

  const ProgramRun json = RunProgram(SetAt(device, QStringLiteral("--verify --json")));
  EXPECT_EQ(json.exitCode, 4);
  const QStringList lines = Lines(json.out);
  ASSERT_EQ(lines.size(), 2) << json.out.toStdString();
  EXPECT_EQ(JsonLine(lines[0])[QStringLiteral("result")].toString(), QStringLiteral("ok"));
  EXPECT_EQ(JsonLine(lines[1])[QStringLiteral("result")].toString(), QStringLiteral("no-reply"));
}

// Three ways to fail at opening: a path that does not exist, a regular file that is no serial
// device, and a real device already in use. They share exit code 3 and the result "port-failed".
TEST(CliProgram, PortThatCannotBeOpenedExitsWithThree) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString notADevice = folder.filePath(QStringLiteral("ttyFILE"));
  QFile file(notADevice);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  simdev::PtyDevice device;
  // Declared after `device`, so it is destroyed first and lets go of the port before the pty goes
  // away. It must stay connected until the loop has ended, or the third case would open the port
  // and succeed.
  TComPort holder; // another program holds the device
  holder.Port = PortNameFromField(QString::fromStdString(device.SlavePath()));
  holder.SetConnected(true);

  for (const QString &port : {folder.filePath(QStringLiteral("ttyNONE")), notADevice,
                              QString::fromStdString(device.SlavePath())}) {
    const ProgramRun run = RunProgram(Words(QStringLiteral("test --port %1 --id 1 --baud 9600 --parity none --json").arg(port)));
    EXPECT_EQ(run.exitCode, 3) << port.toStdString();
    // The message for people goes to standard error even with --json, while standard output
    // carries the object.
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("연결 실패!! "))) << run.err.toStdString();
    EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << run.err.toStdString();
    EXPECT_EQ(JsonLine(run.out)[QStringLiteral("result")].toString(), QStringLiteral("port-failed"));
  }
  EXPECT_TRUE(device.Requests().empty());
}

TEST(CliProgram, HelpDocumentsTheExitCodes) {
  const ProgramRun run = RunProgram({QStringLiteral("--help")});
  EXPECT_EQ(run.exitCode, 0);
  for (const char *line : {"  0  성공", "  1  유효한 응답 없음", "  2  잘못된 인수", "  3  포트를 열 수 없음",
                           "  4  set --verify, provision: 설정은 완료됐으나 새 설정에서 통신 TEST 실패"})
    EXPECT_TRUE(run.out.contains(QString::fromUtf8(line))) << line;
}

// An 80-column console shows every line of the help whole, in either
// language: a Hangul syllable takes two columns.
TEST(CliProgram, HelpFitsAnEightyColumnConsole) {
  for (const char *line : {"--lang ko --help", "--lang en --help", "--help", "test --help", "provision --lang en -h",
                           "ports --help --lang ko"}) {
    const ProgramRun run = RunProgram(Words(QString::fromLatin1(line)));
    EXPECT_EQ(run.exitCode, 0) << line;
    // Guards the width check below, which empty or very short output would pass without proving
    // anything.
    EXPECT_GT(run.out.count(QLatin1Char('\n')), 40) << line;
    for (const QString &shown : run.out.split(QLatin1Char('\n')))
      EXPECT_LE(DisplayColumns(shown), 79) << line << ": " << shown.toStdString();
  }
}

// Looks for the precomposed syllables, U+AC00 to U+D7A3; single jamo letters fall outside that
// range. The block lies in the basic plane, so each syllable is one QChar and no surrogate pairs
// need handling. Empty text gives false.
bool HasHangul(const QString &text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3; });
}

// Runs args with UART_SETTING_LANG set to `environment` (unset when empty)
// and LANG in English, as on most machines.
ProgramRun RunIn(const char *environment, const QStringList &args) {
  // These calls change the environment of the test process, which the child inherits.
  // UART_SETTING_LANG is removed again after the run so that later tests do not pick it up; LANG
  // stays as set here.
  qputenv("LANG", "en_US.UTF-8");
  if (*environment)
    qputenv("UART_SETTING_LANG", environment);
  else
    qunsetenv("UART_SETTING_LANG");
  const ProgramRun run = RunProgram(args);
  qunsetenv("UART_SETTING_LANG");
  return run;
}

// Korean unless English is chosen, by the option or the environment, the
// option winning; an English system locale chooses nothing.
TEST(CliProgram, EnglishWhenChosenKoreanOtherwise) {
  simdev::PtyDevice device;
  // "fr" in the environment is passed over and leaves Korean, whereas an unknown language given to
  // --lang is an error, as the next test shows. "--lang=EN" covers the form with an equals sign
  // and capital letters, and wins over "ko" in the environment.
  const struct {
    const char *environment, *option;
    const char *verdict;
  } cases[] = {
      {"", "", "UART 통신 TEST : OK\n"},          {"", "--lang en", "UART COMM TEST : OK\n"},
      {"en", "", "UART COMM TEST : OK\n"},         {"en", "--lang ko", "UART 통신 TEST : OK\n"},
      {"fr", "", "UART 통신 TEST : OK\n"},         {"ko", "--lang=EN", "UART COMM TEST : OK\n"},
  };
  for (const auto &c : cases) {
    // The option goes in front of the command name. An empty option has to add no word at all, or
    // the program would take the empty word for the command.
    const ProgramRun run = RunIn(c.environment, Words(QString::fromLatin1(c.option)) + TestAt(device));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.toStdString(), c.verdict) << c.environment << " " << c.option;
  }
  const ProgramRun help = RunIn("", Words(QStringLiteral("--lang en --help")));
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(help.out.contains(QStringLiteral("Exit status:"))) << help.out.toStdString();
  EXPECT_FALSE(HasHangul(help.out)) << help.out.toStdString();
}

TEST(CliProgram, UnknownLanguageIsABadArgument) {
  simdev::PtyDevice device;
  const ProgramRun run = RunIn("", Words(QStringLiteral("--lang xx --json")) + TestAt(device));
  EXPECT_EQ(run.exitCode, 2);
  // The message is in Korean because the refused value chose no language. The list of allowed
  // values comes from LanguageChoices(), so a new language does not break this line.
  EXPECT_EQ(run.err, QStringLiteral("uart-setting: --lang 'xx': 잘못된 값 (허용: %1)\n").arg(LanguageChoices()));
  EXPECT_EQ(JsonLine(run.out)[QStringLiteral("code")].toString(), QStringLiteral("bad-value"));
  EXPECT_TRUE(device.Requests().empty());
}

// A script reads the same keys, codes and exit codes in either language;
// only the words of "error" and of standard error follow the language.
TEST(CliProgram, JsonKeysCodesAndExitCodesAreTheSameInEnglish) {
  simdev::PtyDevice device;
  // The device has ID 1, so asking for ID 2 gives a run without a reply and needs no fault.
  const QString silentId = QStringLiteral("test --port %1 --id 2 --baud 9600 --parity none --json")
                               .arg(QString::fromStdString(device.SlavePath()));
  const QStringList lines[] = {
      Words(silentId),                                                              // no reply
      Words(QStringLiteral("test --port ttyUSB97 --id 1 --baud 9600 --parity none --json")), // no such port
      Words(QStringLiteral("test --port 3 --id 0 --json")),                         // bad argument
      TestAt(device, QStringLiteral("--json")),                                     // ok
  };
  for (const QStringList &args : lines) {
    const ProgramRun korean = RunIn("", args);
    const ProgramRun english = RunIn("", QStringList{QStringLiteral("--lang"), QStringLiteral("en")} + args);
    const std::string line = args.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(english.exitCode, korean.exitCode) << line;
    QJsonObject inEnglish = JsonLine(english.out), inKorean = JsonLine(korean.out);
    // keys() returns the names sorted, so this compares which keys there are and not the order
    // they were printed in.
    EXPECT_EQ(inEnglish.keys(), inKorean.keys()) << line;
    // "error" and "code" come together or not at all: both on a failure, neither in the run that
    // succeeds.
    EXPECT_EQ(inEnglish.contains(QStringLiteral("error")), inEnglish.contains(QStringLiteral("code"))) << line;
    EXPECT_FALSE(HasHangul(english.out + english.err)) << english.out.toStdString() << english.err.toStdString();
    // With the translated text taken out, everything left must be equal, values included. Removing
    // a key that is absent does nothing, so the successful run passes through here unchanged.
    inEnglish.remove(QStringLiteral("error"));
    inKorean.remove(QStringLiteral("error"));
    EXPECT_EQ(inEnglish, inKorean) << line;
  }
}

// The version comes from the project's one version, through the build.
TEST(CliProgram, VersionPrintsTheProjectVersion) {
  const ProgramRun run = RunProgram({QStringLiteral("--version")});
  EXPECT_EQ(run.exitCode, 0);
  // PROJECT_VERSION must be defined as a quoted string, since it is joined to the literals on
  // either side at compile time.
  EXPECT_EQ(run.out, QStringLiteral("uart-setting " PROJECT_VERSION "\n"));
  EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
}

} // namespace
