#pragma once
// Texts of the search that follow from plain values.
#include "exchange/DeviceFinder.h"
#include "exchange/FindPlan.h"
#include <QString>
#include <QStringList>

// "남은 시간 m:ss", whole seconds rounded up.
QString TimeLeftText(long long ms);
// "ID 12, 9600, NONE": the names are the connection lists' items.
QString DeviceText(const FoundDevice &device, const QStringList &baudNames, const QStringList &parityNames);
// How a found device answered: "응답, 4.1 ms", "예외 응답 (장치 있음, 읽기 거부), 4.1 ms",
// "깨진 응답만 (장치 있는 듯, 회선 불량), 4.1 ms".
QString FoundAnswerText(const FindAnswer &answer);
