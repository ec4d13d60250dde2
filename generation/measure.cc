// MeasureRun of generate.h.
#include "generation/generate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "generation/compiled_template.h"
#include "generation/number.h"

namespace cmdgen {
namespace {

// 10^0 .. 10^13.
constexpr std::array<std::int64_t, 14> kPowersOfTenSigned = [] {
  std::array<std::int64_t, 14> powers{};
  std::int64_t power = 1;
  for (auto& entry : powers) {
    entry = power;
    power *= 10;
  }
  return powers;
}();

constexpr std::int64_t kTen13Signed = kPowersOfTenSigned[13];

std::uint64_t DecimalDigits(std::int64_t value) {
  std::uint64_t digits = 1;
  for (std::int64_t power = 10; value >= power && digits < 19; power *= 10) ++digits;
  return digits;
}

// The decimal digits of all integers from 1 to n together (0 for n < 1),
// counted decade by decade.
std::uint64_t DigitsUpTo(std::int64_t n) {
  std::uint64_t total = 0;
  std::uint64_t digits = 1;
  for (std::int64_t low = 1; n >= low; low *= 10, ++digits) {
    const std::int64_t high = std::min(n, low * 10 - 1);
    total += static_cast<std::uint64_t>(high - low + 1) * digits;
  }
  return total;
}

// The decimal digits of all integers from lo to hi together, 0 <= lo <= hi;
// 0 has one digit.
std::uint64_t DigitsBetween(std::int64_t lo, std::int64_t hi) {
  return DigitsUpTo(hi) - DigitsUpTo(lo - 1) + (lo == 0 ? 1 : 0);
}

// The text lengths of one start member's values over a run.
struct ValueLengths {
  std::uint64_t total = 0;  // all steps together
  std::size_t longest = 0;  // the longest single text
  bool exact = true;
};

// A start value written as a decimal T x 10^-p (p >= 0), taken from its own
// text, when the value is the double nearest to that text.
struct ShortDecimal {
  std::int64_t scaled;  // T
  int places;           // p
};

std::optional<ShortDecimal> ReadShortDecimal(double value) {
  const Text text = NumberToText(value);
  if (TextToNumber(text) != value) return std::nullopt;
  std::int64_t scaled = 0;
  int places = 0;
  int exponent = 0;
  bool negative = false;
  bool after_point = false;
  std::size_t at = 0;
  if (at < text.size() && text[at] == '-') {
    negative = true;
    ++at;
  }
  for (; at < text.size() && text[at] != 'e'; ++at) {
    if (text[at] == '.') {
      after_point = true;
      continue;
    }
    scaled = scaled * 10 + (text[at] - '0');
    if (after_point) ++places;
  }
  if (at < text.size()) {
    const bool exponent_negative = text[at + 1] == '-';
    for (at += 2; at < text.size(); ++at) exponent = exponent * 10 + (text[at] - '0');
    if (exponent_negative) exponent = -exponent;
  }
  places -= exponent;
  // Whole values up to 2 x 10^13 stay whole and exact over every run; beyond
  // that, or with more places than 13 digits can show, no rule below applies.
  for (; places < 0; ++places) {
    if (scaled > 2 * kTen13Signed) return std::nullopt;
    scaled *= 10;
  }
  if (places > 12 || scaled > 2 * kTen13Signed) return std::nullopt;
  return ShortDecimal{negative ? -scaled : scaled, places};
}

// One stretch of steps [first, last] whose texts follow a rule.
struct Stretch {
  std::int64_t first;
  std::int64_t last;
};

// The text lengths of base + j for the steps j = 0 .. steps - 1, as
// NumberToText writes them. Where the value is whole and below 10^13 in
// magnitude, the text is its digits. Where the start value is the double
// nearest to a decimal T x 10^-p, every step's value lies so close to
// T x 10^-p + j that its 13-digit text is that decimal itself, provided it
// has at most 13 digits, at least 1 in magnitude, and at least 1/100 of the
// start value in magnitude (the start value's rounding error then stays far
// below half a unit in the 13th digit). Such texts are the integer part's
// digits, the point and p places. The remaining steps are written one by one
// while `budget` lasts, and bounded by the longest text beyond it.
ValueLengths MeasureValues(double base, std::int64_t steps, std::int64_t& budget) {
  ValueLengths lengths;
  if (std::isinf(base)) {
    lengths.longest = NumberToText(base).size();
    lengths.total = static_cast<std::uint64_t>(steps) * lengths.longest;
    return lengths;
  }
  std::vector<Stretch> ruled;
  const std::optional<ShortDecimal> decimal = ReadShortDecimal(base);
  if (decimal && decimal->places == 0) {
    const std::int64_t t = decimal->scaled;
    // Negative values -(10^13 - 1) .. -1, then 0 .. 10^13 - 1.
    const std::int64_t neg_first = std::max<std::int64_t>(0, -(kTen13Signed - 1) - t);
    const std::int64_t neg_last = std::min<std::int64_t>(-1 - t, steps - 1);
    if (neg_first <= neg_last) {
      ruled.push_back({neg_first, neg_last});
      lengths.total += static_cast<std::uint64_t>(neg_last - neg_first + 1) +
                       DigitsBetween(-(t + neg_last), -(t + neg_first));
      lengths.longest = std::max<std::size_t>(lengths.longest, 1 + DecimalDigits(-(t + neg_first)));
    }
    const std::int64_t pos_first = std::max<std::int64_t>(0, -t);
    const std::int64_t pos_last = std::min<std::int64_t>(kTen13Signed - 1 - t, steps - 1);
    if (pos_first <= pos_last) {
      ruled.push_back({pos_first, pos_last});
      lengths.total += DigitsBetween(t + pos_first, t + pos_last);
      lengths.longest = std::max<std::size_t>(lengths.longest, DecimalDigits(t + pos_last));
    }
  } else if (decimal) {
    const auto places = static_cast<std::uint64_t>(decimal->places);
    const std::int64_t scale = kPowersOfTenSigned[static_cast<std::size_t>(decimal->places)];
    const std::int64_t magnitude = decimal->scaled < 0 ? -decimal->scaled : decimal->scaled;
    const std::int64_t whole = magnitude / scale;
    // The smallest integer part that keeps the value above 1 and above 1/100
    // of the start value.
    const std::int64_t least = std::max<std::int64_t>(1, (whole + 100) / 100);
    // Below this the value has at most 13 digits.
    const std::int64_t bound = kPowersOfTenSigned[static_cast<std::size_t>(13 - decimal->places)];
    std::int64_t shift = whole;  // the integer part of the value at step j is shift + j
    if (decimal->scaled < 0) {
      // Negative values: the integer part at step j is whole - j.
      const std::int64_t neg_last = std::min<std::int64_t>(whole - least, steps - 1);
      if (neg_last >= 0) {
        ruled.push_back({0, neg_last});
        lengths.total += static_cast<std::uint64_t>(neg_last + 1) * (places + 2) +
                         DigitsBetween(whole - neg_last, whole);
        lengths.longest = std::max<std::size_t>(lengths.longest, places + 2 + DecimalDigits(whole));
      }
      // Past zero the value is j - whole - 1 plus the complement of the places.
      shift = -whole - 1;
    }
    const std::int64_t pos_first = std::max<std::int64_t>(0, least - shift);
    const std::int64_t pos_last = std::min<std::int64_t>(bound - 1 - shift, steps - 1);
    if (pos_first <= pos_last) {
      ruled.push_back({pos_first, pos_last});
      lengths.total += static_cast<std::uint64_t>(pos_last - pos_first + 1) * (places + 1) +
                       DigitsBetween(shift + pos_first, shift + pos_last);
      lengths.longest =
          std::max<std::size_t>(lengths.longest, places + 1 + DecimalDigits(shift + pos_last));
    }
  }
  // The steps between the ruled stretches.
  std::int64_t next = 0;
  auto rest = [&](std::int64_t first, std::int64_t last) {
    if (first > last) return;
    const std::int64_t count = last - first + 1;
    if (count <= budget) {
      budget -= count;
      for (std::int64_t j = first; j <= last; ++j) {
        const std::size_t length = NumberToText(base + static_cast<double>(j)).size();
        lengths.total += length;
        lengths.longest = std::max(lengths.longest, length);
      }
    } else {
      lengths.total += static_cast<std::uint64_t>(count) * kMaxNumberTextLength;
      lengths.longest = kMaxNumberTextLength;
      lengths.exact = false;
    }
  };
  for (const Stretch& stretch : ruled) {
    rest(next, stretch.first - 1);
    next = stretch.last + 1;
  }
  rest(next, steps - 1);
  return lengths;
}

// How many values MeasureRun may write one by one where no rule gives their
// lengths, over all start members together.
constexpr std::int64_t kMeasureBudget = 4096;

// A run of the ordered procedure is measured by making it when it is this
// small (steps times template bytes).
constexpr std::uint64_t kOrderedMeasureBudget = std::uint64_t{1} << 20;

}  // namespace

RunMeasure MeasureRun(std::string_view template_text, std::string_view start_list,
                      std::string_view end_number, Encoding encoding) {
  const TextArray members = SplitText(start_list, ",", encoding);
  const std::int64_t steps = detail::StepCount(members, end_number, encoding);
  if (steps == 0) return {0, 0, 0, true};
  // Numbers hold no CR or LF, and each placeholder becomes a non-empty
  // number, so every block has the template's line breaks.
  RunMeasure measure{steps, 0, static_cast<std::uint64_t>(steps) * CountLineBreaks(template_text),
                     true};
  const auto blocks = static_cast<std::uint64_t>(steps);
  std::int64_t budget = kMeasureBudget;
  const std::optional<detail::CompiledTemplate> compiled =
      detail::CompileTemplate(template_text, members.size(), encoding);
  if (compiled) {
    std::vector<std::uint64_t> uses(members.size(), 0);
    std::uint64_t literal = template_text.size();
    for (const auto& slot : compiled->slots) {
      ++uses[slot.member];
      literal -= slot.resume - slot.literal_end;
    }
    measure.bytes = blocks * literal;
    for (std::size_t k : compiled->members_used) {
      const ValueLengths lengths = MeasureValues(TextToNumber(members[k], encoding), steps, budget);
      measure.bytes += uses[k] * lengths.total;
      measure.exact = measure.exact && lengths.exact;
    }
    return measure;
  }
  if (blocks * template_text.size() <= kOrderedMeasureBudget) {
    detail::GenerateOrderedBlocks(
        template_text, members, steps,
        [&measure](std::string_view block) { measure.bytes += block.size(); }, encoding);
    return measure;
  }
  // Each replacement takes away one "{" of the template, since numbers hold
  // none, and grows the block by at most the longest value less the three
  // bytes of the shortest placeholder.
  std::size_t longest = 0;
  for (const Text& member : members) {
    budget = 0;
    longest =
        std::max(longest, MeasureValues(TextToNumber(member, encoding), steps, budget).longest);
    if (longest == kMaxNumberTextLength) break;
  }
  const auto braces =
      static_cast<std::uint64_t>(std::count(template_text.begin(), template_text.end(), '{'));
  const std::uint64_t growth = longest > 3 ? longest - 3 : 0;
  measure.bytes = blocks * (template_text.size() + braces * growth);
  measure.exact = false;
  return measure;
}

}  // namespace cmdgen
