// SPDX-License-Identifier: GPL-3.0-or-later
// A port's state and a failed open in words, Korean and English, from the
// codes and values the serial layer gives.
#include "support/Speaking.h"
#include "words/PortWords.h"

#include <gtest/gtest.h>

namespace {

// Checks the wording of port states and failed opens on values built by hand, so no port is
// opened. Check assembles a PortCheck, and its defaults let a row name only what matters to it: no
// holders, no group, no pending login. The state and failure tables are each walked twice, in
// Korean before a Speaking object exists and in English after.
PortCheck Check(PortState state, std::vector<PortHolder> holders = {}, const char *group = "", bool afterLogin = false) {
  return {state, std::move(holders), QString::fromLatin1(group), afterLogin};
}

struct StateCase {
  PortCheck check;
  const char *korean, *english;
};

// The wording depends on more than the state. Held lists its holders joined by commas, as in
// "ModemManager (PID 17), screen (PID 4242)", and falls back to "another program" when the list is
// empty. NotPermitted has three forms: no group gives the plain refusal, "dialout" adds the
// usermod command, and "uucp" with afterLogin true asks only for a new login.
const StateCase States[] = {
    {Check(PortState::Free), "사용 가능", "Free"},
    {Check(PortState::Held, {{"minicom", 812}}), "사용 중: minicom (PID 812)", "In use by minicom (PID 812)"},
    {Check(PortState::Held, {{"ModemManager", 17}, {"screen", 4242}}),
     "사용 중: ModemManager (PID 17), screen (PID 4242)", "In use by ModemManager (PID 17), screen (PID 4242)"},
    {Check(PortState::Held), "사용 중: 다른 프로그램", "In use by another program"},
    {Check(PortState::Busy), "사용 중: 다른 사용자의 프로그램 또는 시스템 서비스(ModemManager, brltty)일 수 있습니다",
     "In use, probably by another user's program or a system service (ModemManager, brltty)"},
    {Check(PortState::NotPermitted), "권한 없음: 읽기/쓰기 권한이 없습니다", "Permission denied: the system does not let you read and write this port"},
    {Check(PortState::NotPermitted, {}, "dialout"),
     "권한 없음: dialout 그룹 필요 (sudo usermod -aG dialout $USER 후 다시 로그인)",
     "Permission denied: the system lets only group dialout use this port (sudo usermod -aG dialout $USER, then log in again)"},
    {Check(PortState::NotPermitted, {}, "uucp", true), "권한 없음: uucp 그룹은 다시 로그인해야 적용됩니다",
     "Permission denied: your membership of group uucp takes effect when you log in again"},
    {Check(PortState::Missing), "없는 포트", "No such port"},
    {Check(PortState::NotSerial), "시리얼 장치가 아닙니다", "Not a serial port"},
    {Check(PortState::Listed), "있음", "Present"},
};

TEST(PortWords, EveryStateInKoreanAndInEnglish) {
  for (const StateCase &c : States)
    EXPECT_EQ(StateText(c.check).toStdString(), c.korean);
  // Must come after the Korean loop, since the language applies from here to the end of the test.
  const Speaking english(Language::English);
  for (const StateCase &c : States)
    EXPECT_EQ(StateText(c.check).toStdString(), c.english);
}

struct FailureCase {
  PortFailure failure;
  const char *korean, *english;
};

// Each failure holds, in order, the fault, the port as shown to the user, a PortCheck and a detail
// text. The check supplies the reason only in the State rows. A detail follows in parentheses, so
// "/tmp/f" with NotSerial ends in "(Inappropriate ioctl for device)"; an empty one adds no
// parentheses.
const FailureCase Failures[] = {
    {{PortFault::EmptyName, {}, {}, {}}, "포트가 비어 있습니다", "No port given"},
    {{PortFault::NotAName, "a/b", {}, {}}, "a/b: 포트 이름이 아닙니다", "a/b: Not a valid port name"},
    {{PortFault::State, "ttyUSB0 (/dev/ttyUSB0)", Check(PortState::Missing), {}}, "ttyUSB0 (/dev/ttyUSB0): 없는 포트",
     "ttyUSB0 (/dev/ttyUSB0): No such port"},
    {{PortFault::State, "/tmp/f", Check(PortState::NotSerial), "Inappropriate ioctl for device"},
     "/tmp/f: 시리얼 장치가 아닙니다 (Inappropriate ioctl for device)",
     "/tmp/f: Not a serial port (Inappropriate ioctl for device)"},
    {{PortFault::SettingsRefused, "COM3 (/dev/ttyS2)", {}, {}}, "COM3 (/dev/ttyS2): 설정을 받아들이지 않습니다",
     "COM3 (/dev/ttyS2): The port driver refused the baud rate or parity"},
    {{PortFault::DtrStuck, "COM3 (/dev/ttyS2)", {}, "Input/output error"},
     "COM3 (/dev/ttyS2): DTR 을 끌 수 없습니다 (Input/output error)",
     "COM3 (/dev/ttyS2): The port driver would not turn DTR off (Input/output error)"},
    {{PortFault::RtsStuck, "COM3 (/dev/ttyS2)", {}, {}}, "COM3 (/dev/ttyS2): RTS 를 끌 수 없습니다",
     "COM3 (/dev/ttyS2): The port driver would not turn RTS off"},
    // The system's or the component's own words stand alone.
    {{PortFault::System, "COM3", {}, "Unknown error"}, "COM3: Unknown error", "COM3: Unknown error"},
    {{PortFault::WriteFailed, {}, {}, "COM3: write failed (Input/output error)"},
     "COM3: write failed (Input/output error)", "COM3: write failed (Input/output error)"},
};

TEST(PortWords, EveryFailureNamesThePortAndSaysWhy) {
  // toStdString yields UTF-8, which is compared with the bytes of the literal, so this source must
  // stay UTF-8. EXPECT_EQ lets the remaining rows run after a mismatch.
  for (const FailureCase &c : Failures)
    EXPECT_EQ(FailureText(c.failure).toStdString(), c.korean);
  const Speaking english(Language::English);
  for (const FailureCase &c : Failures)
    EXPECT_EQ(FailureText(c.failure).toStdString(), c.english);
}

TEST(PortWords, LatencyTimerInKoreanAndInEnglish) {
  EXPECT_EQ(LatencyText(16), QStringLiteral("지연 타이머 16 ms"));
  const Speaking english(Language::English);
  EXPECT_EQ(LatencyText(1), QStringLiteral("latency timer 1 ms"));
}

// The State rows above put the port and a colon before the reason; here "COM3 (/dev/ttyS2): " must
// be absent, leaving the same words StateText gives for that holder.
TEST(PortWords, TheReasonWithoutThePort) {
  const PortFailure held{PortFault::State, "COM3 (/dev/ttyS2)", Check(PortState::Held, {{"minicom", 812}}), {}};
  EXPECT_EQ(FailureReason(held), QStringLiteral("사용 중: minicom (PID 812)"));
}

} // namespace
