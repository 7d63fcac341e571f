#pragma once
// Command frames of the device protocol and the check of received frames.
#include "protocol/DeviceId.h"
#include "protocol/DeviceModel.h"
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

using ByteBlock = std::vector<uint8_t>;

// True when the last two bytes are the CRC-16/MODBUS of those before them,
// low-order byte first. Fewer than two bytes: false, nothing read.
bool Check_CRC16(const ByteBlock &putMsg);

// Communication test: read 44 input registers from address 0. From the ID
// field's text: raises EConvertError when it is not an integer.
ByteBlock BuildRequestFrame(DeviceId id);
ByteBlock BuildRequestFrame(const QString &idText);

// The search's probe: read one input register from address 0 of `id`.
ByteBlock BuildProbeFrame(uint8_t id);

// UART setting frame of the model. From the fields: the MODEL list's index,
// where one outside the table (none chosen) builds nothing and converts
// nothing; the ID is converted before the new ID.
ByteBlock BuildSetFrame(DeviceModel model, DeviceId id, DeviceId newId, int baudIndex, int parityIndex);
std::optional<ByteBlock> BuildSetFrame(int modelIndex, const QString &idText, const QString &newIdText,
                                       int baudIndex, int parityIndex);

// Received text (one character per byte, as the serial component reads it)
// as the bytes it stands for.
ByteBlock ReceivedBytes(const QString &text);

// The transmit-log line: two upper-case digits and a blank per byte.
QString intToHexDisplay(const ByteBlock &iByte);
