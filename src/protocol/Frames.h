#pragma once
// Command frames of the device protocol and the check of received frames.
#include "protocol/ModelTable.h"
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

using ByteBlock = std::vector<uint8_t>;

// True when the last two bytes are the CRC-16/MODBUS of those before them,
// low-order byte first. Fewer than two bytes: false, nothing read.
bool Check_CRC16(const ByteBlock &putMsg);

// Communication test: read 44 input registers from address 0.
// Raises EConvertError when idText is not an integer.
ByteBlock BuildRequestFrame(const QString &idText);

// The search's probe: read one input register from address 0 of `id`.
ByteBlock BuildProbeFrame(uint8_t id);

// UART setting frame for a row of the model table, by its index. Any other
// model: nothing built and nothing converted. The ID is converted before the
// new ID.
std::optional<ByteBlock> BuildSetFrame(int model, const QString &idText, const QString &newIdText,
                                       int baudIndex, int parityIndex);

// Received text (one character per byte, as the serial component reads it)
// as the bytes it stands for.
ByteBlock ReceivedBytes(const QString &text);

// The transmit-log line: two upper-case digits and a blank per byte.
QString intToHexDisplay(const ByteBlock &iByte);
