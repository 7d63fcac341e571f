// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/ProvisionReport.h"
#include "words/FindText.h"
#include <QCoreApplication>
#include "serial/LineSettings.h"
#include <QJsonArray>
#include <QStringList>

namespace {

// Gives the free functions below a tr() whose translation context is this struct's name; renaming
// it loses the translations.
struct ProvisionWords {
  Q_DECLARE_TR_FUNCTIONS(ProvisionWords)
};

QString Named(const FoundDevice &line) { return DeviceText(line, BaudItems, ParityItems); }

// "2 (10, 11)", or "0".
QString Counted(const std::vector<int> &ids) {
  if (ids.empty()) return QStringLiteral("0");
  QStringList texts;
  for (const int id : ids) texts << QString::number(id);
  return QStringLiteral("%1 (%2)").arg(ids.size()).arg(texts.join(QStringLiteral(", ")));
}

// No IDs give an empty array, so SummaryJson always carries all four lists.
QJsonArray Ids(const std::vector<int> &ids) {
  QJsonArray array;
  for (const int id : ids) array.append(id);
  return array;
}

} // namespace

QString UnitText(const ProvisionUnit &unit) {
  // set.newLine is dereferenced unchecked: whoever builds a unit must fill it, also when the
  // setting failed.
  const QString head = ProvisionWords::tr("장치 %1: %2 ").arg(unit.number).arg(Named(*unit.set.newLine));
  // Looked at first because a check says nothing about a setting that was not confirmed.
  if (!Succeeded(unit.set)) return head + ProvisionWords::tr("설정 확인 안 됨: ") + ResultText(unit.set);
  if (!unit.check) return head + ProvisionWords::tr("설정 완료, 통신 TEST 안 함");
  if (!Succeeded(*unit.check))
    return head + ProvisionWords::tr("설정 완료, 통신 TEST 실패: ") + ResultText(*unit.check);
  return head + ProvisionWords::tr("설정 완료, 통신 TEST OK");
}

QJsonObject UnitJson(const ProvisionUnit &unit) {
  // Starts from the setting's own object, so "result" speaks of the setting, and "check" below of
  // the test at the new settings.
  QJsonObject json = ResultJson(unit.set);
  json[QStringLiteral("unit")] = unit.number;
  // Without a confirmed setting there is no "check" key at all; "not-run" is kept for a confirmed
  // setting that was not tested.
  if (!Succeeded(unit.set)) return json;
  json[QStringLiteral("check")] = unit.check ? ResultCode(*unit.check) : QStringLiteral("not-run");
  // Has its own key because ResultJson uses "exception" for an exception reply to the setting.
  if (unit.check && unit.check->end == CliEnd::Verdict && unit.check->verdict == VerdictKind::Exception)
    json[QStringLiteral("checkException")] = unit.check->exceptionCode;
  return json;
}

QString SummaryText(const ProvisionSummary &summary) {
  return ProvisionWords::tr("요약 - 설정·확인 완료: %1, 확인 실패: %2, 설정 확인 안 됨: %3, 건너뛴 ID: %4")
      .arg(Counted(summary.checked), Counted(summary.checkFailed), Counted(summary.unconfirmed),
           Counted(summary.skipped));
}

QJsonObject SummaryJson(const ProvisionSummary &summary, const QString &port) {
  // The result "summary" tells this closing object apart from those of the units.
  return {{QStringLiteral("command"), QStringLiteral("provision")},
          {QStringLiteral("port"), port},
          {QStringLiteral("result"), QStringLiteral("summary")},
          {QStringLiteral("checked"), Ids(summary.checked)},
          {QStringLiteral("checkFailed"), Ids(summary.checkFailed)},
          {QStringLiteral("unconfirmed"), Ids(summary.unconfirmed)},
          {QStringLiteral("skipped"), Ids(summary.skipped)}};
}

QString WaitingNote(const FoundDevice &arrival) {
  return ProvisionWords::tr("새 장치를 한 대 연결하세요: %1 에서 기다립니다").arg(Named(arrival));
}

QString OverlapNote(const FoundDevice &arrival) {
  return ProvisionWords::tr("응답이 겹칩니다: 새 장치가 두 대 이상입니다. 한 대만 남기세요 (%1)").arg(Named(arrival));
}

// For a failed probe ResultText is a single line, so the added words end that same line.
QString ExceptionNote(const CliResult &probe) { return ResultText(probe) + ProvisionWords::tr(": 설정하지 않습니다"); }

QString StillThereNote(const FoundDevice &arrival) {
  return ProvisionWords::tr("받는 설정에 아직 장치가 있습니다: 앞의 장치를 떼세요 (%1)").arg(Named(arrival));
}

QString SkippedNote(const FoundDevice &answering) {
  // The ID already opens the line, so only baud rate and parity go in the brackets: ID 12 at 9600,
  // NONE ends in "(9600, NONE)".
  return ProvisionWords::tr("ID %1: 이미 응답하는 장치가 있어 건너뜁니다 (%2, %3)")
      .arg(answering.id)
      .arg(BaudItems.value(answering.baudIndex), ParityItems.value(answering.parityIndex));
}

QString ArrivalIdNote(int id) { return ProvisionWords::tr("ID %1: 받는 설정의 ID 라 건너뜁니다").arg(id); }

// The limit 247 is part of the text, so a change of the ID range has to be made here and in the
// translations too.
QString NoIdLeftNote() { return ProvisionWords::tr("줄 수 있는 ID 가 없습니다 (247 까지): 끝냅니다"); }

QString NotGivenAgainNote(int id) {
  return ProvisionWords::tr("ID %1: 다시 주지 않습니다. 이 장치를 떼어 uart-setting find 로 설정을 확인하세요").arg(id);
}

// Has to be made before StopRequests::Install, as the signal handler only writes out bytes it was
// handed.
QString FirstStopNote() {
  return ProvisionWords::tr("중지: 지금 장치를 마치고 끝냅니다 (한 번 더 누르면 주고받는 프레임만 마치고 끝냄)");
}

QString SecondStopNote() { return ProvisionWords::tr("중지: 주고받는 프레임을 마치고 끝냅니다"); }
