#pragma once
// Command frames of the device protocol and the check of received frames.
#include "protocol/DeviceId.h"
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

using ByteBlock = std::vector<uint8_t>;

// Device models choosing the setting frame (the CBModel index).
constexpr int ModelCount = 3;

// True when the last two bytes are the CRC-16/MODBUS of those before them,
// low-order byte first. Fewer than two bytes: false, nothing read.
bool Check_CRC16(const ByteBlock &putMsg);

// Communication test: read 44 input registers from address 0. From the ID
// field's text: raises EConvertError when it is not an integer.
ByteBlock BuildRequestFrame(DeviceId id);
ByteBlock BuildRequestFrame(const QString &idText);

// The search's probe: read one input register from address 0 of `id`.
ByteBlock BuildProbeFrame(uint8_t id);

// UART setting frame for model 0, 1 or 2. Any other model: nothing built and
// nothing converted. From the fields' texts the ID is converted before the
// new ID.
std::optional<ByteBlock> BuildSetFrame(int model, DeviceId id, DeviceId newId, int baudIndex, int parityIndex);
std::optional<ByteBlock> BuildSetFrame(int model, const QString &idText, const QString &newIdText,
                                       int baudIndex, int parityIndex);

// Received text (one character per byte, as the serial component reads it)
// as the bytes it stands for.
ByteBlock ReceivedBytes(const QString &text);

// The transmit-log line: two upper-case digits and a blank per byte.
QString intToHexDisplay(const ByteBlock &iByte);
