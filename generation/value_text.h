// The texts of one placeholder's values over a run: written afresh, or
// counted up in place as an odometer where the options allow it.
#ifndef CMDGEN_GENERATION_VALUE_TEXT_H_
#define CMDGEN_GENERATION_VALUE_TEXT_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string_view>

#include "generation/address.h"
#include "generation/number.h"
#include "generation/run_lists.h"
#include "generation/run_plan.h"

namespace cmdgen::detail {

// The longest text of one value: a number text, or a hexadecimal one ("-" and
// 16 digits), or a sign and the widest width.
inline constexpr std::size_t kMaxValueTextLength = kMaxWidth + 1;
static_assert(kMaxValueTextLength >= kMaxNumberTextLength && kMaxValueTextLength >= 17);

// The options of start member `member` (from 0); a member without an entry
// takes the defaults.
inline PlaceholderOptions OptionsOf(std::span<const PlaceholderOptions> options,
                                    std::size_t member) {
  return member < options.size() ? options[member] : PlaceholderOptions{};
}

// A start member's number. For an address placeholder an address of its
// kind, spaces around it allowed, reads as the address's number, and any
// other text must be one number and nothing else: "256.0.0.1" reads as no
// number (NaN), not as 256. Any other placeholder's member reads as
// TextToNumber reads it.
inline double StartValue(std::string_view member, const PlaceholderOptions& options,
                         Encoding encoding) {
  if (!IsAddress(options.base)) return TextToNumber(member, encoding);
  while (member.starts_with(' ')) member.remove_prefix(1);
  while (member.ends_with(' ')) member.remove_suffix(1);
  if (const std::optional<double> address = ReadAddress(member, options.base)) return *address;
  if (member.empty() || NumberTextLength(member, encoding) != member.size()) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  return TextToNumber(member, encoding);
}

// Which of its values a placeholder takes in block `offset`: the offset
// itself by default, else floor(offset / every), modulo the cycle.
inline std::int64_t ValueIndex(const PlaceholderOptions& options, std::int64_t offset) {
  const std::int64_t index = options.every == 1 ? offset : offset / options.every;
  return options.cycle ? index % *options.cycle : index;
}

// The value of block `offset`: start + i * step, as doubles, with i the
// value's index.
inline double ValueAt(double start, const PlaceholderOptions& options, std::int64_t offset) {
  return start + static_cast<double>(ValueIndex(options, offset)) * options.step;
}

// Writes the value as the options ask at `out`, which has room for
// kMaxValueTextLength bytes; returns the end of the text. A hexadecimal value
// is whole and below 2^64 in magnitude (the plan checked it).
char* WriteValueText(double value, const PlaceholderOptions& options, char* out);

// One placeholder's value text, step after step: a number's text, or a
// value of a list.
class ValueText {
 public:
  ValueText(double start, const PlaceholderOptions& options, std::int64_t steps);
  // The values of `member`, which a list fills; the lists must outlive this.
  ValueText(const RunLists& lists, std::size_t member, const PlaceholderOptions& options);

  // Moves to the step with this offset, the next one after the last call (0
  // first). Returns whether the text's length changed.
  bool Advance(std::int64_t offset);

  // How many bytes at the end of the text the last Advance changed.
  std::size_t changed() const { return changed_; }

  std::string_view text() const {
    return listed_ ? list_value_ : std::string_view(digits_.data(), length_);
  }

  // How many further steps keep the text's length, so that a caller can make
  // them by counting up its own copy of the text in place (CountUp); 0 when
  // this value is not counted up in place.
  std::int64_t StepsBeforeGrowth() const;

  // The digit after which a position carries, and the digit that follows
  // "9": ":" in decimal, where "9" carries, "a" or "A" in hexadecimal.
  char top_digit() const;
  char after_nine() const;

  // Takes over the text of the step that the caller reached by counting up
  // its copy, of the same length.
  void TakeText(std::string_view text);

 private:
  double start_;
  PlaceholderOptions options_;
  bool odometer_;
  std::array<char, kMaxValueTextLength> digits_{};
  std::size_t length_ = 0;
  std::size_t changed_ = 0;
  bool listed_ = false;
  RunLists::Column column_{};
  std::string_view list_value_;
};

}  // namespace cmdgen::detail

#endif  // CMDGEN_GENERATION_VALUE_TEXT_H_
