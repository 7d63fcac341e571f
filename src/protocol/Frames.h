#pragma once
// Command frames of the device protocol and the check of received frames.
#include "protocol/DeviceId.h"
#include "protocol/ModelTable.h"
#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

using ByteBlock = std::vector<uint8_t>;

// True when the last two bytes are the CRC-16/MODBUS of those before them,
// low-order byte first. Fewer than two bytes: false, nothing read.
bool Check_CRC16(const ByteBlock &putMsg);

// An RTU frame has an ID, a function code and its two CRC bytes at least.
// Fewer bytes are never a frame, even when the last two happen to be the CRC
// of the rest (any ID byte followed by its own CRC).
constexpr size_t MinFrameLength = 4;

// A whole frame: at least MinFrameLength bytes, and Check_CRC16 holds.
bool IsCheckedFrame(const ByteBlock &bytes);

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

// What a UART setting frame carries for the device: the bytes of the new ID,
// the baud index and the parity index (0xFF where no item was chosen).
struct SetValues {
  uint8_t newId = 0, baudIndex = 0, parityIndex = 0;
};
// Read from a setting frame of `model` (BuildSetFrame's layout); none when
// the frame is not one.
std::optional<SetValues> SetFrameValues(int model, const ByteBlock &frame);

// Received text (one character per byte, as the serial component reads it)
// as the bytes it stands for.
ByteBlock ReceivedBytes(const QString &text);

// The transmit-log line: two upper-case digits and a blank per byte.
QString intToHexDisplay(const ByteBlock &iByte);
