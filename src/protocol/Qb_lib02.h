#pragma once
// Hex digit evaluation and parsing. Invalid digits count as 0; nothing fails.
#include <QChar>
#include <QString>
#include <cstdint>

// Folds a lower-case ASCII letter to upper case in place, then gives its
// digit value; any non-hex character gives 0.
uint8_t HexCharValue(QChar &c);
// Up to 2 digits; a longer text gives 0.
uint8_t HexToByte(QString text);
// Up to 4 digits; a longer text gives 0.
uint16_t HexToWord(QString text);
