/*
 * Lays out each frame's bytes up to the checksum, then appends the CRC; received bytes are checked
 * with the same CRC routine. The overloads taking field texts convert them first and hand over to
 * the typed ones. SetFrameValues reads back the layout BuildSetFrame writes, so the two must
 * change together.
 */
#include "protocol/Frames.h"
#include "protocol/CRC16.h"
#include "protocol/HexText.h"

namespace {

// After ID, function, address, quantity and byte count.
constexpr size_t SetValuesAt = 7;

// An index of -1 becomes 0xFF here.
uint8_t LowByte(int32_t value) { return static_cast<uint8_t>(value & 0xFF); }

// Fills the two checksum positions at the end of a complete frame.
void AppendChecksum(ByteBlock &frame) {
  const uint16_t crc = CRC16_Word(frame.data(), static_cast<uint16_t>(frame.size()));
  frame.push_back(static_cast<uint8_t>(crc >> 8)); // CRC16_Word reads in line order
  frame.push_back(static_cast<uint8_t>(crc & 0xFF));
}

} // namespace

bool Check_CRC16(const ByteBlock &putMsg) {
  const size_t n = putMsg.size();
  // Without this, n - 2 would wrap around to a huge length.
  if (n < 2) return false;
  const uint16_t computed = CRC16_Word(putMsg.data(), static_cast<uint16_t>(n - 2));
  const uint16_t received = static_cast<uint16_t>(putMsg[n - 2] << 8 | putMsg[n - 1]);
  return computed == received;
}

bool IsCheckedFrame(const ByteBlock &bytes) { return bytes.size() >= MinFrameLength && Check_CRC16(bytes); }

ByteBlock BuildRequestFrame(DeviceId id) {
  ByteBlock frame{id.Byte(), 0x04, 0x00, 0x00, 0x00, 0x2C};
  AppendChecksum(frame);
  return frame;
}

ByteBlock BuildRequestFrame(const QString &idText) { return BuildRequestFrame(IdFromField(idText)); }

ByteBlock BuildProbeFrame(uint8_t id) {
  ByteBlock frame{id, 0x04, 0x00, 0x00, 0x00, 0x01};
  AppendChecksum(frame);
  return frame;
}

ByteBlock BuildSetFrame(DeviceModel model, DeviceId id, DeviceId newId, int baudIndex, int parityIndex) {
  // The row is looked up without a range check, so the model must come from ModelAt or ModelCoded,
  // not from an arbitrary cast.
  const ModelRow &row = ModelRows[ModelIndex(model)];
  ByteBlock frame{id.Byte(), 0x10, static_cast<uint8_t>(row.setRegister >> 8), LowByte(row.setRegister), 0x00, 0x00,
                  static_cast<uint8_t>(row.paddedValues ? 6 : 3)};
  // With new ID 5, baud index 3 and parity index 0, a padded row sends 05 00 03 00 00 00 and an
  // unpadded one 05 03 00.
  for (uint8_t value : {newId.Byte(), LowByte(baudIndex), LowByte(parityIndex)}) {
    frame.push_back(value);
    if (row.paddedValues) frame.push_back(0x00);
  }
  AppendChecksum(frame);
  return frame;
}

std::optional<ByteBlock> BuildSetFrame(int modelIndex, const QString &idText, const QString &newIdText,
                                       int baudIndex, int parityIndex) {
  const std::optional<DeviceModel> model = ModelAt(modelIndex);
  if (!model) return std::nullopt;
  // Converted in a statement of its own: the evaluation order of function arguments is
  // unspecified, so an inline call could report the new ID's error first.
  const DeviceId id = IdFromField(idText);
  return BuildSetFrame(*model, id, IdFromField(newIdText), baudIndex, parityIndex);
}

std::optional<SetValues> SetFrameValues(int model, const ByteBlock &frame) {
  if (!IsModelIndex(model)) return std::nullopt;
  const size_t step = ModelRows[model].paddedValues ? 2 : 1;
  // The length is 12 bytes unpadded or 15 padded. It is tested first, so the indexing here and
  // below stays inside the frame; the CRC is not checked.
  if (frame.size() != SetValuesAt + 3 * step + 2 || frame[1] != 0x10) return std::nullopt;
  return SetValues{frame[SetValuesAt], frame[SetValuesAt + step], frame[SetValuesAt + 2 * step]};
}

ByteBlock ReceivedBytes(const QString &text) {
  ByteBlock bytes;
  bytes.reserve(static_cast<size_t>(text.size()));
  for (const QChar c : text) bytes.push_back(static_cast<uint8_t>(c.unicode() & 0xFF));
  return bytes;
}

QString intToHexDisplay(const ByteBlock &iByte) {
  QString line;
  line.reserve(static_cast<qsizetype>(iByte.size() * 3));
  for (uint8_t b : iByte) line += ByteToHexDisplay(b) + QLatin1Char(' ');
  return line;
}
