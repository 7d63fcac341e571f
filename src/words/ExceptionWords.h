// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A Modbus exception response in the operator's words.
#include <QString>

// "예외 응답 02: 잘못된 데이터 주소"; a code Modbus does not name, only the code.
QString ExceptionText(int code);
