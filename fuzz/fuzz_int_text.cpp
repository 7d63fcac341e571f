// StrToInt against an independent reference of the integer text rules.
#include "FuzzInput.h"
#include "ReferenceIntText.h"
#include "protocol/Errors.h"
#include "protocol/IntConvert.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  // The first byte chooses how the rest becomes text.
  const QString text = data[0] & 1 ? Utf16Text(data + 1, size - 1) : Latin1Text(data + 1, size - 1);
  const std::optional<int32_t> expected = ReferenceIntText(text);
  try {
    const int32_t value = StrToInt(text);
    Require(expected && *expected == value);
  } catch (const EConvertError &error) {
    Require(!expected);
    Require(error.Message() == QLatin1Char('\'') + text + QLatin1String("' is not a valid integer value"));
  }
  return 0;
}
