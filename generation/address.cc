#include "generation/address.h"

#include <algorithm>
#include <array>
#include <utility>

namespace cmdgen {
namespace {

// The sum of floor((a + b x i) / m) over i = 0 .. n - 1, by the Euclidean
// reduction: whole multiples of m in a and b are summed at once, and what is
// left, below the line y = (a + b x i) / m, is counted as the same kind of
// sum with the roles of m and b exchanged, so the loop runs O(log m) times.
// Every term added is part of the sum, so nothing overflows while the sum
// itself fits, and b x n + a stays below m x (n + 1): for m <= 2^32 and
// n <= 2^31, below 2^64.
std::uint64_t FloorSum(std::uint64_t n, std::uint64_t m, std::uint64_t a, std::uint64_t b) {
  std::uint64_t sum = 0;
  while (true) {
    if (b >= m) {
      sum += (n * (n - 1) / 2) * (b / m);
      b %= m;
    }
    if (a >= m) {
      sum += n * (a / m);
      a %= m;
    }
    const std::uint64_t top = b * n + a;
    if (top < m) return sum;
    n = top / m;
    a = top % m;
    std::swap(m, b);
  }
}

}  // namespace

std::optional<double> ReadIp4(std::string_view text) {
  std::uint32_t address = 0;
  for (int part = 0; part < 4; ++part) {
    if (part > 0) {
      if (!text.starts_with('.')) return std::nullopt;
      text.remove_prefix(1);
    }
    std::size_t digits = 0;
    std::uint32_t value = 0;
    while (digits < text.size() && digits < 4 && text[digits] >= '0' && text[digits] <= '9') {
      value = value * 10 + static_cast<std::uint32_t>(text[digits] - '0');
      ++digits;
    }
    if (digits == 0 || digits > 3 || value > 255) return std::nullopt;
    address = address << 8 | value;
    text.remove_prefix(digits);
  }
  if (!text.empty()) return std::nullopt;
  return static_cast<double>(address);
}

std::optional<double> ReadMac(std::string_view text) {
  // The groups of each form, by the text's length: pairs of digits in
  // "00:1a:2b:3c:4d:5e" and "00-1a-2b-3c-4d-5e", fours in the others.
  char separator = '\0';
  if (text.size() == 17) {
    separator = text[2] == ':' ? ':' : '-';
  } else if (text.size() == 14) {
    separator = text[4] == '.' ? '.' : '-';
  } else {
    return std::nullopt;
  }
  const std::size_t group = text.size() == 17 ? 2 : 4;
  std::uint64_t address = 0;
  std::size_t digits = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((i + 1) % (group + 1) == 0) {
      // Every separator of one form alike.
      if (text[i] != separator) return std::nullopt;
      continue;
    }
    const char c = text[i];
    unsigned value = 0;
    if (c >= '0' && c <= '9') {
      value = static_cast<unsigned>(c - '0');
    } else if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f') {
      value = static_cast<unsigned>((c | 0x20) - 'a' + 10);
    } else {
      return std::nullopt;
    }
    address = address << 4 | value;
    ++digits;
  }
  if (digits != 12) return std::nullopt;
  return static_cast<double>(address);
}

const AddressForm* FindAddressForm(std::string_view name) {
  const auto* found = std::find_if(kAddressForms.begin(), kAddressForms.end(),
                                   [&](const AddressForm& form) { return form.name == name; });
  return found == kAddressForms.end() ? nullptr : found;
}

std::string AddressText(double value, NumberBase base, bool upper_case) {
  if (!IsAddress(base)) return {};
  std::array<char, detail::kLongestAddressText> text{};
  return {text.data(), detail::WriteAddress(value, base, upper_case, text.data())};
}

namespace detail {

std::optional<double> ReadAddress(std::string_view text, NumberBase base) {
  return base == NumberBase::kIp4 ? ReadIp4(text) : ReadMac(text);
}

// A dotted quad has three dots and, for each byte, one digit, one more from
// 10 and one more from 100. Byte p of v is at least t exactly when
// v mod 2^(8p + 8) >= t x 2^(8p), and [x mod M >= L] is
// floor((x + M - L) / M) - floor(x / M), so each count is two floor sums
// over the progression.
std::uint64_t Ip4TextBytes(std::uint32_t start, std::int64_t step, std::int64_t count) {
  if (count <= 0) return 0;
  auto n = static_cast<std::uint64_t>(count);
  std::uint64_t first = start;
  std::uint64_t rise = 0;
  if (count > 1) {
    // Counted down, the same values counted up from the last.
    if (step < 0) {
      first = static_cast<std::uint64_t>(static_cast<std::int64_t>(start) + (count - 1) * step);
      rise = static_cast<std::uint64_t>(-step);
    } else {
      rise = static_cast<std::uint64_t>(step);
    }
  }
  std::uint64_t bytes = 7 * n;
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint64_t modulus = std::uint64_t{256} << shift;
    const std::uint64_t below = FloorSum(n, modulus, first, rise);
    for (const std::uint64_t threshold : {std::uint64_t{10}, std::uint64_t{100}}) {
      const std::uint64_t least = threshold << shift;
      bytes += FloorSum(n, modulus, first + modulus - least, rise) - below;
    }
  }
  return bytes;
}

}  // namespace detail
}  // namespace cmdgen
