// The built console program on a real RS-485 line: an adapter that echoes
// the frame in the forms a direction switch gives it, with or without a
// device behind it. Only a reply ever gives success.
#include "ProgramRun.h"
#include "device/PtyLine.h"
#include "support/CopyingDevice.h"
#include "support/EchoForms.h"
#include "support/LinePeer.h"
#include <gtest/gtest.h>

namespace {

const simdev::DeviceState Present{1, 0, 0, 0};

QStringList Args(EchoCommand command, const simdev::PtyLine &line) {
  const QString port = QString::fromStdString(line.SlavePath());
  if (command == EchoCommand::Test)
    return Words(QStringLiteral("test --port %1 --id 1 --baud 9600 --parity none").arg(port));
  return Words(QStringLiteral("set --port %1 --id 1 --baud 9600 --parity none --model A1 --new-id 5 --new-baud 19200 "
                              "--new-parity even")
                   .arg(port));
}

class CliOnAnEchoingLine : public testing::TestWithParam<EchoCase> {};

TEST_P(CliOnAnEchoingLine, SucceedsOnlyOnTheReply) {
  const auto &[adapter, command, deviceAnswers] = GetParam();
  simdev::LineOptions options;
  options.adapter = adapter.adapter;
  if (deviceAnswers)
    options.stations = {{Present, 20}}; // a device that answers after 20 ms
  else
    options.stations = {{{2, 0, 0, 0}, 3}}; // only another device: nobody answers ID 1
  simdev::PtyLine line(options);

  const ProgramRun run = RunProgram(Args(command, line));
  if (!deviceAnswers) {
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out.toStdString(), "");
    EXPECT_EQ(run.err.toStdString(), "응답 없음 (ID 1, 9600, NONE)\n");
    EXPECT_EQ(line.State(0), (simdev::DeviceState{2, 0, 0, 0}));
    return;
  }
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  if (command == EchoCommand::Test) {
    EXPECT_EQ(run.out.toStdString(), "UART 통신 TEST : OK\n");
    EXPECT_EQ(line.State(0), Present);
  } else {
    EXPECT_EQ(run.out.toStdString(), "UART 설정변경 완료: 5 19200 EVEN\n");
    EXPECT_EQ(line.State(0), (simdev::DeviceState{5, 1, 1, 0}));
  }
  // A setting on a line not yet known: the communication test goes first.
  EXPECT_EQ(line.Heard(0).size(), command == EchoCommand::Test ? 1u : 2u);
}

INSTANTIATE_TEST_SUITE_P(Table, CliOnAnEchoingLine, EchoCases(), [](const auto &info) { return EchoCaseName(info.param); });

// Bytes that are no recognisable echo, then the device's whole reply: the
// reply is found behind them.
TEST(CliOnALine, ReplyBehindUnrecognisedBytesIsASuccess) {
  for (const EchoCommand command : {EchoCommand::Test, EchoCommand::Setting}) {
    simdev::LineOptions options;
    options.adapter = ReplyBehindUnrecognisedBytes.adapter;
    options.stations = {{Present, 20}};
    simdev::PtyLine line(options);
    const ProgramRun run = RunProgram(Args(command, line));
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.toStdString(), command == EchoCommand::Test ? "UART 통신 TEST : OK\n"
                                                                  : "UART 설정변경 완료: 5 19200 EVEN\n");
  }
}

// Stray bytes from the adapter's switch and no echo: judged as ever.
TEST(CliOnALine, StrayBytesWithoutEchoAheadOfTheReplyStillGiveOk) {
  simdev::LineOptions options;
  options.adapter = {false, {0xFF, 0x00}, {}, 0};
  options.stations = {{Present, 3}};
  simdev::PtyLine line(options);
  const ProgramRun run = RunProgram(Args(EchoCommand::Test, line) << QStringLiteral("-v"));
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(run.out.toStdString(), "UART 통신 TEST : OK\n");
  EXPECT_TRUE(run.err.contains(QStringLiteral("RX FF 00 01 04 58 "))) << run.err.toStdString();
}

// Model C3's confirmation for these IDs is the head of its own request.
class CliC3PrefixConfirmation : public testing::TestWithParam<PrefixCase> {};

TEST_P(CliC3PrefixConfirmation, IsASuccess) {
  const PrefixCase &c = GetParam();
  simdev::LineOptions options;
  options.stations = {{{c.id, 0, 0, 2}, 3}};
  if (c.echo)
    options.adapter = PrefixCaseEcho;
  simdev::PtyLine line(options);
  const ProgramRun run = RunProgram(Words(QStringLiteral("set --port %1 --id %2 --baud 9600 --parity none --model C3 "
                                                         "--new-id %3 --new-baud 19200 --new-parity odd")
                                              .arg(QString::fromStdString(line.SlavePath()))
                                              .arg(c.id)
                                              .arg(c.newId)));
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(run.out.toStdString(), "UART 설정변경 완료: " + std::to_string(c.newId) + " 19200 ODD\n");
  EXPECT_EQ(line.State(0), (simdev::DeviceState{c.newId, 1, 2, 2}));
}

INSTANTIATE_TEST_SUITE_P(Pairs, CliC3PrefixConfirmation, testing::ValuesIn(PrefixCases()),
                         [](const auto &info) { return PrefixCaseName(info.param); });

// A device that confirms a setting with its request, whole or with a byte
// changed, on a plain line and behind an echoing adapter: confirmed.
class CliCopyConfirmation : public testing::TestWithParam<CopyCase> {};

const QString SetB2 = QStringLiteral("set --port %1 --id 3 --baud 9600 --parity none --model B2 --new-id 4 --new-baud 19200 "
                                     "--new-parity none");

TEST_P(CliCopyConfirmation, IsASettingConfirmed) {
  const auto &[confirm, echo] = GetParam();
  CopyingDevice device({3, confirm, echo, false});
  const ProgramRun run = RunProgram(Words(SetB2.arg(QString::fromStdString(device.SlavePath()))));
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(run.out.toStdString(), "UART 설정변경 완료: 4 19200 NONE\n");
  EXPECT_EQ(device.Confirmed(), 1);
}

INSTANTIATE_TEST_SUITE_P(Devices, CliCopyConfirmation, CopyCases(), CopyCaseName);

// A line that sends every frame back: no test passes, no setting is
// confirmed, however the setting's copy comes.
TEST(CliOnALine, ALoopbackNeverPassesATestNorConfirmsASetting) {
  LinePeer loopback(LinePeer::Mode::Echo);
  const QString port = QString::fromStdString(loopback.SlavePath());
  const ProgramRun test = RunProgram(Words(QStringLiteral("test --port %1 --id 3 --baud 9600 --parity none").arg(port)));
  EXPECT_EQ(test.exitCode, 1);
  EXPECT_EQ(test.err.toStdString(), "응답 없음 (ID 3, 9600, NONE)\n");
  const ProgramRun set = RunProgram(Words(SetB2.arg(port)));
  EXPECT_EQ(set.exitCode, 1);
  EXPECT_EQ(set.err.toStdString(), "응답 없음 (ID 3, 9600, NONE)\n");
}

// One copy of the setting and nothing learned of the adapter, before or
// after (the device's reads fail their check): neither confirmed nor
// unanswered, with its own exit code and result.
TEST(CliOnALine, AnUndecidedSettingHasItsOwnResult) {
  CopyingDevice device({3, CopyingDevice::Confirm::WholeRequest, false, true});
  const QString port = QString::fromStdString(device.SlavePath());
  const ProgramRun run = RunProgram(Words(SetB2.arg(port)));
  EXPECT_EQ(run.exitCode, 6);
  EXPECT_EQ(run.out.toStdString(), "");
  EXPECT_EQ(run.err.toStdString(), "설정변경 미확인: 장치의 응답인지 어댑터의 에코인지 알 수 없음 (ID 3, 9600, NONE)\n");
  const ProgramRun json = RunProgram(Words(SetB2.arg(port)) << QStringLiteral("--json"));
  EXPECT_EQ(json.exitCode, 6);
  EXPECT_EQ(JsonLine(Lines(json.out).value(0)).value(QStringLiteral("result")).toString(), QStringLiteral("undecided"));
}

} // namespace
