// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/CliArgs.h"
#include "console/CliResult.h"
#include "exchange/Outcomes.h"
#include "exchange/FindPlan.h"
#include "serial/LineSettings.h"
#include "protocol/Errors.h"
#include "protocol/IntConvert.h"
#include "protocol/ModelTable.h"
#include "protocol/TableWords.h"
#include "serial/PortName.h"
#include "words/Columns.h"
#include "words/Language.h"
#include <QCoreApplication>

namespace {

// Gives the free functions here a tr() in the context "CliArgsWords". Translated, Allowed and the
// QT_TRANSLATE_NOOP entries spell the same name; if one differed, its lookups would miss and show
// the source text.
struct CliArgsWords {
  Q_DECLARE_TR_FUNCTIONS(CliArgsWords)
};

// No underlying type given: lupdate reads the contexts after such an enum wrong.
enum Commands {
  // One bit a command, so that a rule can hold a set of commands in one number and be tested with
  // &: TestOnly | SetOnly is 3, and 3 & FindOnly is 0.
  TestOnly = 1,
  SetOnly = 2,
  FindOnly = 4,
  PortsOnly = 8,
  ProvisionOnly = 16,
  CheckOnly = 32,
  // Ports is left out: it takes --port but does not need it, and has no use for the logging
  // options.
  Exchanges = TestOnly | SetOnly | FindOnly | ProvisionOnly | CheckOnly,
  AllCommands = Exchanges | PortsOnly
};

// Declared ahead because Store takes an OptionRule and OptionRule holds a Store.
struct OptionRule;
using Store = void (*)(CliOptions &, const OptionRule &, const QString &);

// One row an option: what parses it, what --help says of it, and what the
// completion and the manual page are checked against.
struct OptionRule {
  const char *name;
  const char *value; // what --help calls the value ("PORT", "N", ...); null for a flag
  // Parse decides by this being null whether the option takes a value, while the help decides by
  // `value`; a row has to set both or neither.
  QString allowed;   // values allowed; null for a flag
  unsigned commands;
  // Has to be a subset of `commands`. A bit set only here would make that command impossible to
  // run: the option would be refused as unknown when given and reported as missing when not.
  unsigned required; // commands that need it
  const char *help;  // for --help; %1 stands for `allowed`
  Store store;
};

// "9600|19200|38400", "none|even|odd", "A1|B2|C3": the tables' words, as
// the arguments take them (in any case).
const QString BaudChoices = TableWords(BaudRows, &BaudRow::label).join(QLatin1Char('|')).toLower();
const QString ParityChoices = TableWords(ParityRows, &ParityRow::label).join(QLatin1Char('|')).toLower();
// ModelChoices and Rules copy from these constants at start-up. Initialisation within one source
// file runs from top to bottom, so they have to stay above whatever uses them.
const QStringList ModelCodes = TableWords(ModelRows, &ModelRow::code);
const QString ModelChoices = ModelCodes.join(QLatin1Char('|'));

// Carries the first fault out of any depth of the parsing; ParseCliArgs catches it and turns it
// into errorCode and error.
struct BadArgument {
  QString code, line;
};

// code: what is wrong, in the same words in every language.
[[noreturn]] void Fail(const char *code, const QString &line) { throw BadArgument{QLatin1String(code), line}; }

// The rule holds the untranslated text, which is looked up at the time of the call, so the message
// follows the language in force then.
QString Allowed(const OptionRule &rule) {
  // Values such as "1..247" have no translation and stay as they are.
  const QString values = QCoreApplication::translate("CliArgsWords", rule.allowed.toUtf8().constData());
  return CliArgsWords::tr(" (허용: %1)").arg(values);
}

// Names the option from its row and adds what is allowed. Because it never returns, ItemIndex can
// end with this call and no return value.
[[noreturn]] void BadValue(const OptionRule &rule, const QString &value) {
  Fail("bad-value", CliArgsWords::tr("%1 '%2': 잘못된 값").arg(QLatin1String(rule.name), value) + Allowed(rule));
}

// A whole number within [low, high], written as the window's integer texts
// are. A blank before or after it is refused, wherever it stands: a script
// that sends one has a quoting fault worth seeing.
int Number(const OptionRule &rule, const QString &value, int low, int high) {
  if (value != value.trimmed()) BadValue(rule, value);
  int number = 0;
  try {
    number = StrToInt(value);
  } catch (const EConvertError &) {
    BadValue(rule, value);
  }
  // Both ends are allowed: with 1 and 10000, the value 10000 passes and 10001 is refused.
  if (number < low || number > high) BadValue(rule, value);
  return number;
}

// 0 is every device at once and 248.. are reserved: a device given such an
// ID could no longer be talked to alone.
int IdValue(const OptionRule &rule, const QString &value) { return Number(rule, value, LowestId, HighestId); }

// Returns the position in `items`, not the word, and the options store that position. Case is
// ignored, so the lower-case words shown by the help match however the list itself spells them.
int ItemIndex(const OptionRule &rule, const QStringList &items, const QString &value) {
  for (qsizetype i = 0; i < items.size(); ++i)
    if (items[i].compare(value, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
  BadValue(rule, value);
}

// The device path is worked out only to see that there is one; what gets stored is the text as
// typed, so whoever opens the port has to resolve it again.
QString PortField(const OptionRule &rule, const QString &value) {
  if (!PortDevicePath(PortNameFromField(value))) BadValue(rule, value);
  return value;
}

// Refuses the empty value that "--log=" gives. The file itself is not touched here, so a name that
// cannot be opened still passes.
QString FileName(const OptionRule &rule, const QString &value) {
  if (value.isEmpty()) BadValue(rule, value);
  return value;
}

// There is no default case, so a compiler that checks switches over enums can point out a command
// added without its bit. The 0 at the end matches no rule.
unsigned CommandBit(CliCommand command) {
  switch (command) {
  case CliCommand::Test: return TestOnly;
  case CliCommand::Set: return SetOnly;
  case CliCommand::Find: return FindOnly;
  case CliCommand::Ports: return PortsOnly;
  case CliCommand::Provision: return ProvisionOnly;
  case CliCommand::Check: return CheckOnly;
  }
  return 0;
}

// In the order of CliCommand.
const struct CommandRow {
  const char *word;
  const char *help;
} CommandRows[] = {
    {"test", QT_TRANSLATE_NOOP("CliArgsWords", "통신 TEST: 입력 레지스터 44개 읽기 (기능 0x04)")},
    {"set", QT_TRANSLATE_NOOP("CliArgsWords", "장치에 새 ID, 통신속도, 패리티 설정 (기능 0x10)")},
    {"find", QT_TRANSLATE_NOOP("CliArgsWords",
                               "설정을 모르는 장치 찾기; 찾은 장치마다 'ID BAUD PARITY' 한 줄")},
    {"ports", QT_TRANSLATE_NOOP("CliArgsWords", "시리얼 포트 목록, 포트마다 장치, 설명, 상태 한 줄. 포트를 "
                                                "열지 않음. --port 와 Polly.ini 의 포트도 함께")},
    {"provision", QT_TRANSLATE_NOOP("CliArgsWords",
                                    "한 대씩 연결하는 새 장치마다 다음 ID (--first-id 부터), 새 통신속도와 "
                                    "패리티를 설정하고 새 설정에서 통신 TEST. 이미 응답하는 ID 는 건너뜀. "
                                    "Ctrl+C: 지금 장치를 마치고 끝냄")},
    {"check", QT_TRANSLATE_NOOP("CliArgsWords",
                                "통신 TEST 를 K 번 보내고 선로 점검: 실패 종류별 횟수, 응답 시간, 에코, 조언. "
                                "Ctrl+C: 지금 교환을 마치고 요약")},
};

// Position i here is the CliCommand with value i. ParseCommand and CliUsage both cast between the
// two, so a new command needs its row and its enumerator at the same place.
const QStringList CommandWords = [] {
  QStringList words;
  for (const CommandRow &row : CommandRows)
    words << QLatin1String(row.word);
  return words;
}();
const QString CommandChoices = CommandWords.join(QLatin1Char('|'));

CliCommand ParseCommand(const QString &word) {
  // The match is exact: "set" is found at position 1 and becomes CliCommand::Set, while "Set" is
  // refused.
  if (const qsizetype i = CommandWords.indexOf(word); i >= 0) return static_cast<CliCommand>(i);
  Fail("unknown-command", CliArgsWords::tr("'%1': 알 수 없는 명령 (허용: %2)").arg(word, CommandChoices));
}

// Parse, OptionsOf, Synopsis and CliUsage all walk this table, and its order is the order of the
// help and of the search for missing options. A name may have two rows, as --count has, if their
// command bits do not overlap; Parse would otherwise take the later one. The lambdas capture
// nothing, which lets them convert to the plain function pointer in `store`.
const OptionRule Rules[] = {
    {"--port", "PORT", QStringLiteral(QT_TRANSLATE_NOOP("CliArgsWords", "번호 n (COMn), 장치 이름, 절대 경로")),
     AllCommands, Exchanges,
     QT_TRANSLATE_NOOP("CliArgsWords", "포트: 번호 n (COMn, Linux 에서는 /dev/ttyS(n-1)), 장치 이름 (ttyUSB0), "
                                       "절대 경로"),
     [](CliOptions &o, const OptionRule &s, const QString &v) { o.port = PortField(s, v); }},
    {"--id", "N", QStringLiteral("1..247"), TestOnly | SetOnly | FindOnly | CheckOnly, TestOnly | SetOnly | CheckOnly,
     QT_TRANSLATE_NOOP("CliArgsWords", "장치 ID (Modbus 주소), %1. find: 먼저 시험할 ID"),
     [](CliOptions &o, const OptionRule &s, const QString &v) { o.id = IdValue(s, v); }},
    {"--baud", "B", BaudChoices, TestOnly | SetOnly | FindOnly | CheckOnly, TestOnly | SetOnly | CheckOnly,
     QT_TRANSLATE_NOOP("CliArgsWords", "통신속도: %1. find: 먼저 시험할 통신속도"),
     [](CliOptions &o, const OptionRule &s, const QString &v) { o.baudIndex = ItemIndex(s, BaudItems, v); }},
    {"--parity", "P", ParityChoices, TestOnly | SetOnly | FindOnly | CheckOnly, TestOnly | SetOnly | CheckOnly,
     QT_TRANSLATE_NOOP("CliArgsWords", "패리티: %1. find: 먼저 시험할 패리티"),
     [](CliOptions &o, const OptionRule &s, const QString &v) { o.parityIndex = ItemIndex(s, ParityItems, v); }},
    {"--registers", nullptr, QString(), TestOnly | SetOnly, 0,
     QT_TRANSLATE_NOOP("CliArgsWords", "레지스터 값 44개도 출력 (set 에서는 --verify 와 함께)"),
     [](CliOptions &o, const OptionRule &, const QString &) { o.registers = true; }},
    {"--model", "M", ModelChoices, SetOnly | ProvisionOnly, SetOnly | ProvisionOnly,
     QT_TRANSLATE_NOOP("CliArgsWords", "장치 모델: %1"),
     [](CliOptions &o, const OptionRule &s, const QString &v) { o.model = ModelAt(ItemIndex(s, ModelCodes, v)); }},
    {"--new-id", "N", QStringLiteral("1..247"), SetOnly, SetOnly, QT_TRANSLATE_NOOP("CliArgsWords", "새 ID, %1"),
     [](CliOptions &o, const OptionRule &s, const QString &v) { o.newId = IdValue(s, v); }},
    {"--new-baud", "B", BaudChoices, SetOnly | ProvisionOnly, SetOnly | ProvisionOnly,
     QT_TRANSLATE_NOOP("CliArgsWords", "새 통신속도"),
     [](CliOptions &o, const OptionRule &s, const QString &v) { o.newBaudIndex = ItemIndex(s, BaudItems, v); }},
    {"--new-parity", "P", ParityChoices, SetOnly | ProvisionOnly, SetOnly | ProvisionOnly,
     QT_TRANSLATE_NOOP("CliArgsWords", "새 패리티"),
     [](CliOptions &o, const OptionRule &s, const QString &v) { o.newParityIndex = ItemIndex(s, ParityItems, v); }},
    {"--first-id", "N", QStringLiteral("1..247"), ProvisionOnly, ProvisionOnly,
     QT_TRANSLATE_NOOP("CliArgsWords", "첫 새 장치의 ID, 다음 장치는 N+1, N+2, ..."),
     [](CliOptions &o, const OptionRule &s, const QString &v) { o.firstId = IdValue(s, v); }},
    {"--count", "K", QStringLiteral("1..247"), ProvisionOnly, 0,
     QT_TRANSLATE_NOOP("CliArgsWords", "provision: K 대 뒤 끝냄 (기본: 중지할 때까지, 또는 ID 247 까지)"),
     [](CliOptions &o, const OptionRule &s, const QString &v) { o.count = Number(s, v, 1, HighestId); }},
    {"--count", "K", QStringLiteral("1..10000"), CheckOnly, 0,
     QT_TRANSLATE_NOOP("CliArgsWords", "check: 통신 TEST 횟수, %1, 기본 100"),
     [](CliOptions &o, const OptionRule &s, const QString &v) { o.checks = Number(s, v, 1, 10000); }},
    {"--interval", "MS", QStringLiteral("0..60000 (ms)"), CheckOnly, 0,
     QT_TRANSLATE_NOOP("CliArgsWords", "check: 요청과 다음 요청 사이 시간, %1, 기본 0 (선로가 허락하는 대로 바로)"),
     [](CliOptions &o, const OptionRule &s, const QString &v) { o.intervalMs = Number(s, v, 0, 60000); }},
    {"--from-id", "N", QStringLiteral("1..247"), ProvisionOnly, 0,
     QT_TRANSLATE_NOOP("CliArgsWords", "받는 설정: 새 장치가 응답하는 ID (기본 1)"),
     [](CliOptions &o, const OptionRule &s, const QString &v) { o.arrival.id = IdValue(s, v); }},
    {"--from-baud", "B", BaudChoices, ProvisionOnly, 0,
     QT_TRANSLATE_NOOP("CliArgsWords", "받는 설정의 통신속도 (기본 9600)"),
     [](CliOptions &o, const OptionRule &s, const QString &v) { o.arrival.baudIndex = ItemIndex(s, BaudItems, v); }},
    {"--from-parity", "P", ParityChoices, ProvisionOnly, 0,
     QT_TRANSLATE_NOOP("CliArgsWords", "받는 설정의 패리티 (기본 none)"),
     [](CliOptions &o, const OptionRule &s, const QString &v) {
       // Kept apart from parityIndex, since this describes where new units answer before they are
       // set; when the option is not given, the default in CliOptions stays.
       o.arrival.parityIndex = ItemIndex(s, ParityItems, v);
     }},
    {"--wait", "MS", QStringLiteral("1..60000 (ms)"), TestOnly | SetOnly | CheckOnly, 0,
     QT_TRANSLATE_NOOP("CliArgsWords", "응답 대기 시간: %1, 기본 1000"),
     [](CliOptions &o, const OptionRule &s, const QString &v) { o.waitMs = Number(s, v, 1, 60000); }},
    {"--verify", nullptr, QString(), SetOnly, 0,
     QT_TRANSLATE_NOOP("CliArgsWords", "새 설정으로 다시 연결해 통신 TEST"),
     [](CliOptions &o, const OptionRule &, const QString &) { o.verify = true; }},
    {"--all", nullptr, QString(), FindOnly, 0,
     QT_TRANSLATE_NOOP("CliArgsWords", "첫 장치에서 멈추지 않고 끝까지 찾기"),
     [](CliOptions &o, const OptionRule &, const QString &) { o.all = true; }},
    {"--max-turnaround", "MS", QStringLiteral("0..5000 (ms)"), FindOnly, 0,
     QT_TRANSLATE_NOOP("CliArgsWords", "가장 느린 장치의 응답 시간 (요청 끝에서 응답 시작까지): %1, 기본 500"),
     [](CliOptions &o, const OptionRule &s, const QString &v) { o.maxTurnaroundMs = Number(s, v, 0, 5000); }},
    {"--log", "FILE", QStringLiteral(QT_TRANSLATE_NOOP("CliArgsWords", "파일")), Exchanges, 0,
     QT_TRANSLATE_NOOP("CliArgsWords", "보내고 받은 프레임마다 한 줄을 덧붙여 씀 (CSV, 시각 포함)"),
     [](CliOptions &o, const OptionRule &s, const QString &v) { o.logFile = FileName(s, v); }},
    {"--record", "FILE", QStringLiteral(QT_TRANSLATE_NOOP("CliArgsWords", "파일")), Exchanges, 0,
     QT_TRANSLATE_NOOP("CliArgsWords", "통신 TEST, 설정, 찾은 장치, 선로 점검마다 서비스 기록 한 줄을 덧붙여 씀 (CSV)"),
     [](CliOptions &o, const OptionRule &s, const QString &v) { o.recordFile = FileName(s, v); }},
    {"-v", nullptr, QString(), Exchanges, 0,
     QT_TRANSLATE_NOOP("CliArgsWords", "보내고 받은 프레임을 16진수로 표준 오류에 출력"),
     [](CliOptions &o, const OptionRule &, const QString &) { o.verbose = true; }},
    {"--json", nullptr, QString(), AllCommands, 0,
     QT_TRANSLATE_NOOP("CliArgsWords", "결과마다 JSON 객체 한 줄 (잘못된 인수도)"),
     [](CliOptions &o, const OptionRule &, const QString &) { o.json = true; }},
    // Chosen before the line is read (CliLanguage); here only checked.
    {"--lang", "LANG", LanguageChoices(), AllCommands, 0,
     QT_TRANSLATE_NOOP("CliArgsWords", "메시지 언어: %1 (기본 ko, 또는 환경 변수 UART_SETTING_LANG)"),
     [](CliOptions &, const OptionRule &s, const QString &v) {
       if (!LanguageFromCode(v)) BadValue(s, v);
     }},
};

// The options every command takes, which may also stand before the command.
bool CommonOption(const QString &word) {
  // "--json=x" counts as well, so that the command after it is still found; Parse then refuses the
  // value. --help and --version are not listed because ParseCliArgs looks for them before it calls
  // Parse.
  return word == QLatin1String("-v") || word == QLatin1String("--json") || word == QLatin1String("--lang") ||
         word.startsWith(QLatin1String("--json=")) || word.startsWith(QLatin1String("--lang="));
}

// Where the command word stands: after the common options that come first
// (--lang with its value); -1 when there is none.
qsizetype CommandAt(const QStringList &args) {
  // For "--lang en --json test" the index goes 0, 2, 3 and 3 is returned. The first word that is
  // no common option is taken as the command, whatever it says; ParseCommand judges it.
  qsizetype i = 0;
  while (i < args.size() && CommonOption(args[i])) i += args[i] == QLatin1String("--lang") ? 2 : 1;
  // A lone "--lang" moves the index to 2 with only one argument, hence a comparison with < and not
  // a test for equality.
  return i < args.size() ? i : -1;
}

// The IDs a run may give: --count of them from --first-id, or all up to 247.
// A unit given the arrival ID at the arrival setting would be taken for a new
// unit again and again.
void CheckNewIds(const CliOptions &o) {
  // A count of 0 means no limit was given. With --first-id 240 and --count 10 the last ID would be
  // 249, which is refused, and the message offers 1..8, since 247 - 240 + 1 is 8.
  const int last = o.count ? o.firstId + o.count - 1 : HighestId;
  if (last > HighestId)
    Fail("bad-value", CliArgsWords::tr("--count '%1': 마지막 ID 가 %2 (허용: 1..%3)")
                          .arg(o.count)
                          .arg(last)
                          .arg(HighestId - o.firstId + 1));
  // When baud or parity changes, a unit that has been set no longer answers at the arrival
  // setting, so even the arrival ID can be given out. With both unchanged, an arrival ID of 1
  // rules out --first-id 1 but not --first-id 2.
  const bool sameSetting = o.newBaudIndex == o.arrival.baudIndex && o.newParityIndex == o.arrival.parityIndex;
  if (sameSetting && o.arrival.id >= o.firstId && o.arrival.id <= last)
    Fail("arrival-id-in-range", CliArgsWords::tr("--first-id '%1': 새 ID %1..%2 에 받는 ID %3 이(가) 들어 있습니다 "
                                                 "(새 통신속도와 패리티가 받는 설정과 같으면 받는 ID 는 줄 수 없음)")
             .arg(o.firstId)
             .arg(last)
             .arg(o.arrival.id));
}

// Lists what one command takes, for the message about an unknown argument. --help is added by hand
// because it has no row in Rules.
QString OptionsOf(const QString &commandWord, unsigned bit) {
  QStringList names;
  for (const OptionRule &rule : Rules)
    if (rule.commands & bit) names << QLatin1String(rule.name);
  names << QStringLiteral("--help");
  return QStringLiteral("%1: %2").arg(commandWord, names.join(QLatin1Char(' ')));
}

// Turns the line into options in three steps: bring the command to the front, match each further
// word to a rule and store its value, then check what only the whole line can show. The first
// fault throws BadArgument, so one run reports one fault and no half-filled options get out.
CliOptions Parse(const QStringList &given) {
  const qsizetype at = CommandAt(given);
  if (at < 0) Fail("no-command", CliArgsWords::tr("명령이 없습니다 (허용: %1)").arg(CommandChoices));
  // The command first, the options that came before it as if after it.
  QStringList args{given[at]};
  // "--json test --id 5" becomes "test --json --id 5", so the loop below can start at 1 and treat
  // all options alike.
  args << given.mid(0, at) << given.mid(at + 1);
  CliOptions options;
  options.command = ParseCommand(args.first());
  const unsigned bit = CommandBit(options.command);
  // One counter for each row of Rules, value-initialised to 0 and indexed by the row's distance
  // from the start of the table.
  unsigned seen[std::size(Rules)] = {};

  for (qsizetype i = 1; i < args.size(); ++i) {
    QString word = args[i];
    std::optional<QString> inlineValue;
    // Only words with two dashes are split, and at the first equals sign: "--log=a=b" gives the
    // name "--log" and the value "a=b". "-v=1" stays whole and ends up as an unknown argument.
    if (const qsizetype eq = word.indexOf(QLatin1Char('=')); word.startsWith(QLatin1String("--")) && eq > 0) {
      inlineValue = word.mid(eq + 1);
      word.truncate(eq);
    }
    const OptionRule *rule = nullptr;
    // A row counts only if it serves this command. That picks the right one of the two --count
    // rows, and makes --new-id after "test" an unknown argument.
    for (const OptionRule &s : Rules)
      if (word == QLatin1String(s.name) && (s.commands & bit)) rule = &s;
    if (!rule)
      Fail("unknown-argument", CliArgsWords::tr("'%1': 알 수 없는 인수 (%2)").arg(args[i], OptionsOf(args.first(), bit)));
    // The old count is tested and then raised, so the first use passes and a second is refused
    // even with the same value.
    if (seen[rule - Rules]++) Fail("repeated-argument", CliArgsWords::tr("%1: 한 번만 쓸 수 있습니다").arg(word));

    QString value;
    // A value after "=" goes first; otherwise the next word is consumed, and ++i keeps the loop
    // from reading it as an option. It is taken even if it begins with a dash: in "--id --json"
    // the value is "--json", which IdValue then refuses.
    if (!rule->allowed.isNull()) {
      if (inlineValue) value = *inlineValue;
      else if (i + 1 < args.size()) value = args[++i];
      else Fail("missing-value", CliArgsWords::tr("%1: 값이 없습니다").arg(word) + Allowed(*rule));
    } else if (inlineValue) {
      // An empty value is refused too: "--verify=" sets inlineValue to an empty string, which
      // still counts as given.
      Fail("unexpected-value", CliArgsWords::tr("%1: 값을 받지 않습니다").arg(word));
    }
    // Checks and stores in one call, and may throw BadArgument. A flag gets an empty value, which
    // its function ignores.
    rule->store(options, *rule, value);
  }

  // Only after the whole line is read is it known what is missing; the first missing row in table
  // order is reported. For find that can only be --port.
  for (const OptionRule &rule : Rules)
    if ((rule.required & bit) && !seen[&rule - Rules])
      Fail("missing-argument", CliArgsWords::tr("%1: 필요합니다").arg(QLatin1String(rule.name)) + Allowed(rule));
  // The two options may come in either order, so this cannot be checked while they are stored. For
  // test, --registers stands alone.
  if (options.registers && options.command == CliCommand::Set && !options.verify)
    Fail("registers-without-verify", CliArgsWords::tr("--registers: set 에서는 --verify 와 함께만 쓸 수 있습니다"));
  // Has to follow the search for missing options: before it, firstId could still be 0 and the new
  // baud and parity -1, and the ranges would be worked out from those.
  if (options.command == CliCommand::Provision) CheckNewIds(options);
  return options;
}

} // namespace

// Fills json and command before anything can be refused, so the caller can report a bad line in
// the form that was asked for. After that it returns help, version, options or an error, in that
// order of precedence; BadArgument does not leave it.
CliParse ParseCliArgs(const QStringList &args) {
  CliParse parse;
  // Also "--json=...", refused below, shows that the caller parses JSON.
  for (const QString &arg : args)
    parse.json = parse.json || arg == QLatin1String("--json") || arg.startsWith(QLatin1String("--json="));
  // An unknown command word leaves `command` empty; Parse reports it later.
  if (const qsizetype at = CommandAt(args); at >= 0 && CommandWords.contains(args[at])) parse.command = args[at];
  // Found at any place, even where an option's value would stand, and the rest of the line is then
  // not checked: "test --help" is no error although its options are missing.
  if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
    parse.help = true;
    return parse;
  }
  if (args.contains(QStringLiteral("--version"))) {
    parse.version = true;
    return parse;
  }
  try {
    parse.options = Parse(args);
  } catch (const BadArgument &bad) {
    // Parse threw before the assignment, so `options` stays empty; that is how the caller can tell
    // a bad line from a valid one.
    parse.error = bad.line;
    parse.errorCode = bad.code;
  }
  return parse;
}

// Reads the raw arguments without Parse, because the language has to be known before Parse words
// its messages. The first --lang that names a language wins, and one that names none does not stop
// the search.
Language CliLanguage(const QStringList &args, const QString &environment) {
  for (qsizetype i = 0; i < args.size(); ++i) {
    // QStringList::value gives an empty string when --lang is the last argument, where an index
    // would run past the end. The 7 is the length of "--lang=".
    const QString value = args[i] == QLatin1String("--lang") ? args.value(i + 1)
                          : args[i].startsWith(QLatin1String("--lang=")) ? args[i].mid(7)
                                                                         : QString();
    if (const std::optional<Language> language = LanguageFromCode(value)) return *language;
  }
  return LanguageFromCode(environment).value_or(Language::Korean);
}

namespace {

// --help's lines are at most this wide, to fit an 80-column console.
constexpr int HelpColumns = 79;

// QT_TRANSLATE_NOOP only marks the tables' texts for the translation tools and leaves them
// unchanged, so each has to be looked up here when it is printed.
QString Translated(const char *text) { return QCoreApplication::translate("CliArgsWords", text); }

// `text` after `head`, broken to the help's width, every line after the
// first indented to where the text began.
QString Hanging(const QString &head, const QString &text) {
  // Measured in display columns and not in characters, since a Hangul syllable takes two columns
  // on a console. A head of 13 columns leaves 79 - 13 = 66 for the text.
  const int indent = DisplayColumns(head);
  const QStringList lines = WrapToColumns(text, HelpColumns - indent);
  return head + lines.join(QLatin1Char('\n') + QString(indent, QLatin1Char(' '))) + QLatin1Char('\n');
}

// Text already wider than `columns` is kept whole; the max keeps the number of blanks from going
// below 0.
QString Padded(const QString &text, int columns) {
  return text + QString(std::max(0, columns - DisplayColumns(text)), QLatin1Char(' '));
}

QString NameAndValue(const OptionRule &rule) {
  return rule.value ? QStringLiteral("%1 %2").arg(QLatin1String(rule.name), QLatin1String(rule.value))
                    : QLatin1String(rule.name);
}

// A command's line: the options it needs, then those it may take.
QString Synopsis(unsigned bit, const QString &word) {
  // Uses the same bits as Parse, so a bracketed option is one that Parse does not insist on. For
  // find only --port stands without brackets.
  QStringList needed, optional;
  for (const OptionRule &rule : Rules) {
    if (!(rule.commands & bit)) continue;
    if (rule.required & bit) needed << NameAndValue(rule);
    else optional << QLatin1Char('[') + NameAndValue(rule) + QLatin1Char(']');
  }
  return Hanging(QStringLiteral("  uart-setting %1 ").arg(word), (needed + optional).join(QLatin1Char(' ')));
}

} // namespace

// Made from the tables of commands and options, so that it names what the
// parser takes and nothing else.
QString CliUsage() {
  QString usage = CliArgsWords::tr("UART Setting Program V2.00 - 명령줄") + QStringLiteral("\n\n") +
                  CliArgsWords::tr("사용법:") + QLatin1Char('\n');
  for (const CliCommand command : {CliCommand::Test, CliCommand::Set, CliCommand::Find, CliCommand::Ports,
                                   CliCommand::Provision, CliCommand::Check})
    usage += Synopsis(CommandBit(command), CommandWords[static_cast<int>(command)]);
  usage += QStringLiteral("  uart-setting --help | --version\n\n") + CliArgsWords::tr("명령:") + QLatin1Char('\n');
  // The longest word, "provision", takes 11 columns with its two leading blanks, so 13 leaves two
  // blanks before the text. A longer command word needs a larger number.
  for (const CommandRow &row : CommandRows)
    usage += Hanging(Padded(QStringLiteral("  ") + QLatin1String(row.word), 13), Translated(row.help));

  // ParseCliArgs handles these two without a row in Rules, so they are listed by hand.
  const char *const otherOptions[][2] = {
      {"--help", QT_TRANSLATE_NOOP("CliArgsWords", "이 도움말")},
      {"--version", QT_TRANSLATE_NOOP("CliArgsWords", "버전")},
  };
  // The widest entry sets the column for all: "--max-turnaround MS" has 19 columns, and the 4
  // added below are two blanks before the name and two after it, so the texts start after column
  // 23.
  int nameColumns = 0;
  for (const OptionRule &rule : Rules)
    nameColumns = std::max(nameColumns, DisplayColumns(NameAndValue(rule)));
  const auto option = [&](const QString &name, const QString &text) {
    return Hanging(Padded(QStringLiteral("  ") + name, nameColumns + 4), text);
  };
  usage += QLatin1Char('\n') + CliArgsWords::tr("옵션:") + QLatin1Char('\n');
  // The help text is translated first and filled in afterwards, because the lookup needs the text
  // with its %1 still in place. Unlike arg(), replace() quietly leaves a text without %1 as it is,
  // such as that of --new-baud.
  for (const OptionRule &rule : Rules)
    usage += option(NameAndValue(rule),
                    Translated(rule.help).replace(QLatin1String("%1"), Translated(rule.allowed.toUtf8().constData())));
  for (const auto &[name, text] : otherOptions)
    usage += option(QLatin1String(name), Translated(text));
  usage += Hanging(QStringLiteral("  "), CliArgsWords::tr("-v, --json, --lang 은 명령 앞에도 쓸 수 있음"));

  // The codes given as constants come from the headers that define them, so the help follows if
  // they change; 0, 1 and 3 are written out and have to be kept in step by hand.
  const std::pair<int, const char *> exitCodes[] = {
      {0, QT_TRANSLATE_NOOP("CliArgsWords", "성공")},
      {1, QT_TRANSLATE_NOOP("CliArgsWords",
                            "유효한 응답 없음 (무응답, CRC 오류, ID 불일치, 예외 응답; find: 찾은 장치 없음)")},
      {ExitBadArguments, QT_TRANSLATE_NOOP("CliArgsWords", "잘못된 인수 (아무것도 보내지 않음)")},
      {3, QT_TRANSLATE_NOOP("CliArgsWords", "포트를 열 수 없음 (또는 사용 중 포트 끊김)")},
      {ExitVerifyFailed, QT_TRANSLATE_NOOP("CliArgsWords", "set --verify, provision: 설정은 완료됐으나 새 설정에서 통신 TEST 실패 "
                                                            "(provision: 설정 응답을 받지 못한 장치가 있으면 1)")},
      {ExitSomeAnswered, QT_TRANSLATE_NOOP("CliArgsWords", "check: 일부만 응답 (모두 응답 0, 응답 없음 1)")},
      {OutcomeOf(VerdictKind::Undecided).exitCode,
       QT_TRANSLATE_NOOP("CliArgsWords", "set: 설정변경 미확인 (장치의 응답인지 어댑터의 에코인지 알 수 없음; 장치는 "
                                         "어느 설정에든 있을 수 있음)")},
  };
  usage += QLatin1Char('\n') + CliArgsWords::tr("종료 코드:") + QLatin1Char('\n');
  for (const auto &[code, text] : exitCodes)
    usage += Hanging(QStringLiteral("  %1  ").arg(code), Translated(text));
  return usage;
}

// UART_VERSION has to be a macro for a string literal: the compiler joins it with its neighbours
// into the one literal that QStringLiteral needs.
QString CliVersion() { return QStringLiteral("uart-setting " UART_VERSION "\n"); }
