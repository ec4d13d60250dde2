// Reading number texts: TextToNumber, and the truncation of its values.
#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include <fast_float/fast_float.h>

#include "generation/number.h"

namespace cmdgen {
namespace {

// The scanner sees the text through the narrowing step: full-width forms of
// the characters that can belong to a number read as their ASCII forms, every
// other non-ASCII character reads as kStop, which fits no number.
constexpr char kStop = '\0';

struct Unit {
  char byte;
  std::size_t next;
};

Unit ReadUnit(std::string_view text, std::size_t at, Encoding encoding) {
  const auto b0 = static_cast<unsigned char>(text[at]);
  if (b0 < 0x80) return {static_cast<char>(b0), at + 1};
  if (encoding == Encoding::kDoubleByte) {
    if (at + 1 >= text.size()) return {kStop, text.size()};  // a lone lead byte is dropped
    const auto b1 = static_cast<unsigned char>(text[at + 1]);
    char narrowed = kStop;
    if (b0 == 0xA3 && b1 >= 0xA1 && b1 != 0xFF) {
      narrowed = static_cast<char>(b1 - 0x80);
    } else if (b0 == 0xA1 && b1 == 0xA1) {
      narrowed = ' ';
    } else if (b0 == 0xA1 && b1 == 0xAB) {
      narrowed = '~';
    } else if (b0 == 0xA1 && (b1 == 0xEE || b1 == 0xEF)) {
      narrowed = '*';
    }
    return {narrowed, at + 2};
  }
  const std::size_t length = detail::CharacterLength(text, at, encoding);
  if (length == 3) {
    const unsigned code = (b0 & 0x0Fu) << 12 |
                          (static_cast<unsigned char>(text[at + 1]) & 0x3Fu) << 6 |
                          (static_cast<unsigned char>(text[at + 2]) & 0x3Fu);
    // Full-width forms U+FF01..U+FF5E map onto ASCII 0x21..0x7E; U+3000 is the
    // ideographic space.
    if (code >= 0xFF01 && code <= 0xFF5E) return {static_cast<char>(code - 0xFF00 + 0x20), at + 3};
    if (code == 0x3000) return {' ', at + 3};
  }
  return {kStop, at + length};
}

// The unit at `at`, or kStop at the end of the text.
Unit UnitAt(std::string_view text, std::size_t at, Encoding encoding) {
  return at < text.size() ? ReadUnit(text, at, encoding) : Unit{kStop, at};
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The parts of a number text: its significant digits N (no leading or trailing
// zeros) and its decimal exponent S, so that the value is N x 10^S.
struct DecimalParts {
  bool negative = false;
  bool has_digit = false;
  std::string digits;
  std::int64_t exponent = 0;
  // The byte just after the number's last character; 0 without a number.
  std::size_t end = 0;
};

constexpr std::int64_t kExponentClamp = 5200;

DecimalParts ScanNumber(std::string_view text, Encoding encoding) {
  DecimalParts parts;
  std::size_t at = 0;
  Unit unit{kStop, 0};

  for (unit = UnitAt(text, at, encoding);
       unit.byte == ' ' || (unit.byte >= '\t' && unit.byte <= '\r');
       unit = UnitAt(text, at, encoding)) {
    at = unit.next;
  }
  if (unit.byte == '+' || unit.byte == '-') {
    parts.negative = unit.byte == '-';
    at = unit.next;
    unit = UnitAt(text, at, encoding);
  }
  std::int64_t point_shift = 0;
  for (; IsDigit(unit.byte); unit = UnitAt(text, at, encoding)) {
    parts.has_digit = true;
    if (unit.byte != '0' || !parts.digits.empty()) parts.digits.push_back(unit.byte);
    at = unit.next;
  }
  // Every digit after the point lowers the exponent, kept or not.
  if (unit.byte == '.') {
    at = unit.next;
    for (unit = UnitAt(text, at, encoding); IsDigit(unit.byte); unit = UnitAt(text, at, encoding)) {
      parts.has_digit = true;
      --point_shift;
      if (unit.byte != '0' || !parts.digits.empty()) parts.digits.push_back(unit.byte);
      at = unit.next;
    }
  }
  if (!parts.has_digit) return DecimalParts{};
  parts.end = at;

  std::int64_t exponent = 0;
  if (unit.byte == 'e' || unit.byte == 'E' || unit.byte == 'd' || unit.byte == 'D') {
    std::size_t look = unit.next;
    bool exponent_negative = false;
    Unit next = UnitAt(text, look, encoding);
    if (next.byte == '+' || next.byte == '-') {
      exponent_negative = next.byte == '-';
      look = next.next;
      next = UnitAt(text, look, encoding);
    }
    // Without a digit the letter is not part of the number.
    for (; IsDigit(next.byte); next = UnitAt(text, look, encoding)) {
      if (exponent <= kExponentClamp) exponent = exponent * 10 + (next.byte - '0');
      look = next.next;
      parts.end = look;
    }
    if (exponent > kExponentClamp) exponent = kExponentClamp + 1;
    if (exponent_negative) exponent = -exponent;
  }

  std::size_t kept = parts.digits.size();
  while (kept > 0 && parts.digits[kept - 1] == '0') --kept;
  point_shift += static_cast<std::int64_t>(parts.digits.size() - kept);
  parts.digits.resize(kept);
  parts.exponent = point_shift + exponent;
  return parts;
}

constexpr std::array<double, 23> kExactPowersOfTen = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

double DecimalToDouble(const DecimalParts& parts) {
  const double sign = parts.negative ? -1.0 : 1.0;
  if (parts.digits.empty()) return sign * 0.0;
  if (parts.exponent > kExponentClamp) return sign * std::numeric_limits<double>::infinity();
  if (parts.exponent < -kExponentClamp) return sign * 0.0;

  // Fast path: N and 10^|S| are both exact doubles, so one IEEE multiplication
  // or division rounds the value correctly.
  if (parts.digits.size() <= 15 && parts.exponent >= -22 && parts.exponent <= 22) {
    std::uint64_t n = 0;
    for (char c : parts.digits) n = n * 10 + static_cast<std::uint64_t>(c - '0');
    const auto value = static_cast<double>(n);
    const double scale = kExactPowersOfTen[static_cast<std::size_t>(
        parts.exponent < 0 ? -parts.exponent : parts.exponent)];
    return sign * (parts.exponent < 0 ? value / scale : value * scale);
  }

  // fast_float rounds correctly, and gives the infinity beyond the largest
  // double and zero below the smallest subnormal.
  std::string scientific = parts.digits;
  scientific.push_back('e');
  scientific += std::to_string(parts.exponent);
  double value = 0.0;
  fast_float::from_chars(scientific.data(), scientific.data() + scientific.size(), value,
                         fast_float::chars_format::scientific);
  return sign * value;
}

}  // namespace

double TextToNumber(std::string_view text, Encoding encoding) {
  return DecimalToDouble(ScanNumber(text, encoding));
}

std::size_t NumberTextLength(std::string_view text, Encoding encoding) {
  return ScanNumber(text, encoding).end;
}

std::int64_t TruncateToInteger(double value) {
  // 2^63 is exact in a double; -2^63 itself is in range.
  constexpr double kTwo63 = 9223372036854775808.0;
  if (!(value < kTwo63 && value >= -kTwo63)) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(value);  // conversion truncates in any rounding mode
}

}  // namespace cmdgen
