/*
 * Writes a placeholder's value as text and steps it through a run. WriteValueText formats an
 * address, a hexadecimal number or a decimal number, then pads it with zeros to the width.
 * ValueText takes a list column's value, or rewrites its text at each offset, or, when each step
 * adds exactly one to a whole value that stays exact, counts its digits up in place.
 * StepsBeforeGrowth, top_digit and after_nine let a caller count up its own copy and hand the
 * result back with TakeText.
 */
#include "generation/value_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace cmdgen::detail {
namespace {

// Below these a whole value plus a whole step is exact and written as its
// plain digits: NumberToText writes whole values below 10^13 digit by digit,
// and every whole double below 2^53 is exact.
constexpr double kDecimalOdometerLimit = 1e13;
constexpr double kHexOdometerLimit = 9007199254740992.0;  // 2^53

bool IsHex(NumberBase base) {
  return base == NumberBase::kHexLower || base == NumberBase::kHexUpper;
}

// The digit after which a position carries.
char TopDigit(NumberBase base) {
  switch (base) {
    case NumberBase::kDecimal:
    case NumberBase::kIp4:  // addresses are never counted up in place
    case NumberBase::kMacColons:
    case NumberBase::kMacDashes:
    case NumberBase::kMacCisco:
    case NumberBase::kMacHuawei:
      return '9';
    case NumberBase::kHexLower:
      return 'f';
    case NumberBase::kHexUpper:
      return 'F';
  }
  return '9';
}

// In hexadecimal a '9' is followed by the letter of the base's case; any other digit moves to the
// next character code.
char NextDigit(char digit, NumberBase base) {
  if (digit == '9' && IsHex(base)) return base == NumberBase::kHexLower ? 'a' : 'A';
  return static_cast<char>(digit + 1);
}

}  // namespace

char* WriteValueText(double value, const PlaceholderOptions& options, char* out) {
  char* const begin = out;
  char* end = nullptr;
  if (IsAddress(options.base)) {
    end = WriteAddress(value, options.base, options.upper_case, out);
  } else if (IsHex(options.base)) {
    if (value < 0) *out++ = '-';
    const auto magnitude = static_cast<std::uint64_t>(std::fabs(value));
    end = std::to_chars(out, begin + kMaxValueTextLength, magnitude, 16).ptr;
    if (options.base == NumberBase::kHexUpper) {
      // to_chars writes lowercase digits, and only 'a' to 'f' are at or above 'a', so subtracting
      // 32 turns just those letters into 'A' to 'F'.
      std::transform(out, end, out,
                     [](char c) { return c >= 'a' ? static_cast<char>(c - 32) : c; });
    }
  } else {
    end = WriteNumberText(value, out);
  }
  // The width counts what follows the sign: -7 as "-007".
  const std::size_t sign = *begin == '-' ? 1 : 0;
  const auto length = static_cast<std::size_t>(end - begin) - sign;
  if (options.width <= length) return end;
  const std::size_t fill = options.width - length;
  // The digits move right past the sign and zeros fill the gap: -7 at width 3 has length 1 and
  // fill 2, giving "-007".
  std::memmove(begin + sign + fill, begin + sign, length);
  std::fill_n(begin + sign, fill, '0');
  return begin + sign + options.width;
}

// The odometer needs each step to add exactly one to a whole non-negative start, and the run's
// last value to stay below the limit; start 5 over 10 steps ends at 14.
ValueText::ValueText(double start, const PlaceholderOptions& options, std::int64_t steps)
    : start_(start),
      options_(options),
      odometer_(!IsAddress(options.base) && options.step == 1.0 && options.every == 1 &&
                !options.cycle && start >= 0 && start == std::floor(start) &&
                start + static_cast<double>(steps - 1) <
                    (IsHex(options.base) ? kHexOdometerLimit : kDecimalOdometerLimit)) {}

ValueText::ValueText(const RunLists& lists, std::size_t member, const PlaceholderOptions& options)
    : start_(0),
      options_(options),
      odometer_(false),
      listed_(true),
      column_(lists.ColumnOf(member)) {}

bool ValueText::Advance(std::int64_t offset) {
  if (listed_) {
    const std::size_t before = list_value_.size();
    list_value_ = column_.Value(ValueIndex(options_, offset));
    changed_ = list_value_.size();
    return list_value_.size() != before;
  }
  const std::size_t before = length_;
  // Offset 0 has no digits yet to count up from, so even an odometer writes its first value in
  // full.
  if (!odometer_ || offset == 0) {
    length_ = static_cast<std::size_t>(
        WriteValueText(ValueAt(start_, options_, offset), options_, digits_.data()) -
        digits_.data());
    changed_ = length_;
    return length_ != before;
  }
  const char top = TopDigit(options_.base);
  std::size_t at = length_;
  while (at > 0 && digits_[at - 1] == top) digits_[--at] = '0';
  if (at > 0) {
    digits_[at - 1] = NextDigit(digits_[at - 1], options_.base);
    changed_ = length_ - at + 1;
    return false;
  }
  // 999 became 000: the carry makes the number one digit longer.
  digits_[0] = '1';
  // Setting the first digit to '1' and appending '0' turns "000" into "1000", and the whole text
  // counts as changed.
  digits_[length_++] = '0';
  changed_ = length_;
  return true;
}

std::int64_t ValueText::StepsBeforeGrowth() const {
  if (!odometer_) return 0;
  const std::int64_t radix = IsHex(options_.base) ? 16 : 10;
  // The distance to the largest value of this length, "99..9" or "ff..f",
  // saturating where no run can go as far.
  std::int64_t steps = 0;
  // Each digit adds its distance to the top digit, read in the radix: hex "fd" gives 0, then 0 *
  // 16 + 2, so two steps, to "fe" and "ff", keep the length.
  for (std::size_t i = 0; i < length_; ++i) {
    const char digit = digits_[i];
    // OR-ing 0x20 folds an uppercase hex letter to lowercase before its value is read.
    const std::int64_t value = digit <= '9' ? digit - '0' : (digit | 0x20) - 'a' + 10;
    steps = steps * radix + (radix - 1 - value);
    if (steps >= kMaxBlocks) return kMaxBlocks;
  }
  return steps;
}

char ValueText::top_digit() const { return TopDigit(options_.base); }

char ValueText::after_nine() const { return NextDigit('9', options_.base); }

// The length stays as it was, so the text given must be as long as the current one; all of it
// counts as changed.
void ValueText::TakeText(std::string_view text) {
  std::copy(text.begin(), text.end(), digits_.begin());
  changed_ = length_;
}

}  // namespace cmdgen::detail
