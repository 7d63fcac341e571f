#pragma once
// CRC-16/MODBUS computed bit by bit, independently of the tool's tables:
// the reference that tests and fuzz targets check the tool against.
#include <cstddef>
#include <cstdint>

inline uint16_t ReferenceModbusCrc(const uint8_t *data, size_t count) {
  uint16_t reg = 0xFFFF;
  for (size_t k = 0; k < count; ++k) {
    reg ^= data[k];
    for (int bit = 0; bit < 8; ++bit) reg = (reg & 1) ? (reg >> 1) ^ 0xA001 : reg >> 1;
  }
  return reg;
}
