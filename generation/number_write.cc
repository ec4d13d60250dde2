// Writing numbers: NumberToText, with a fast path beside the exact expansion.
#include <algorithm>
#include <array>
#include <bit>  // countr_zero
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "generation/decimal.h"
#include "generation/number.h"

namespace cmdgen {
namespace {

constexpr std::uint64_t kTen13 = 10'000'000'000'000;
constexpr std::uint64_t kTen16 = 10'000'000'000'000'000;
constexpr std::uint64_t kTen17 = 100'000'000'000'000'000;

using detail::kPowersOfTen;
using detail::Powers;

// A positive magnitude as D1.D2...D17 x 10^E: `digits` holds D1..D17 as one
// integer in [10^16, 10^17).
struct Digits17 {
  std::uint64_t digits;
  int exponent;
};

// Rounds a decimal digit string (the exact expansion, first digit non-zero)
// half up to 17 digits.
Digits17 RoundTo17(std::string_view exact, int exponent) {
  std::uint64_t digits = 0;
  for (std::size_t i = 0; i < 17; ++i) {
    digits = digits * 10 + (i < exact.size() ? static_cast<std::uint64_t>(exact[i] - '0') : 0);
  }
  if (exact.size() > 17 && exact[17] >= '5') ++digits;
  if (digits == kTen17) {
    digits = kTen16;
    ++exponent;
  }
  return {digits, exponent};
}

// Exact expansion of m x 2^e2 with a little big-number arithmetic on 32-bit
// limbs (least significant first). The slow path, and the reference.
Digits17 ExactDigits17(std::uint64_t mantissa, int e2) {
  std::vector<std::uint32_t> limbs = {static_cast<std::uint32_t>(mantissa),
                                      static_cast<std::uint32_t>(mantissa >> 32)};
  auto multiply = [&limbs](std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (auto& limb : limbs) {
      const std::uint64_t product = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) limbs.push_back(static_cast<std::uint32_t>(carry));
  };
  // m x 2^e2 = m x 2^e2 exactly for e2 >= 0, and m x 5^k / 10^k for e2 = -k.
  int decimal_shift = 0;
  if (e2 >= 0) {
    for (int left = e2; left > 0; left -= 31) multiply(1u << (left < 31 ? left : 31));
  } else {
    decimal_shift = -e2;
    for (int left = -e2; left > 0; left -= 13) {
      std::uint32_t power = 1;
      for (int i = 0; i < (left < 13 ? left : 13); ++i) power *= 5;
      multiply(power);
    }
  }
  // Peel off nine decimal digits at a time.
  std::vector<std::uint32_t> chunks;
  while (!limbs.empty()) {
    std::uint64_t remainder = 0;
    for (auto it = limbs.rbegin(); it != limbs.rend(); ++it) {
      const std::uint64_t current = remainder << 32 | *it;
      *it = static_cast<std::uint32_t>(current / 1'000'000'000);
      remainder = current % 1'000'000'000;
    }
    chunks.push_back(static_cast<std::uint32_t>(remainder));
    while (!limbs.empty() && limbs.back() == 0) limbs.pop_back();
  }
  std::string exact = std::to_string(chunks.back());
  for (auto it = chunks.rbegin() + 1; it != chunks.rend(); ++it) {
    const std::string chunk = std::to_string(*it);
    exact.append(9 - chunk.size(), '0');
    exact += chunk;
  }
  const int exponent = static_cast<int>(exact.size()) - 1 - decimal_shift;
  return RoundTo17(exact, exponent);
}

// Splits a positive finite double into an integer mantissa m and e2 with
// value = m x 2^e2.
void Decompose(double magnitude, std::uint64_t& mantissa, int& e2) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &magnitude, sizeof bits);
  const auto biased = static_cast<int>(bits >> 52);
  mantissa = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased == 0) {
    e2 = -1074;
  } else {
    mantissa |= std::uint64_t{1} << 52;
    e2 = biased - 1075;
  }
  // Dropping trailing zero bits keeps the big numbers and the fast path's
  // products small.
  const int zeros = std::countr_zero(mantissa);
  mantissa >>= zeros;
  e2 += zeros;
}

__extension__ typedef unsigned __int128 Uint128;

constexpr auto kPowersOfTen128 = Powers<Uint128, 39>(10);

// 5^55 is the largest power of five below 2^128.
constexpr auto kPowersOfFive128 = Powers<Uint128, 56>(5);

// The number of decimal digits of a non-zero value below 2^128.
int DecimalLength(Uint128 value) {
  int length = 1;
  while (length < 39 && value >= kPowersOfTen128[static_cast<std::size_t>(length)]) ++length;
  return length;
}

// Fast path: when m x 5^k fits in 128 bits the exact expansion is a 128-bit
// integer, and the digits come from plain integer division. Refuses (returns
// false) for everything else.
bool FastDigits17(std::uint64_t mantissa, int e2, Digits17& out) {
  Uint128 exact = mantissa;
  int decimal_shift = 0;
  if (e2 >= 0) {
    if (e2 > 127 - static_cast<int>(std::bit_width(mantissa))) return false;
    exact <<= e2;
  } else {
    // m x 5^k must stay below 2^128; log2(5) < 2.33.
    if (static_cast<int>(std::bit_width(mantissa)) + (-e2 * 233 + 99) / 100 > 127) return false;
    exact *= kPowersOfFive128[static_cast<std::size_t>(-e2)];
    decimal_shift = -e2;
  }
  const int length = DecimalLength(exact);
  int exponent = length - 1 - decimal_shift;
  std::uint64_t digits = 0;
  if (length <= 17) {
    digits =
        static_cast<std::uint64_t>(exact) * kPowersOfTen[static_cast<std::size_t>(17 - length)];
  } else {
    const Uint128 divisor = kPowersOfTen128[static_cast<std::size_t>(length - 18)];
    const Uint128 eighteen = exact / divisor;  // the first 18 digits, truncated
    digits = static_cast<std::uint64_t>(eighteen / 10);
    if (eighteen % 10 >= 5) ++digits;
    if (digits == kTen17) {
      digits = kTen16;
      ++exponent;
    }
  }
  out = {digits, exponent};
  return true;
}

constexpr std::uint64_t kTen18 = 1'000'000'000'000'000'000;

// 5^0 .. 5^27, every power of five below 2^63.
constexpr auto kPowersOfFive64 = Powers<std::uint64_t, 28>(5);

// Fast path for values with a fraction from about 10^-10 up, the values of
// fractional steps: with E the decimal exponent, the first 18 significant
// digits, truncated, are floor(m x 2^e2 x 10^p) for p = 17 - E, and since
// 10^p = 5^p x 2^p that is m x 5^p shifted by p + e2 bits, exact in 128 bits
// for p up to 27. The same truncation as the exact expansion's, so the same
// digits. Refuses (returns false) for e2 >= 0 and for values outside that
// range.
bool ScaledDigits17(std::uint64_t mantissa, int e2, Digits17& out) {
  if (e2 >= 0) return false;
  // The value lies in [2^(b-1), 2^b), so E is floor((b - 1) log10(2)) or one
  // more; 78913 / 2^18 is log10(2) to within 10^-6.
  const int b = static_cast<int>(std::bit_width(mantissa)) + e2;
  int exponent = ((b - 1) * 78913) >> 18;
  for (int tries = 0; tries < 3; ++tries) {
    const int p = 17 - exponent;
    if (p < 0 || p >= static_cast<int>(kPowersOfFive64.size())) return false;
    const Uint128 scaled = Uint128{mantissa} * kPowersOfFive64[static_cast<std::size_t>(p)];
    const int shift = p + e2;
    Uint128 eighteen = 0;
    if (shift >= 0) {
      // Within a power of ten of 10^18, so far from overflowing.
      eighteen = scaled << shift;
    } else if (shift > -128) {
      eighteen = scaled >> -shift;
    }
    if (eighteen >= kTen18) {
      ++exponent;
      continue;
    }
    if (eighteen < kTen17) {
      --exponent;
      continue;
    }
    auto digits = static_cast<std::uint64_t>(eighteen / 10);
    if (eighteen % 10 >= 5) ++digits;
    if (digits == kTen17) {
      digits = kTen16;
      ++exponent;
    }
    out = {digits, exponent};
    return true;
  }
  return false;
}

// Writes the 13 digits D1..D13 with exponent E in the positional or the
// exponent form at `out`; returns the end of the text.
char* FormatDigits13(bool negative, std::uint64_t digits13, int exponent, char* out) {
  std::array<char, 13> d{};
  for (int i = 12; i >= 0; --i) {
    d[static_cast<std::size_t>(i)] = static_cast<char>('0' + digits13 % 10);
    digits13 /= 10;
  }
  std::size_t significant = 13;
  while (significant > 1 && d[significant - 1] == '0') --significant;

  auto put = [&out](const char* from, std::size_t count) { out = std::copy_n(from, count, out); };
  if (negative) *out++ = '-';
  if (exponent < -4 || exponent >= 13) {
    *out++ = d[0];
    if (significant > 1) {
      *out++ = '.';
      put(d.data() + 1, significant - 1);
    }
    *out++ = 'e';
    *out++ = exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 100) *out++ = '0';
    if (magnitude < 10) *out++ = '0';
    out = std::to_chars(out, out + 3, magnitude).ptr;
  } else if (exponent >= 0) {
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    put(d.data(), whole);
    if (significant > whole) {
      *out++ = '.';
      put(d.data() + whole, significant - whole);
    }
  } else {
    *out++ = '0';
    *out++ = '.';
    out = std::fill_n(out, -exponent - 1, '0');
    put(d.data(), significant);
  }
  return out;
}

char* FormatFromDigits17(bool negative, Digits17 d17, char* out) {
  std::uint64_t digits13 = d17.digits / 10'000;
  int exponent = d17.exponent;
  if (d17.digits % 10'000 >= 5'000) ++digits13;
  if (digits13 == kTen13) {
    digits13 = kTen13 / 10;
    ++exponent;
  }
  return FormatDigits13(negative, digits13, exponent, out);
}

// Zeros, infinities and NaN; nullptr for every other value.
const char* SpecialText(double value) {
  if (value == 0.0) return "0";
  if (std::isinf(value)) return value < 0 ? "-1.#INF" : "1.#INF";
  if (std::isnan(value)) return std::signbit(value) ? "-1.#QNAN" : "1.#QNAN";
  return nullptr;
}

}  // namespace

Text NumberToText(std::int32_t value) {
  std::array<char, 12> buffer{};
  auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return Text(buffer.data(), end);
}

Text NumberToText(double value) {
  std::array<char, kMaxNumberTextLength> buffer{};
  return Text(buffer.data(), detail::WriteNumberText(value, buffer.data()));
}

namespace detail {

char* WriteNumberText(double value, char* out) {
  if (const char* special = SpecialText(value)) {
    return std::copy_n(special, std::strlen(special), out);
  }
  const bool negative = value < 0;
  const double magnitude = negative ? -value : value;
  // Whole numbers below 10^13 are written as they are: no rounding can occur.
  if (magnitude < 1e13 && magnitude == std::floor(magnitude)) {
    if (negative) *out++ = '-';
    return std::to_chars(out, out + 13, static_cast<std::uint64_t>(magnitude)).ptr;
  }
  std::uint64_t mantissa = 0;
  int e2 = 0;
  Decompose(magnitude, mantissa, e2);
  Digits17 d17{};
  if (!ScaledDigits17(mantissa, e2, d17) && !FastDigits17(mantissa, e2, d17)) {
    d17 = ExactDigits17(mantissa, e2);
  }
  return FormatFromDigits17(negative, d17, out);
}

Text NumberToTextExact(double value) {
  if (const char* special = SpecialText(value)) return special;
  const bool negative = value < 0;
  std::uint64_t mantissa = 0;
  int e2 = 0;
  Decompose(negative ? -value : value, mantissa, e2);
  std::array<char, kMaxNumberTextLength> buffer{};
  return Text(buffer.data(),
              FormatFromDigits17(negative, ExactDigits17(mantissa, e2), buffer.data()));
}

}  // namespace detail

}  // namespace cmdgen
