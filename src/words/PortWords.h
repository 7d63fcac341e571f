// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A port's state and a failed open in the operator's words.
#include "serial/PortFailure.h"
#include <QString>

// "사용 가능", "사용 중: minicom (PID 812)", "권한 없음: dialout 그룹 …" …
QString StateText(const PortCheck &check);
// Why the open failed: "사용 중: minicom (PID 812)", "포트가 비어 있습니다" …,
// the system's own words after it in brackets.
QString FailureReason(const PortFailure &failure);
// A USB adapter's latency timer: "지연 타이머 16 ms".
QString LatencyText(int ms);
// The reason after the port and its device: "ttyUSB0 (/dev/ttyUSB0): 없는 포트".
QString FailureText(const PortFailure &failure);
