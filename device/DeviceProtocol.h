#pragma once
// The field device's protocol, without any I/O: a request frame and the
// device's state in, the reply bytes and the state after it out.
#include "device/DeviceState.h"

#include <cstddef>

namespace simdev {

// Function codes and exception codes as Modbus uses them.
constexpr uint8_t ReadInputRegisters = 0x04;
constexpr uint8_t WriteMultipleRegisters = 0x10;
constexpr uint8_t IllegalFunction = 0x01;
constexpr uint8_t IllegalDataAddress = 0x02;
constexpr uint8_t IllegalDataValue = 0x03;

// Input registers 0..InputRegisterCount-1 exist.
constexpr int InputRegisterCount = 256;

// How a device confirms a setting frame: as Modbus says (ID, function,
// address and quantity: 8 bytes), with the whole request sent back, or with
// the request sent back with its last data byte changed (its CRC made to
// match), as some devices do.
enum class Confirmation { Standard, WholeRequest, ChangedRequest };

struct Answer {
  Bytes reply; // empty: the device stays silent
  DeviceState next;
};

// Length of the request frame at the front of bytes once its function tells
// it (8 for 0x04, 9 + byte count for 0x10); 0 while it cannot be told, in
// which case a silent interval on the line ends the frame.
size_t ExpectedFrameLength(const Bytes &bytes);

// The reply to one complete frame. Silence for a bad CRC, another ID or a
// frame too short to be a request.
Answer Respond(const Bytes &request, const DeviceState &state,
               Confirmation confirmation = Confirmation::Standard);

// The value of one input register (see DeviceProtocol.cpp for the map).
uint16_t InputRegister(const DeviceState &state, int address);

// The register the setting frame of a model writes, and its byte count.
uint16_t SettingAddress(int model);
int SettingByteCount(int model);

// body followed by its CRC-16/MODBUS, low byte first.
Bytes WithCrc(Bytes body);
bool CrcHolds(const Bytes &frame);
Bytes ExceptionReply(uint8_t id, uint8_t function, uint8_t code);

} // namespace simdev
