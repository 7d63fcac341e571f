/*
 * Answers one request frame for a given state without keeping anything itself. Respond drops what
 * is not addressed to the device or fails its CRC, then hands the frame to ReadRegisters or
 * WriteSettings. Each returns the reply together with the state that follows, so a setting takes
 * effect only when the caller adopts Answer::next. Every refusal carries the old state, and every
 * reply ends in a CRC made by WithCrc, which CrcHolds also uses for checking.
 */
#include "device/DeviceProtocol.h"

#include "protocol/CRC16.h"

namespace simdev {

namespace {

uint16_t Word(const Bytes &b, size_t at) { return static_cast<uint16_t>(b[at] << 8 | b[at + 1]); }

void PutWord(Bytes &b, uint16_t value) {
  b.push_back(static_cast<uint8_t>(value >> 8));
  b.push_back(static_cast<uint8_t>(value & 0xFF));
}

Answer ReadRegisters(const Bytes &request, const DeviceState &state) {
  const uint8_t id = request[0];
  if (request.size() != 8)
    return {ExceptionReply(id, ReadInputRegisters, IllegalDataValue), state};
  const int start = Word(request, 2);
  const int quantity = Word(request, 4);
  // 125 registers make 250 data bytes, which still fits the one-byte count in the reply.
  if (quantity < 1 || quantity > 125)
    return {ExceptionReply(id, ReadInputRegisters, IllegalDataValue), state};
  // The sum is an int and cannot wrap at 16 bits. Start 250 with quantity 6 reaches 256 and
  // passes; quantity 7 is refused.
  if (start + quantity > InputRegisterCount)
    return {ExceptionReply(id, ReadInputRegisters, IllegalDataAddress), state};
  Bytes reply{id, ReadInputRegisters, static_cast<uint8_t>(2 * quantity)};
  for (int a = start; a < start + quantity; ++a)
    PutWord(reply, InputRegister(state, a));
  return {WithCrc(reply), state};
}

// The setting frame of each model: the value bytes are new ID, baud index,
// parity index; model 1 follows each of them with a 0x00 byte.
Bytes Confirming(const Bytes &request, Confirmation confirmation) {
  switch (confirmation) {
  case Confirmation::WholeRequest: return request;
  case Confirmation::ChangedRequest: {
    Bytes changed = request;
    // For a 12-byte request this is byte 9, just ahead of the two CRC bytes; those are cut off and
    // made anew, so the frame is valid though its content differs.
    changed[request.size() - 3] ^= 0xFF; // the last data byte
    changed.resize(request.size() - 2);
    return WithCrc(changed);
  }
  case Confirmation::Standard: break;
  }
  return WithCrc(Bytes(request.begin(), request.begin() + 6));
}

Answer WriteSettings(const Bytes &request, const DeviceState &state, Confirmation confirmation) {
  const uint8_t id = request[0];
  // Guarantees that the byte count at offset 6 can be read; 9 is the length of a frame with no
  // data.
  if (request.size() < 9)
    return {ExceptionReply(id, WriteMultipleRegisters, IllegalDataValue), state};
  if (Word(request, 2) != SettingAddress(state.model))
    return {ExceptionReply(id, WriteMultipleRegisters, IllegalDataAddress), state};
  const int byteCount = request[6];
  // The quantity field has to be 0 here, and the real length has to agree with the byte count, so
  // the value bytes read below exist.
  if (Word(request, 4) != 0 || byteCount != SettingByteCount(state.model) ||
      request.size() != static_cast<size_t>(9 + byteCount))
    return {ExceptionReply(id, WriteMultipleRegisters, IllegalDataValue), state};

  // Puts ID, baud and parity at offsets 7, 8 and 9, or at 7, 9 and 11 for model 1.
  const int stride = state.model == 1 ? 2 : 1;
  DeviceState next = state;
  next.id = request[7];
  next.baud = request[7 + stride];
  next.parity = request[7 + 2 * stride];
  if (!Valid(next))
    return {ExceptionReply(id, WriteMultipleRegisters, IllegalDataValue), state};
  // The confirmation is built from the request, so it still carries the old ID even when the ID
  // changes.
  return {Confirming(request, confirmation), next};
}

} // namespace

size_t ExpectedFrameLength(const Bytes &bytes) {
  if (bytes.size() < 2)
    return 0;
  if (bytes[1] == ReadInputRegisters)
    return 8;
  // The byte count is the seventh byte, so the length stays 0 until that has arrived; a count of 6
  // then gives 15.
  if (bytes[1] == WriteMultipleRegisters && bytes.size() >= 7)
    return 9 + static_cast<size_t>(bytes[6]);
  return 0;
}

Answer Respond(const Bytes &request, const DeviceState &state, Confirmation confirmation) {
  // Four bytes are an ID, a function and a CRC. The size is tested first because request[0] needs
  // it.
  if (request.size() < 4 || request[0] != state.id || !CrcHolds(request))
    return {{}, state};
  switch (request[1]) {
  case ReadInputRegisters: return ReadRegisters(request, state);
  case WriteMultipleRegisters: return WriteSettings(request, state, confirmation);
  default: return {ExceptionReply(request[0], request[1], IllegalFunction), state};
  }
}

// Input register map of the simulated instrument:
//   0 ID, 1 baud index, 2 parity index, 3 model index (the live settings)
//   4 firmware version, 0x0200 = 2.00
//   5, 6 serial number, high and low word (1193046)
//   7 status bits, 0 = no fault
//   8 internal temperature in 0.1 degC (23.5 degC)
//   9 supply voltage in 0.01 V (24.00 V)
//   10..43 measurement channels 1..34 in 0.1 units: 100.0, 103.7, 107.4, ...
//   44..255 reserved, read as 0
uint16_t InputRegister(const DeviceState &state, int address) {
  switch (address) {
  case 0: return static_cast<uint16_t>(state.id);
  case 1: return static_cast<uint16_t>(state.baud);
  case 2: return static_cast<uint16_t>(state.parity);
  case 3: return static_cast<uint16_t>(state.model);
  case 4: return 0x0200;
  case 5: return 0x0012;
  case 6: return 0x3456;
  case 7: return 0;
  case 8: return 235;
  case 9: return 2400;
  default: break;
  }
  // Channel 34 at address 43 gives 1000 + 37 * 33 = 2221, which is 222.1.
  if (address >= 10 && address <= 43)
    return static_cast<uint16_t>(1000 + 37 * (address - 10));
  return 0;
}

uint16_t SettingAddress(int model) {
  switch (model) {
  case 0: return 0xC170;
  case 1: return 0xC028;
  default: return 0xC003;
  }
}

int SettingByteCount(int model) { return model == 1 ? 6 : 3; }

Bytes WithCrc(Bytes body) {
  // The length is passed as 16 bits, so body must not exceed 65535 bytes.
  const uint16_t crc = CRC16_Word(body.data(), static_cast<uint16_t>(body.size()));
  body.push_back(static_cast<uint8_t>(crc >> 8)); // CRC16_Word reads in line order
  body.push_back(static_cast<uint8_t>(crc & 0xFF));
  return body;
}

bool CrcHolds(const Bytes &frame) {
  // The size test keeps end() - 2 inside the frame.
  return frame.size() >= 2 && WithCrc(Bytes(frame.begin(), frame.end() - 2)) == frame;
}

Bytes ExceptionReply(uint8_t id, uint8_t function, uint8_t code) {
  // The top bit marks an exception: function 0x04 comes back as 0x84.
  return WithCrc({id, static_cast<uint8_t>(function | 0x80), code});
}

} // namespace simdev
