// The console program's command line: valid lines become options, every bad
// one becomes one error line naming the argument, the value and what is allowed.
#include "console/CliArgs.h"
#include "ProgramRun.h"
#include "protocol/ModelTable.h"
#include "serial/LineTable.h"
#include <gtest/gtest.h>

namespace {

// Turns a command line written as one text into its arguments. Where a blank or a tab is part of a
// value, the tests build the list by hand, since splitting the text could not keep it.
QStringList Args(const char *line) { return Words(QString::fromUtf8(line)); }

// A complete test command. Tests append to it, so that whatever they add is the only thing the
// parser can object to.
const char *const TestLine = "test --port 3 --id 1 --baud 9600 --parity none";
// Leaves out --count and the --from options, so the defaults show. Its new setting, 19200 even,
// differs from the default arrival setting, 9600 none, which keeps the arrival ID check out of the
// tests that build on this line.
const char *const ProvisionLine = "provision --port 3 --model A1 --first-id 10 --new-baud 19200 --new-parity even";
QStringList ProvisionWith(const char *extra) { return Args(ProvisionLine) + Args(extra); }
// Has every option that set requires, so a row that appends one wrong option gets the error for
// that option and not for a missing one.
const char *const SetLine = "set --port 3 --id 1 --baud 9600 --parity none --model A1 --new-id 2 "
                            "--new-baud 19200 --new-parity even";

TEST(CliArgs, TestTakesPortIdAndLineSettings) {
  const CliParse parse = ParseCliArgs(Args(TestLine));
  // Stops the test before the empty optional is dereferenced below, and prints the parser's own
  // error line as the reason.
  ASSERT_TRUE(parse.options) << parse.error.toStdString();
  const CliOptions &o = *parse.options;
  EXPECT_EQ(o.command, CliCommand::Test);
  EXPECT_EQ(o.port, QStringLiteral("3"));
  EXPECT_EQ(o.id, 1);
  // Rates and parities are kept as rows of their tables, not as values: 9600 is row 0 of the rates
  // and none is row 0 of the parities.
  EXPECT_EQ(o.baudIndex, 0);
  EXPECT_EQ(o.parityIndex, 0);
  EXPECT_FALSE(o.registers || o.verbose || o.json || o.verify || o.all);
  EXPECT_FALSE(parse.help);
}

// Every row of the line table is an argument, the parities in any case, and
// the help lists them all.
TEST(CliArgs, TheLineSettingsAreTheLineTable) {
  QStringList bauds, parities;
  for (int i = 0; i < BaudCount; ++i) {
    const QString label = QString::fromLatin1(BaudRows[i].label);
    bauds << label;
    // The command is set because it takes both --baud and --new-baud, so one parse per row checks
    // that the two options read the same table.
    const CliParse parse =
        ParseCliArgs(Args("set --port 3 --id 1 --parity none --model A1 --new-id 2 --new-parity odd") +
                     QStringList{"--baud", label, "--new-baud", label});
    ASSERT_TRUE(parse.options) << parse.error.toStdString();
    EXPECT_EQ(parse.options->baudIndex, i);
    EXPECT_EQ(parse.options->newBaudIndex, i);
  }
  for (int i = 0; i < ParityCount; ++i) {
    const QString label = QString::fromLatin1(ParityRows[i].label);
    // Collected in lower case, as the help and the error lines show the parities, while the
    // table's label may have capitals.
    parities << label.toLower();
    for (const QString &given : {label, label.toLower()}) {
      const CliParse parse = ParseCliArgs(Args("test --port 3 --id 1 --baud 9600") + QStringList{"--parity", given});
      ASSERT_TRUE(parse.options) << parse.error.toStdString();
      EXPECT_EQ(parse.options->parityIndex, i);
    }
  }
  // The text from the heading to the full stop is matched as a whole, so a rate missing from the
  // help, added to it or out of the table's order fails here.
  EXPECT_TRUE(CliUsage().contains(QStringLiteral("통신속도: %1.").arg(bauds.join('|'))));
  EXPECT_TRUE(CliUsage().contains(QStringLiteral("패리티: %1.").arg(parities.join('|'))));
  // A rate not in the table, one with a blank, and none: each refused with the table's rates.
  const struct {
    QStringList args;
    QString error, code;
  } refused[] = {
      {Args("test --port 3 --id 1 --baud 9601 --parity none"), "--baud '9601': 잘못된 값 (허용: %1)", "bad-value"},
      {{"test", "--port", "3", "--id", "1", "--baud", " 9600", "--parity", "none"}, "--baud ' 9600': 잘못된 값 (허용: %1)",
       "bad-value"},
      {Args("test --port 3 --id 1 --parity none"), "--baud: 필요합니다 (허용: %1)", "missing-argument"},
  };
  for (const auto &r : refused) {
    const CliParse bad = ParseCliArgs(r.args);
    EXPECT_FALSE(bad.options);
    EXPECT_EQ(bad.error, r.error.arg(bauds.join('|')));
    EXPECT_EQ(bad.errorCode, r.code);
  }
}

// Every row of the model table is an argument, in any case, and the help
// and the error lines list them all.
TEST(CliArgs, TheModelsAreTheModelTable) {
  QStringList codes;
  for (int i = 0; i < ModelCount; ++i) {
    const QString code = QString::fromLatin1(ModelRows[i].code);
    codes << code;
    for (const QString &given : {code, code.toLower()}) {
      // Both commands that take a model are parsed with each spelling, and both must come to the
      // table's row i, whichever case was typed.
      const CliParse set = ParseCliArgs(Args("set --port 3 --id 1 --baud 9600 --parity none --new-id 2 --new-baud 9600 "
                                             "--new-parity odd") +
                                        QStringList{"--model", given});
      ASSERT_TRUE(set.options) << set.error.toStdString();
      EXPECT_EQ(set.options->model, ModelAt(i));
      const CliParse provision = ParseCliArgs(
          Args("provision --port 3 --first-id 10 --new-baud 19200 --new-parity even") + QStringList{"--model", given});
      ASSERT_TRUE(provision.options) << provision.error.toStdString();
      EXPECT_EQ(provision.options->model, ModelAt(i));
    }
  }
  const QString choices = codes.join('|');
  // The option's help line names the table's codes.
  EXPECT_TRUE(CliUsage().contains(QStringLiteral("장치 모델: %1").arg(choices))) << CliUsage().toStdString();
  // The first refused line below needs a code that is not a model. Should the table ever gain Z9,
  // the test stops here with a clear reason instead of failing on an error text that no longer
  // comes.
  ASSERT_FALSE(codes.contains(QStringLiteral("Z9")));
  // The first line also lacks --new-id, --new-baud and --new-parity, yet the error expected is the
  // one for --model: a bad value is reported ahead of options that are missing. The second line
  // lacks nothing but the model.
  const struct {
    QStringList args;
    QString error, code;
  } refused[] = {
      {Args("set --port 3 --id 1 --baud 9600 --parity none --model Z9"), "--model 'Z9': 잘못된 값 (허용: %1)",
       "bad-value"},
      {Args("provision --port 3 --first-id 10 --new-baud 19200 --new-parity even"), "--model: 필요합니다 (허용: %1)",
       "missing-argument"},
  };
  for (const auto &r : refused) {
    const CliParse bad = ParseCliArgs(r.args);
    EXPECT_FALSE(bad.options);
    EXPECT_EQ(bad.error, r.error.arg(choices));
    EXPECT_EQ(bad.errorCode, r.code);
  }
}

// Mixes --name=value with --name value, and upper with lower case, in one line. 38400 and ODD are
// row 2 of their tables, 19200 and Even are row 1, and 247 is the highest ID allowed.
TEST(CliArgs, SetTakesEveryOptionInBothForms) {
  const CliParse parse = ParseCliArgs(
      Args("set --port=ttyUSB0 --id=0x10 --baud 38400 --parity ODD --model b2 --new-id 247 --new-baud=19200 "
            "--new-parity Even --verify --registers -v --json"));
  ASSERT_TRUE(parse.options) << parse.error.toStdString();
  const CliOptions &o = *parse.options;
  EXPECT_EQ(o.command, CliCommand::Set);
  EXPECT_EQ(o.port, QStringLiteral("ttyUSB0"));
  EXPECT_EQ(o.id, 16); // the window's integer texts, hex included
  EXPECT_EQ(o.baudIndex, 2);
  EXPECT_EQ(o.parityIndex, 2);
  EXPECT_EQ(o.model, ModelCoded("B2"));
  EXPECT_EQ(o.newId, 247);
  EXPECT_EQ(o.newBaudIndex, 1);
  EXPECT_EQ(o.newParityIndex, 1);
  EXPECT_TRUE(o.verify && o.registers && o.verbose && o.json);
}

TEST(CliArgs, ProvisionWaitsAtId1And9600NoneUnlessTold) {
  const CliParse bare = ParseCliArgs(Args(ProvisionLine));
  ASSERT_TRUE(bare.options) << bare.error.toStdString();
  const CliOptions &o = *bare.options;
  EXPECT_EQ(o.command, CliCommand::Provision);
  EXPECT_EQ(o.model, ModelCoded("A1"));
  EXPECT_EQ(o.firstId, 10);
  EXPECT_EQ(o.count, 0); // until stopped
  EXPECT_EQ(o.newBaudIndex, 1);
  EXPECT_EQ(o.newParityIndex, 1);
  // The ID, then the rows of the rate and the parity: ID 1 at 9600 none, where a unit is waited
  // for when no --from option is given.
  EXPECT_EQ(o.arrival, (FoundDevice{1, 0, 0}));

  const CliParse told = ParseCliArgs(ProvisionWith("--count 5 --from-id 3 --from-baud 38400 --from-parity odd -v --json"));
  ASSERT_TRUE(told.options) << told.error.toStdString();
  EXPECT_EQ(told.options->count, 5);
  // Each --from option replaces its own part of the arrival: ID 3, 38400 as row 2 and odd as row
  // 2.
  EXPECT_EQ(told.options->arrival, (FoundDevice{3, 2, 2}));
  EXPECT_TRUE(told.options->verbose && told.options->json);
}

// The arrival ID may be among the new IDs when the new setting differs, and
// anywhere else when it does not; the last ID may be 247.
TEST(CliArgs, ProvisionTakesEveryRangeThatCannotGiveTheArrivalIdAtTheArrivalSetting) {
  // In the first two lines ID 1 is both given and awaited, but the rate or the parity differs. The
  // third keeps the arrival setting and starts at 2, past the arrival ID. The fourth gives 1..4
  // and waits at 5, one beyond the range. The fifth ends at 240 + 8 - 1 = 247, the last ID there
  // is.
  for (const char *line : {"provision --port 3 --model A1 --first-id 1 --new-baud 19200 --new-parity none",
                           "provision --port 3 --model A1 --first-id 1 --new-baud 9600 --new-parity even",
                           "provision --port 3 --model A1 --first-id 2 --new-baud 9600 --new-parity none",
                           "provision --port 3 --model A1 --first-id 1 --count 4 --new-baud 9600 --new-parity none "
                           "--from-id 5",
                           "provision --port 3 --model A1 --first-id 240 --count 8 --new-baud 9600 --new-parity odd"}) {
    const CliParse parse = ParseCliArgs(Args(line));
    EXPECT_TRUE(parse.options) << line << ": " << parse.error.toStdString();
  }
}

// An absent hint must differ from any that can be given. Row 0 is a real rate and a real parity,
// so those two use -1; IDs run from 1 to 247, so 0 is free to mean that no ID was given.
TEST(CliArgs, FindNeedsOnlyThePortAndTakesHints) {
  const CliParse bare = ParseCliArgs(Args("find --port /dev/ttyS0"));
  ASSERT_TRUE(bare.options) << bare.error.toStdString();
  EXPECT_EQ(bare.options->command, CliCommand::Find);
  EXPECT_EQ(bare.options->port, QStringLiteral("/dev/ttyS0"));
  EXPECT_EQ(bare.options->id, 0);
  EXPECT_EQ(bare.options->baudIndex, -1);
  EXPECT_EQ(bare.options->parityIndex, -1);
  EXPECT_FALSE(bare.options->all);

  const CliParse hinted = ParseCliArgs(Args("find --port 1 --all --id 5 --baud 19200 --parity even"));
  ASSERT_TRUE(hinted.options) << hinted.error.toStdString();
  EXPECT_TRUE(hinted.options->all);
  EXPECT_EQ(hinted.options->id, 5);
  EXPECT_EQ(hinted.options->baudIndex, 1);
  EXPECT_EQ(hinted.options->parityIndex, 1);
}

// Two different waits: --wait for one exchange, 1000 ms by default, and --max-turnaround for find,
// 500 ms by default. The values given include two limits that are still allowed, 60000 for the
// first and 0 for the second; the rows of BadLines take the values just outside.
TEST(CliArgs, WaitsDefaultToTheWindowsAndTheSlowestDevicesAndCanBeGiven) {
  const CliParse test = ParseCliArgs(Args(TestLine));
  ASSERT_TRUE(test.options);
  EXPECT_EQ(test.options->waitMs, 1000);
  const CliParse waiting = ParseCliArgs(Args(TestLine) + Args("--wait 250"));
  ASSERT_TRUE(waiting.options) << waiting.error.toStdString();
  EXPECT_EQ(waiting.options->waitMs, 250);
  const CliParse set = ParseCliArgs(Args(SetLine) + Args("--wait=60000"));
  ASSERT_TRUE(set.options) << set.error.toStdString();
  EXPECT_EQ(set.options->waitMs, 60000);

  const CliParse find = ParseCliArgs(Args("find --port 3"));
  ASSERT_TRUE(find.options);
  EXPECT_EQ(find.options->maxTurnaroundMs, 500);
  const CliParse fast = ParseCliArgs(Args("find --port 3 --max-turnaround 0"));
  ASSERT_TRUE(fast.options) << fast.error.toStdString();
  EXPECT_EQ(fast.options->maxTurnaroundMs, 0);
}

// The only command here that parses without a port, so its port may be empty in valid options.
// Code that takes the options must not count on a port before it has looked at the command.
TEST(CliArgs, PortsNeedsNothingAndTakesAPortToListFirst) {
  const CliParse bare = ParseCliArgs(Args("ports"));
  ASSERT_TRUE(bare.options) << bare.error.toStdString();
  EXPECT_EQ(bare.options->command, CliCommand::Ports);
  EXPECT_TRUE(bare.options->port.isEmpty());
  EXPECT_FALSE(bare.options->json);

  const CliParse given = ParseCliArgs(Args("ports --json --port /tmp/ttyDEVICE"));
  ASSERT_TRUE(given.options) << given.error.toStdString();
  EXPECT_EQ(given.options->port, QStringLiteral("/tmp/ttyDEVICE"));
  EXPECT_TRUE(given.options->json);
}

// -v, --json and --lang may come before the command as well as after it.
TEST(CliArgs, CommonOptionsBeforeTheCommandAsAfterIt) {
  // The three texts vary the order, the form of --lang and the case of its code. The ID is checked
  // as well, to show that the command's own options are still read after the common ones.
  for (const char *before : {"--json -v --lang en", "-v --lang=en --json", "--lang EN --json -v"}) {
    const CliParse parse = ParseCliArgs(Args(before) + Args(TestLine));
    ASSERT_TRUE(parse.options) << before << ": " << parse.error.toStdString();
    EXPECT_EQ(parse.options->command, CliCommand::Test) << before;
    EXPECT_EQ(parse.options->id, 1) << before;
    EXPECT_TRUE(parse.options->json && parse.options->verbose) << before;
  }
  // The line fails because test needs more than a port. The json flag and the command are filled
  // in all the same, so that the caller can still report the error as an object when --json was
  // asked for.
  const CliParse bad = ParseCliArgs(Args("--json test --port 3"));
  EXPECT_TRUE(bad.json);
  EXPECT_EQ(bad.command, QStringLiteral("test")) << "the command is named in the bad line's object";
}

TEST(CliArgs, LanguageFromTheOptionElseTheEnvironmentElseKorean) {
  // CliLanguage() works on the raw arguments, so it has an answer for lines that do not parse:
  // none of these has the options test requires. An unknown code is passed over, not an error
  // here: "--lang xx" with "en" in the environment gives English, and "english" in the
  // environment, being no code, gives Korean.
  const struct {
    const char *line, *environment;
    Language language;
  } cases[] = {
      {"test --lang en", "", Language::English},   {"--lang=en test", "ko", Language::English},
      {"test --lang ko", "en", Language::Korean},   {"test", "en", Language::English},
      {"test", "EN", Language::English},            {"test", "", Language::Korean},
      {"test", "english", Language::Korean},        {"test --lang xx", "en", Language::English},
      {"test --lang", "", Language::Korean},
  };
  for (const auto &c : cases)
    EXPECT_EQ(CliLanguage(Args(c.line), QString::fromLatin1(c.environment)), c.language)
        << c.line << " / " << c.environment;
}

TEST(CliArgs, HelpWinsOverEverythingElse) {
  // The last two lines hold a bad rate and an unknown command, and still ask for help without an
  // error. The options stay empty, so a caller has to look at help before it treats empty options
  // as a failure.
  for (const char *line : {"--help", "-h", "test --baud 9601 --help", "nonsense -h"}) {
    const CliParse parse = ParseCliArgs(Args(line));
    EXPECT_TRUE(parse.help) << line;
    EXPECT_FALSE(parse.options) << line;
  }
  EXPECT_TRUE(CliUsage().contains(QStringLiteral("종료 코드")));
}

TEST(CliArgs, VersionAnywhereButHelpWins) {
  // As with help, the bad rate and the unknown command do not get in the way. When both are asked
  // for, only the help flag is set, so a caller never has to choose between the two.
  for (const char *line : {"--version", "test --baud 9601 --version", "nonsense --version"}) {
    const CliParse parse = ParseCliArgs(Args(line));
    EXPECT_TRUE(parse.version) << line;
    EXPECT_FALSE(parse.options) << line;
  }
  const CliParse both = ParseCliArgs(Args("--version --help"));
  EXPECT_TRUE(both.help);
  EXPECT_FALSE(both.version);
  EXPECT_FALSE(ParseCliArgs(Args("test --port 3 --id 1 --baud 9600 --parity none")).version);
}

// One refused command line with the whole error text expected for it. The name becomes part of the
// test's name, so GoogleTest needs it to be unique and made of ASCII letters, digits and
// underscores.
struct BadLine {
  const char *name;
  QStringList args;
  std::string error;
  const char *code; // the same in every language
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name with a failure;
// without it the row would be shown as raw bytes.
void PrintTo(const BadLine &bad, std::ostream *os) { *os << bad.name; }

// The extra arguments come after a line that is valid by itself. This also makes a repeated option
// easy to write: "--id 2" here is the second --id.
QStringList TestWith(const char *extra) { return Args(TestLine) + Args(extra); }

class CliBadArgs : public ::testing::TestWithParam<BadLine> {};

// The error is compared in full, so a change to its wording, to the allowed values or to the order
// of a command's options shows up here. The code is checked apart from it, since scripts can rely
// on it whatever the language.
TEST_P(CliBadArgs, GiveOneLineNamingTheArgument) {
  const CliParse parse = ParseCliArgs(GetParam().args);
  EXPECT_FALSE(parse.options);
  EXPECT_FALSE(parse.help);
  EXPECT_EQ(parse.error.toStdString(), GetParam().error);
  EXPECT_EQ(parse.errorCode.toStdString(), GetParam().code);
}

// The rows are built before main() runs, so LanguageChoices() is called here without an
// application object. Limits are tested one step outside: IDs 0 and 248, a turnaround of 5001 and
// of -1. For --count 9 from ID 240 the last ID would be 240 + 9 - 1 = 248, and the most that fits
// is 247 - 240 + 1 = 8. Without --count the range runs to 247, so starting at 100 takes in the
// arrival ID 200.
const BadLine BadLines[] = {
    {"NoCommand", {}, "명령이 없습니다 (허용: test|set|find|ports|provision|check)", "no-command"},
    {"UnknownCommand", Args("tset --port 3"), "'tset': 알 수 없는 명령 (허용: test|set|find|ports|provision|check)",
     "unknown-command"},
    {"ParityNotInList", Args("test --port 3 --id 1 --baud 9600 --parity mark"),
     "--parity 'mark': 잘못된 값 (허용: none|even|odd)", "bad-value"},
    {"IdZero", Args("test --port 3 --id 0 --baud 9600 --parity none"), "--id '0': 잘못된 값 (허용: 1..247)", "bad-value"},
    {"IdAboveUnicast", Args("test --port 3 --id 248 --baud 9600 --parity none"),
     "--id '248': 잘못된 값 (허용: 1..247)", "bad-value"},
    {"IdLetters", Args("test --port 3 --id abc --baud 9600 --parity none"), "--id 'abc': 잘못된 값 (허용: 1..247)", "bad-value"},
    // A blank around a number is refused on either side alike.
    {"IdLeadingBlank", {"test", "--port", "3", "--id", " 17", "--baud", "9600", "--parity", "none"},
     "--id ' 17': 잘못된 값 (허용: 1..247)", "bad-value"},
    {"IdTrailingBlank", {"test", "--port", "3", "--id", "17 ", "--baud", "9600", "--parity", "none"},
     "--id '17 ': 잘못된 값 (허용: 1..247)", "bad-value"},
    {"NewIdTrailingTab", Args("set --port 3 --id 1 --baud 9600 --parity none --model A1") << "--new-id" << "5\t",
     "--new-id '5\t': 잘못된 값 (허용: 1..247)", "bad-value"},
    {"IdEmpty", {"test", "--port", "3", "--id", "", "--baud", "9600", "--parity", "none"},
     "--id '': 잘못된 값 (허용: 1..247)", "bad-value"},
    {"PortEmpty", {"test", "--port", "", "--id", "1", "--baud", "9600", "--parity", "none"},
     "--port '': 잘못된 값 (허용: 번호 n (COMn), 장치 이름, 절대 경로)", "bad-value"},
    {"PortRelativePath", Args("test --port dev/ttyS0 --id 1 --baud 9600 --parity none"),
     "--port 'dev/ttyS0': 잘못된 값 (허용: 번호 n (COMn), 장치 이름, 절대 경로)", "bad-value"},
    {"PortZero", Args("find --port 0"), "--port '0': 잘못된 값 (허용: 번호 n (COMn), 장치 이름, 절대 경로)", "bad-value"},
    {"PortMissing", Args("find --all"), "--port: 필요합니다 (허용: 번호 n (COMn), 장치 이름, 절대 경로)", "missing-argument"},
    {"ValueMissingAtEnd", Args("test --port 3 --baud 9600 --parity none --id"), "--id: 값이 없습니다 (허용: 1..247)", "missing-value"},
    {"OptionOfAnotherCommand", TestWith("--model A1"),
     "'--model': 알 수 없는 인수 (test: --port --id --baud --parity --registers --wait --log --record -v --json --lang --help)",
     "unknown-argument"},
    {"UnknownOption", Args("find --port 3 --fast"),
     "'--fast': 알 수 없는 인수 (find: --port --id --baud --parity --all --max-turnaround --log --record -v --json --lang "
     "--help)",
     "unknown-argument"},
    {"WaitZero", TestWith("--wait 0"), "--wait '0': 잘못된 값 (허용: 1..60000 (ms))", "bad-value"},
    {"WaitNotANumber", TestWith("--wait 1s"), "--wait '1s': 잘못된 값 (허용: 1..60000 (ms))", "bad-value"},
    {"LogEmpty", TestWith("--log="), "--log '': 잘못된 값 (허용: 파일)", "bad-value"},
    {"RecordForPorts", Args("ports --record r.csv"), "'--record': 알 수 없는 인수 (ports: --port --json --lang --help)",
     "unknown-argument"},
    {"WaitForFind", Args("find --port 3 --wait 100"),
     "'--wait': 알 수 없는 인수 (find: --port --id --baud --parity --all --max-turnaround --log --record -v --json --lang "
     "--help)",
     "unknown-argument"},
    {"MaxTurnaroundTooLong", Args("find --port 3 --max-turnaround 5001"),
     "--max-turnaround '5001': 잘못된 값 (허용: 0..5000 (ms))", "bad-value"},
    {"MaxTurnaroundNegative", Args("find --port 3 --max-turnaround=-1"),
     "--max-turnaround '-1': 잘못된 값 (허용: 0..5000 (ms))", "bad-value"},
    {"MaxTurnaroundForTest", TestWith("--max-turnaround 100"),
     "'--max-turnaround': 알 수 없는 인수 (test: --port --id --baud --parity --registers --wait --log --record -v --json "
     "--lang --help)",
     "unknown-argument"},
    {"PortsTakesNoExchangeOption", Args("ports --id 1"), "'--id': 알 수 없는 인수 (ports: --port --json --lang --help)",
     "unknown-argument"},
    {"GivenTwice", TestWith("--id 2"), "--id: 한 번만 쓸 수 있습니다", "repeated-argument"},
    {"FlagWithValue", TestWith("--registers=yes"), "--registers: 값을 받지 않습니다", "unexpected-value"},
    {"NewIdOutOfRange", Args("set --port 3 --id 1 --baud 9600 --parity none --model A1 --new-id 300"),
     "--new-id '300': 잘못된 값 (허용: 1..247)", "bad-value"},
    {"NewParityMissing",
     Args("set --port 3 --id 1 --baud 9600 --parity none --model A1 --new-id 2 --new-baud 19200"),
     "--new-parity: 필요합니다 (허용: none|even|odd)", "missing-argument"},
    {"RegistersWithoutVerify", Args(SetLine) + Args("--registers"),
     "--registers: set 에서는 --verify 와 함께만 쓸 수 있습니다", "registers-without-verify"},
    {"LanguageUnknown", TestWith("--lang xx"), "--lang 'xx': 잘못된 값 (허용: " + LanguageChoices().toStdString() + ")", "bad-value"},
    {"LanguageTwiceBeforeAndAfter", Args("--lang en") + TestWith("--lang ko"), "--lang: 한 번만 쓸 수 있습니다",
     "repeated-argument"},
    {"OnlyCommonOptions", Args("--json -v --lang en"), "명령이 없습니다 (허용: test|set|find|ports|provision|check)", "no-command"},
    {"OtherOptionBeforeTheCommand", Args("--port 3 test --id 1 --baud 9600 --parity none"),
     "'--port': 알 수 없는 명령 (허용: test|set|find|ports|provision|check)", "unknown-command"},
    {"VerboseBeforePorts", Args("-v ports"), "'-v': 알 수 없는 인수 (ports: --port --json --lang --help)",
     "unknown-argument"},
    {"ProvisionFirstIdMissing", Args("provision --port 3 --model A1 --new-baud 19200 --new-parity even"),
     "--first-id: 필요합니다 (허용: 1..247)", "missing-argument"},
    {"ProvisionTakesNoNewId", ProvisionWith("--new-id 5"),
     "'--new-id': 알 수 없는 인수 (provision: --port --model --new-baud --new-parity "
     "--first-id --count --from-id --from-baud --from-parity --log --record -v --json --lang --help)",
     "unknown-argument"},
    {"ProvisionBeyond247", Args("provision --port 3 --model A1 --first-id 240 --count 9 --new-baud 9600 "
                                "--new-parity none"),
     "--count '9': 마지막 ID 가 248 (허용: 1..8)", "bad-value"},
    // Given the arrival ID at the arrival setting, a unit would be new for ever.
    {"ProvisionArrivalIdInTheRange", Args("provision --port 3 --model A1 --first-id 1 --count 3 --new-baud 9600 "
                                          "--new-parity none"),
     "--first-id '1': 새 ID 1..3 에 받는 ID 1 이(가) 들어 있습니다 (새 통신속도와 패리티가 받는 설정과 같으면 "
     "받는 ID 는 줄 수 없음)",
     "arrival-id-in-range"},
    {"ProvisionArrivalIdUpTo247", Args("provision --port 3 --model A1 --first-id 100 --new-baud 19200 "
                                       "--new-parity even --from-id 200 --from-baud 19200 --from-parity even"),
     "--first-id '100': 새 ID 100..247 에 받는 ID 200 이(가) 들어 있습니다 (새 통신속도와 패리티가 받는 설정과 "
     "같으면 받는 ID 는 줄 수 없음)",
     "arrival-id-in-range"},
};

// Names each case after its row, as in Table/CliBadArgs.GiveOneLineNamingTheArgument/IdZero, so
// one row can be run by a filter and keeps its name when rows are added above it.
INSTANTIATE_TEST_SUITE_P(Table, CliBadArgs, ::testing::ValuesIn(BadLines),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
