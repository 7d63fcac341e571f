/*
 * Strips a copy of the text from the front: spaces, one sign, then one hex prefix. What is left
 * must be digits of the chosen base, or the result is nullopt. Hex is then read as a 32-bit
 * pattern, decimal as a signed value that must fit.
 */
#pragma once
// An independent statement of the integer text rules, to judge StrToInt by.
#include <QString>
#include <cstdint>
#include <optional>
#include <string>

inline std::optional<int32_t> ReferenceIntText(const QString &text) {
  const std::u16string s = text.toStdU16String();
  const size_t start = s.find_first_not_of(u' ');
  if (start == std::u16string::npos) return std::nullopt;
  std::u16string rest = s.substr(start);

  bool negative = false;
  if (rest[0] == u'+' || rest[0] == u'-') {
    negative = rest[0] == u'-';
    rest.erase(0, 1);
  }
  bool hex = true;
  if (rest.rfind(u"0x", 0) == 0 || rest.rfind(u"0X", 0) == 0) rest.erase(0, 2);
  else if (!rest.empty() && (rest[0] == u'$' || rest[0] == u'x' || rest[0] == u'X')) rest.erase(0, 1);
  else hex = false;

  const std::u16string digits = hex ? u"0123456789abcdefABCDEF" : u"0123456789";
  // Refuses a lone sign or prefix such as "-" or "$", and also trailing spaces, as only leading
  // ones were skipped.
  if (rest.empty() || rest.find_first_not_of(digits) != std::u16string::npos) return std::nullopt;

  // Leading zeros carry no value; beyond 8 hex or 10 decimal significant
  // digits the value cannot fit.
  const size_t firstSignificant = rest.find_first_not_of(u'0');
  const std::u16string significant = firstSignificant == std::u16string::npos ? u"" : rest.substr(firstSignificant);
  // Bounding the length also keeps stoull from throwing out_of_range.
  if (significant.size() > (hex ? 8u : 10u)) return std::nullopt;
  const std::string ascii(significant.begin(), significant.end());
  const unsigned long long magnitude = ascii.empty() ? 0 : std::stoull(ascii, nullptr, hex ? 16 : 10);

  if (hex) {
    const auto bits = static_cast<uint32_t>(magnitude);
    // Negation wraps in unsigned arithmetic: "$FFFFFFFF" gives -1 and "-$FFFFFFFF" gives 1.
    return static_cast<int32_t>(negative ? 0u - bits : bits);
  }
  // The negative side reaches one further: "-2147483648" fits, "2147483648" does not.
  if (magnitude > (negative ? 2147483648ull : 2147483647ull)) return std::nullopt;
  return static_cast<int32_t>(negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude));
}
