#pragma once
// CRC-16/MODBUS, table driven, in the byte order of the line.
#include <cstdint>

extern const uint8_t TableLow[256];  // low-order bytes of the 0xA001 table
extern const uint8_t TableHigh[256]; // high-order bytes of the same table

// First checksum byte × 256 + second: the CRC with its bytes swapped, so
// its four hex digits read in line order.
uint16_t CRC16_Word(const uint8_t *block, uint16_t count);
// Only the tests call CRC16_Hi and CRC16_Lo: kept because the design names them.
// The byte for position n−2 of a command frame (goes first on the line):
// the CRC's low byte, "Hi" naming the place, not the significance.
uint8_t CRC16_Hi(const uint8_t *block, uint8_t count);
// The byte for position n−1 of a command frame (the frame's last byte).
uint8_t CRC16_Lo(const uint8_t *block, uint8_t count);
