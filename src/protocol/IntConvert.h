#pragma once
// The one integer text conversion used for every field and settings value.
#include <QString>
#include <cstdint>

// Leading blanks, optional sign, then decimal digits or hex digits after
// "$", "x", "X", "0x" or "0X"; nothing may follow. Raises EConvertError with
// "'<text>' is not a valid integer value" otherwise, or when a decimal value
// leaves the signed 32-bit range.
int32_t StrToInt(const QString &text);
