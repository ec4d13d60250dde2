// The forms in which a placeholder's values are written, and the two kinds of
// address among them, IPv4 and MAC: their names, reading, writing, limits and
// the texts that messages show. Every part of the program that knows an
// address form asks here.
#ifndef CMDGEN_GENERATION_ADDRESS_H_
#define CMDGEN_GENERATION_ADDRESS_H_

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cmdgen {

/// How a placeholder's values are written.
enum class NumberBase {
  kDecimal,   // as the window writes numbers ("%.13g" with a three-digit exponent)
  kHexLower,  // whole values in hexadecimal, "ff"; a negative value as "-ff"
  kHexUpper,  // the same in capitals, "FF"
  kIp4,       // a whole value from 0 to 2^32 - 1 as a dotted quad: 167772161 is "10.0.0.1"
  // A whole value from 0 to 2^48 - 1 as a MAC address, 12 hexadecimal digits
  // in the form that devices print; lower-case digits unless
  // PlaceholderOptions::upper_case.
  kMacColons,  // "00:1a:2b:3c:4d:5e", Linux and most
  kMacDashes,  // "00-1a-2b-3c-4d-5e", Windows (in capitals)
  kMacCisco,   // "001a.2b3c.4d5e"
  kMacHuawei,  // "001a-2b3c-4d5e", Huawei and H3C
};

/// The largest value of an kIp4 placeholder, 255.255.255.255.
inline constexpr double kMaxIp4 = 4294967295.0;

/// The largest value of a MAC address placeholder, ff:ff:ff:ff:ff:ff.
inline constexpr double kMaxMac = 281474976710655.0;

/// Reads a MAC address written in any of the four forms of NumberBase, in
/// either letter case, as the whole number it stands for; nothing for any
/// other text.
/// ReadMac("001a.2b3c.4d5e") -> 112394521950
std::optional<double> ReadMac(std::string_view text);

/// Reads an IPv4 address written as a dotted quad, four parts of one to
/// three decimal digits from 0 to 255, as the whole number it stands for;
/// nothing for any other text.
/// ReadIp4("10.0.1.0") -> 167772416
std::optional<double> ReadIp4(std::string_view text);

/// One address form by the name under which users choose it.
struct AddressForm {
  /// The name: "ip4", "mac", "mac-dash", ..., the MAC forms in capitals for
  /// capital digits.
  std::string_view name;
  NumberBase base;
  bool upper_case;
  /// The address 00:1a:2b:3c:4d:5e (10.0.0.1 for ip4) in this form.
  std::string_view example;
};

/// Every address form: ip4, the four MAC forms with lower-case digits, then
/// the same in capitals.
/// kAddressForms[3] -> {"mac-cisco", NumberBase::kMacCisco, false, "001a.2b3c.4d5e"}
inline constexpr std::array kAddressForms{
    AddressForm{"ip4", NumberBase::kIp4, false, "10.0.0.1"},
    AddressForm{"mac", NumberBase::kMacColons, false, "00:1a:2b:3c:4d:5e"},
    AddressForm{"mac-dash", NumberBase::kMacDashes, false, "00-1a-2b-3c-4d-5e"},
    AddressForm{"mac-cisco", NumberBase::kMacCisco, false, "001a.2b3c.4d5e"},
    AddressForm{"mac-huawei", NumberBase::kMacHuawei, false, "001a-2b3c-4d5e"},
    AddressForm{"MAC", NumberBase::kMacColons, true, "00:1A:2B:3C:4D:5E"},
    AddressForm{"MAC-DASH", NumberBase::kMacDashes, true, "00-1A-2B-3C-4D-5E"},
    AddressForm{"MAC-CISCO", NumberBase::kMacCisco, true, "001A.2B3C.4D5E"},
    AddressForm{"MAC-HUAWEI", NumberBase::kMacHuawei, true, "001A-2B3C-4D5E"},
};

/// The address form of this name, in its exact letter case; nothing for any
/// other name.
/// FindAddressForm("MAC-DASH")->base -> NumberBase::kMacDashes
const AddressForm* FindAddressForm(std::string_view name);

/// The largest value of an address base, kMaxIp4 or kMaxMac; 0 for the bases
/// of numbers.
/// MaxAddress(NumberBase::kIp4) -> 4294967295
constexpr double MaxAddress(NumberBase base) {
  switch (base) {
    case NumberBase::kIp4:
      return kMaxIp4;
    case NumberBase::kMacColons:
    case NumberBase::kMacDashes:
    case NumberBase::kMacCisco:
    case NumberBase::kMacHuawei:
      return kMaxMac;
    case NumberBase::kDecimal:
    case NumberBase::kHexLower:
    case NumberBase::kHexUpper:
      break;
  }
  return 0;
}

/// Whether values of this base are addresses (ip4 and the MAC forms).
/// IsAddress(NumberBase::kMacCisco) -> true
constexpr bool IsAddress(NumberBase base) { return MaxAddress(base) > 0; }

/// A whole value from 0 to MaxAddress(base) written as the address of that
/// base; empty for the bases of numbers.
/// AddressText(167772161, NumberBase::kIp4) -> "10.0.0.1"
std::string AddressText(double value, NumberBase base, bool upper_case = false);

namespace detail {

// The shortest and the longest dotted quad, "0.0.0.0" and "255.255.255.255".
inline constexpr std::size_t kShortestIp4Text = 7;
inline constexpr std::size_t kLongestIp4Text = 15;

// The longest address text of any form.
inline constexpr std::size_t kLongestAddressText = 17;

// Reads the address of an address base as the whole number it stands for;
// nothing for any other text.
std::optional<double> ReadAddress(std::string_view text, NumberBase base);

// The writers are inline: the value writers call them for every value of a
// run.

// The dotted quad of a whole value from 0 to kMaxIp4, at `out`.
inline char* WriteIp4(double value, char* out) {
  const auto address = static_cast<std::uint32_t>(value);
  for (int shift = 24; shift >= 0; shift -= 8) {
    out = std::to_chars(out, out + 3, (address >> shift) & 0xFFu).ptr;
    if (shift > 0) *out++ = '.';
  }
  return out;
}

// The MAC address of a whole value from 0 to kMaxMac, in the form of `base`,
// at `out`.
inline char* WriteMac(double value, NumberBase base, bool upper_case, char* out) {
  const auto address = static_cast<std::uint64_t>(value);
  const char* const digits = upper_case ? "0123456789ABCDEF" : "0123456789abcdef";
  const bool pairs = base == NumberBase::kMacColons || base == NumberBase::kMacDashes;
  const char separator = base == NumberBase::kMacColons  ? ':'
                         : base == NumberBase::kMacCisco ? '.'
                                                         : '-';
  for (int i = 0; i < 12; ++i) {
    if (i > 0 && i % (pairs ? 2 : 4) == 0) *out++ = separator;
    *out++ = digits[address >> (44 - 4 * i) & 0xFu];
  }
  return out;
}

// Writes a whole value from 0 to MaxAddress(base) as the address of an
// address base at `out`, which has room for kLongestAddressText bytes;
// returns the end of the text.
inline char* WriteAddress(double value, NumberBase base, bool upper_case, char* out) {
  return base == NumberBase::kIp4 ? WriteIp4(value, out) : WriteMac(value, base, upper_case, out);
}

// The bytes of the dotted quads of start + i x step, i = 0 .. count - 1,
// together; every one of these values lies within 0 .. 2^32 - 1. The cost
// grows with log(count), not with count.
// Ip4TextBytes(167772414, 1, 3) -> 28 ("10.0.0.254", "10.0.0.255", "10.0.1.0")
std::uint64_t Ip4TextBytes(std::uint32_t start, std::int64_t step, std::int64_t count);

}  // namespace detail
}  // namespace cmdgen

#endif  // CMDGEN_GENERATION_ADDRESS_H_
