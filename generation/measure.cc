#include "generation/measure.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "generation/address.h"
#include "generation/compiled_template.h"
#include "generation/decimal.h"
#include "generation/number.h"
#include "generation/round_by_round_run.h"
#include "generation/value_text.h"

namespace cmdgen::detail {
namespace {

constexpr std::int64_t Power10(int exponent) {
  return static_cast<std::int64_t>(kPowersOfTen[static_cast<std::size_t>(exponent)]);
}

constexpr std::int64_t kTen13 = Power10(13);

std::size_t Digits(std::int64_t value) { return DecimalDigits(static_cast<std::uint64_t>(value)); }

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
  std::size_t longest = 0;  // the longest single text; for dotted quads the longest of all
  bool exact = true;
};

// A start value as the decimal T x 10^-p with the fewest places p, 0 to 12,
// of which it is the nearest double, when |T| <= 2 x 10^13: T and 10^p are
// exact doubles then, so one division rounds T x 10^-p correctly and tells
// whether the value is that decimal's double.
struct ShortDecimal {
  std::int64_t scaled;  // T
  int places;           // p
};

std::optional<ShortDecimal> ReadShortDecimal(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  for (int places = 0; places <= 12; ++places) {
    const auto scale = static_cast<double>(Power10(places));
    const double scaled = std::nearbyint(value * scale);
    if (!(std::fabs(scaled) <= 2.0 * static_cast<double>(kTen13))) return std::nullopt;
    if (scaled / scale == value) return ShortDecimal{static_cast<std::int64_t>(scaled), places};
  }
  return std::nullopt;
}

// The longest text that a value may have with these options.
std::size_t LongestValueText(const PlaceholderOptions& options) {
  const std::size_t text = options.base == NumberBase::kDecimal ? kMaxNumberTextLength : 17;
  return std::max(text, options.width + 1);
}

// One stretch of steps [first, last] whose texts follow a rule.
struct Stretch {
  std::int64_t first;
  std::int64_t last;
};

// floor(a / b) and ceil(a / b) for b > 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - (a % b < 0 ? 1 : 0); }
std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return a / b + (a % b > 0 ? 1 : 0); }

// The text lengths of start + j x step, j = 0 .. steps - 1, for a whole
// start and a whole step in decimal or hexadecimal, with any width, where
// every value is below 10^13 (decimal) or 2^53 (hexadecimal) in magnitude:
// such values are exact doubles written as their plain digits, so a value's
// length depends only on its sign and the number of its digits. The values
// run straight, so the steps whose values have k digits and one sign form
// one stretch, found by two divisions; the cost grows with the number of
// digits, not with the steps. Nothing for any other run.
std::optional<ValueLengths> MeasureWholeProgression(double start, const PlaceholderOptions& options,
                                                    std::int64_t steps) {
  const bool hex = options.base == NumberBase::kHexLower || options.base == NumberBase::kHexUpper;
  if (options.base != NumberBase::kDecimal && !hex) return std::nullopt;
  const double limit = hex ? 9007199254740992.0 : 1e13;
  const double step = options.step;
  if (!(std::fabs(start) < limit) || start != std::floor(start) || !(std::fabs(step) < limit) ||
      step != std::floor(step)) {
    return std::nullopt;
  }
  const double last = start + static_cast<double>(steps - 1) * step;
  if (!(std::fabs(last) < limit)) return std::nullopt;
  const auto s = static_cast<std::int64_t>(start);
  const auto d = static_cast<std::int64_t>(step);
  const std::int64_t radix = hex ? 16 : 10;
  // The text of v: a "-" for a negative v, then its digits filled to the width.
  const auto length = [&](std::int64_t v) {
    std::size_t digits = 1;
    for (std::uint64_t m = static_cast<std::uint64_t>(v < 0 ? -v : v);
         m >= static_cast<std::uint64_t>(radix); m /= static_cast<std::uint64_t>(radix)) {
      ++digits;
    }
    return (v < 0 ? 1 : 0) + std::max(options.width, digits);
  };
  ValueLengths lengths;
  lengths.longest = std::max(length(s), length(static_cast<std::int64_t>(last)));
  if (d == 0) {
    lengths.total = static_cast<std::uint64_t>(steps) * length(s);
    return lengths;
  }
  // How many of the steps take a value within [lo, hi].
  const auto steps_within = [&](std::int64_t lo, std::int64_t hi) -> std::int64_t {
    std::int64_t first = d > 0 ? CeilDiv(lo - s, d) : CeilDiv(s - hi, -d);
    std::int64_t final = d > 0 ? FloorDiv(hi - s, d) : FloorDiv(s - lo, -d);
    first = std::max<std::int64_t>(first, 0);
    final = std::min(final, steps - 1);
    return final >= first ? final - first + 1 : 0;
  };
  // Values of k digits: [radix^(k-1), radix^k - 1], 0 among those of one,
  // and their negatives.
  for (std::int64_t low = 1, digits = 1; low < static_cast<std::int64_t>(limit) * radix;
       low *= radix, ++digits) {
    const std::int64_t lo = digits == 1 ? 0 : low;
    const std::int64_t hi = low * radix - 1;
    const std::uint64_t width = std::max(options.width, static_cast<std::size_t>(digits));
    lengths.total += static_cast<std::uint64_t>(steps_within(lo, hi)) * width;
    lengths.total +=
        static_cast<std::uint64_t>(steps_within(-hi, -std::max<std::int64_t>(lo, 1))) * (width + 1);
  }
  return lengths;
}

// The text lengths of the values of steps j = 0 .. steps - 1, as
// WriteValueText writes them. With the window's options the value is
// base + j, and NumberToText writes it. Where the value is whole and below 10^13 in
// magnitude, the text is its digits. Where the start value is the double
// nearest to a decimal T x 10^-p, every step's value lies so close to
// T x 10^-p + j that its 13-digit text is that decimal itself, provided it
// has at most 13 digits, at least 1 in magnitude, and at least 1/100 of the
// start value in magnitude (the start value's rounding error then stays far
// below half a unit in the 13th digit). Such texts are the integer part's
// digits, the point and p places. The remaining steps are written one by one
// while `budget` lasts, and bounded by the longest text beyond it. Dotted
// quads follow a rule of their own, byte by byte.
ValueLengths MeasureValues(double base, const PlaceholderOptions& options, std::int64_t steps,
                           std::int64_t& budget) {
  ValueLengths lengths;
  // A MAC address has the same length whatever its value (the plan checked
  // that every value is one), and so has an infinity, which a finite step
  // leaves as it is.
  if (std::isinf(base) || (IsAddress(options.base) && options.base != NumberBase::kIp4)) {
    std::array<char, kMaxValueTextLength> text{};
    lengths.longest =
        static_cast<std::size_t>(WriteValueText(base, options, text.data()) - text.data());
    lengths.total = static_cast<std::uint64_t>(steps) * lengths.longest;
    return lengths;
  }
  // Dotted quads are counted byte by byte over the whole run (the plan
  // checked that every value is an address), unless a width fills the
  // shorter ones.
  if (options.base == NumberBase::kIp4 && options.width <= kShortestIp4Text) {
    // One value takes no step, whatever its size.
    const std::int64_t step = steps > 1 ? static_cast<std::int64_t>(options.step) : 0;
    lengths.total = Ip4TextBytes(static_cast<std::uint32_t>(base), step, steps);
    lengths.longest = kLongestIp4Text;
    return lengths;
  }
  if (const auto whole = MeasureWholeProgression(base, options, steps)) return *whole;
  std::vector<Stretch> ruled;
  // The rules below know the window's texts; other options are written out.
  const std::optional<ShortDecimal> decimal =
      options == PlaceholderOptions{} ? ReadShortDecimal(base) : std::nullopt;
  if (decimal && decimal->places == 0) {
    const std::int64_t t = decimal->scaled;
    // Negative values -(10^13 - 1) .. -1, then 0 .. 10^13 - 1.
    const std::int64_t neg_first = std::max<std::int64_t>(0, -(kTen13 - 1) - t);
    const std::int64_t neg_last = std::min<std::int64_t>(-1 - t, steps - 1);
    if (neg_first <= neg_last) {
      ruled.push_back({neg_first, neg_last});
      lengths.total += static_cast<std::uint64_t>(neg_last - neg_first + 1) +
                       DigitsBetween(-(t + neg_last), -(t + neg_first));
      lengths.longest = std::max<std::size_t>(lengths.longest, 1 + Digits(-(t + neg_first)));
    }
    const std::int64_t pos_first = std::max<std::int64_t>(0, -t);
    const std::int64_t pos_last = std::min<std::int64_t>(kTen13 - 1 - t, steps - 1);
    if (pos_first <= pos_last) {
      ruled.push_back({pos_first, pos_last});
      lengths.total += DigitsBetween(t + pos_first, t + pos_last);
      lengths.longest = std::max<std::size_t>(lengths.longest, Digits(t + pos_last));
    }
  } else if (decimal) {
    const auto places = static_cast<std::size_t>(decimal->places);
    const std::int64_t scale = Power10(decimal->places);
    const std::int64_t magnitude = decimal->scaled < 0 ? -decimal->scaled : decimal->scaled;
    const std::int64_t whole = magnitude / scale;
    // The smallest integer part that keeps the value above 1 and above 1/100
    // of the start value.
    const std::int64_t least = std::max<std::int64_t>(1, (whole + 100) / 100);
    // Below this the value has at most 13 digits.
    const std::int64_t bound = Power10(13 - decimal->places);
    std::int64_t shift = whole;  // the integer part of the value at step j is shift + j
    if (decimal->scaled < 0) {
      // Negative values: the integer part at step j is whole - j.
      const std::int64_t neg_last = std::min<std::int64_t>(whole - least, steps - 1);
      if (neg_last >= 0) {
        ruled.push_back({0, neg_last});
        lengths.total += static_cast<std::uint64_t>(neg_last + 1) * (places + 2) +
                         DigitsBetween(whole - neg_last, whole);
        lengths.longest = std::max<std::size_t>(lengths.longest, places + 2 + Digits(whole));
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
          std::max<std::size_t>(lengths.longest, places + 1 + Digits(shift + pos_last));
    }
  }
  // The steps between the ruled stretches.
  std::int64_t next = 0;
  auto rest = [&](std::int64_t first, std::int64_t last) {
    if (first > last) return;
    const std::int64_t count = last - first + 1;
    if (count <= budget) {
      budget -= count;
      std::array<char, kMaxValueTextLength> text{};
      for (std::int64_t j = first; j <= last; ++j) {
        const auto length = static_cast<std::size_t>(
            WriteValueText(ValueAt(base, options, j), options, text.data()) - text.data());
        lengths.total += length;
        lengths.longest = std::max(lengths.longest, length);
      }
    } else {
      const std::size_t longest = LongestValueText(options);
      lengths.total += static_cast<std::uint64_t>(count) * longest;
      lengths.longest = longest;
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

// The text lengths of a run's values where they repeat (every) or start
// again (cycle): the values by index i = 0 .. m - 1, m = ceil(steps / every),
// each taken `every` times, the last perhaps fewer, and with a cycle the
// indices folded onto 0 .. cycle - 1, so that the values of one cycle are
// measured once and counted for every pass.
ValueLengths MeasureRunValues(double base, const PlaceholderOptions& options, std::int64_t steps,
                              std::int64_t& budget) {
  if (options.every == 1 && !options.cycle) return MeasureValues(base, options, steps, budget);
  PlaceholderOptions by_index = options;
  by_index.every = 1;
  by_index.cycle.reset();
  const std::int64_t every = options.every;
  const std::int64_t indices = (steps + every - 1) / every;
  const std::int64_t cycle = options.cycle ? std::min(*options.cycle, indices) : indices;
  const std::int64_t passes = indices / cycle;
  const std::int64_t rest = indices % cycle;
  const ValueLengths full = MeasureValues(base, by_index, cycle, budget);
  const ValueLengths part = rest > 0 ? MeasureValues(base, by_index, rest, budget) : ValueLengths{};
  std::array<char, kMaxValueTextLength> text{};
  const auto last_length = static_cast<std::uint64_t>(
      WriteValueText(ValueAt(base, by_index, (indices - 1) % cycle), by_index, text.data()) -
      text.data());
  ValueLengths lengths;
  lengths.total = static_cast<std::uint64_t>(every) *
                      (static_cast<std::uint64_t>(passes) * full.total + part.total) -
                  static_cast<std::uint64_t>(indices * every - steps) * last_length;
  lengths.longest = std::max(full.longest, part.longest);
  lengths.exact = full.exact && part.exact;
  return lengths;
}

// Calls `per_index(i, blocks)` for each index i of a placeholder's values
// that the run's blocks take, with how many blocks take it: the indices
// 0 .. m - 1, m = ceil(steps / every), each `every` blocks in a row (the
// last perhaps fewer), folded onto 0 .. cycle - 1 with a cycle. steps > 0.
template <typename PerIndex>
void ForEachIndexTaken(const PlaceholderOptions& options, std::int64_t steps,
                       PerIndex&& per_index) {
  const std::int64_t every = options.every;
  const std::int64_t indices = (steps + every - 1) / every;
  const std::int64_t cycle = options.cycle ? std::min(*options.cycle, indices) : indices;
  const std::int64_t passes = indices / cycle;
  const std::int64_t rest = indices % cycle;
  const std::int64_t last = (indices - 1) % cycle;
  for (std::int64_t i = 0; i < cycle; ++i) {
    std::int64_t blocks = (passes + (i < rest ? 1 : 0)) * every;
    if (i == last) blocks -= indices * every - steps;
    per_index(i, static_cast<std::uint64_t>(blocks));
  }
}

// The bytes of a listed member's values over the run.
std::uint64_t ListValueBytes(const RunLists& lists, std::size_t member,
                             const PlaceholderOptions& options, std::int64_t steps) {
  std::uint64_t total = 0;
  ForEachIndexTaken(options, steps, [&](std::int64_t i, std::uint64_t blocks) {
    total += blocks * lists.Value(member, i).size();
  });
  return total;
}

std::uint64_t SaturatingMultiply(std::uint64_t a, std::uint64_t b) {
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  return a != 0 && b > kMax / a ? kMax : a * b;
}

// How many values may be written one by one where no rule gives their
// lengths, over all start members together.
constexpr std::int64_t kMeasureBudget = 4096;

// A run of the ordered procedure is measured by making it when it is this
// small (steps times template bytes).
constexpr std::uint64_t kOrderedMeasureBudget = std::uint64_t{1} << 20;

// The blocks in which a value could complete a placeholder, as offsets in
// increasing order; nothing when there are more than `budget`. A completed
// placeholder "{k}" holds digits alone between its braces, a value among
// them, and k has no more digits than the member count, D. A value whose text
// is not all digits, or is longer than D, therefore completes none: a
// negative value, a decimal one of 10^D or more, a hexadecimal one of 16^D or
// more, and any value filled wider than D. A member's values grow or fall
// steadily with their index, so those that may complete have the indices of
// one stretch; the blocks that take them are `every` in a row for each index,
// again in each pass of a cycle.
std::optional<std::vector<std::int64_t>> BlocksThatMayComplete(
    const CompiledTemplate& compiled, std::span<const double> starts,
    std::span<const PlaceholderOptions> options, std::int64_t steps, std::int64_t budget) {
  const std::size_t digits = DecimalDigits(starts.size());
  std::vector<std::int64_t> offsets;
  for (std::size_t k : compiled.members_used) {
    const PlaceholderOptions member = OptionsOf(options, k);
    const double start = starts[k];
    // An address is never digits alone.
    if (member.width > digits || !std::isfinite(start) || IsAddress(member.base)) continue;
    const double limit =
        std::pow(member.base == NumberBase::kDecimal ? 10.0 : 16.0, static_cast<double>(digits));
    // The indices that the run's blocks take: 0 up to the last, or the
    // whole cycle once the run passes its end.
    std::int64_t indices = (steps + member.every - 1) / member.every;
    if (member.cycle) indices = std::min(indices, *member.cycle);
    std::int64_t first = 0;
    std::int64_t last = indices - 1;
    if (member.step != 0) {
      // The indices where the value crosses 0 and the limit, widened by two
      // against rounding; each index of the stretch is tried below.
      const double at_zero = -start / member.step;
      const double at_limit = (limit - start) / member.step;
      const double low = std::floor(std::min(at_zero, at_limit)) - 2;
      const double high = std::ceil(std::max(at_zero, at_limit)) + 2;
      if (high < 0 || low > static_cast<double>(last)) continue;
      first = std::max<std::int64_t>(first, static_cast<std::int64_t>(std::max(low, 0.0)));
      last = std::min(last, static_cast<std::int64_t>(std::min(high, static_cast<double>(last))));
    }
    if (last - first + 1 > budget) return std::nullopt;
    budget -= last - first + 1;
    // A pass of the cycle, in blocks; a run without a cycle makes one pass.
    const std::int64_t pass = member.cycle ? *member.cycle * member.every : steps;
    for (std::int64_t i = first; i <= last; ++i) {
      const double value = start + static_cast<double>(i) * member.step;
      if (!(value >= 0 && value < limit)) continue;
      for (std::int64_t from = i * member.every; from < steps; from += pass) {
        const std::int64_t to = std::min(from + member.every, steps);
        if (to - from > budget) return std::nullopt;
        budget -= to - from;
        for (std::int64_t j = from; j < to; ++j) offsets.push_back(j);
      }
    }
  }
  std::sort(offsets.begin(), offsets.end());
  offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
  return offsets;
}

// The bytes of block `offset` as the compiled template writes it.
std::uint64_t CompiledBlockBytes(const CompiledTemplate& compiled, std::span<const double> starts,
                                 std::span<const PlaceholderOptions> options, std::int64_t offset) {
  std::uint64_t bytes = compiled.literal_bytes;
  std::array<char, kMaxValueTextLength> text{};
  for (const auto& slot : compiled.slots) {
    const PlaceholderOptions member = OptionsOf(options, slot.member);
    bytes += static_cast<std::uint64_t>(
        WriteValueText(ValueAt(starts[slot.member], member, offset), member, text.data()) -
        text.data());
  }
  return bytes;
}

}  // namespace

BlockBytes MeasureCompiledBlocks(const CompiledTemplate& compiled, std::span<const double> starts,
                                 const RunLists& lists, std::span<const PlaceholderOptions> options,
                                 std::int64_t steps) {
  const auto blocks = static_cast<std::uint64_t>(steps);
  std::vector<std::uint64_t> uses(starts.size(), 0);
  for (const auto& slot : compiled.slots) ++uses[slot.member];
  BlockBytes measure{blocks * compiled.literal_bytes, true};
  std::int64_t budget = kMeasureBudget;
  for (std::size_t k : compiled.members_used) {
    if (lists.Listed(k)) {
      measure.bytes += uses[k] * ListValueBytes(lists, k, OptionsOf(options, k), steps);
      continue;
    }
    const ValueLengths lengths = MeasureRunValues(starts[k], OptionsOf(options, k), steps, budget);
    measure.bytes += uses[k] * lengths.total;
    measure.exact = measure.exact && lengths.exact;
  }
  return measure;
}

void AddListJoins(std::string_view template_text, const CompiledTemplate& compiled,
                  const RunLists& lists, std::span<const PlaceholderOptions> options,
                  std::int64_t steps, bool lf_line_end, BlockBytes& measure) {
  const auto& slots = compiled.slots;
  // Each stretch of slots with no fixed text between them, after a CR and
  // before an LF (or the line end), makes one CR LF where its values are
  // all empty. Numbers are never empty.
  for (std::size_t first = 0; first < slots.size();) {
    std::size_t end = first + 1;
    while (end < slots.size() && slots[end].literal_end == slots[end - 1].resume) ++end;
    const std::size_t before = first == 0 ? 0 : slots[first - 1].resume;
    const bool cr_before =
        slots[first].literal_end > before && template_text[slots[first].literal_end - 1] == '\r';
    const std::size_t after = slots[end - 1].resume;
    const bool lf_after = after < template_text.size() ? template_text[after] == '\n' : lf_line_end;
    std::vector<std::size_t> members;
    for (std::size_t s = first; s < end; ++s) members.push_back(slots[s].member);
    first = end;
    if (!cr_before || !lf_after) continue;
    std::sort(members.begin(), members.end());
    members.erase(std::unique(members.begin(), members.end()), members.end());
    if (!std::all_of(members.begin(), members.end(),
                     [&](std::size_t k) { return lists.Listed(k); })) {
      continue;
    }
    if (members.size() > 1) {
      // Several lists each with their own lines: left to a run that counts.
      measure.exact = false;
      continue;
    }
    const std::size_t k = members.front();
    ForEachIndexTaken(OptionsOf(options, k), steps, [&](std::int64_t i, std::uint64_t blocks) {
      if (lists.Value(k, i).empty()) measure.joins += blocks;
    });
  }
}

BlockBytes MeasureRoundByRoundBlocks(std::string_view template_text, const TextArray& members,
                                     const RunLists& lists,
                                     std::span<const PlaceholderOptions> options,
                                     std::int64_t steps, Encoding encoding, bool lf_line_end) {
  const auto blocks = static_cast<std::uint64_t>(steps);
  BlockBytes measure;
  if (blocks * template_text.size() <= kOrderedMeasureBudget) {
    // The line breaks of a block, and its line end unless that joins a CR.
    const auto breaks = [lf_line_end](std::string_view block) {
      return CountLineBreaks(block) + 1 - (lf_line_end && block.ends_with('\r') ? 1 : 0);
    };
    const std::uint64_t template_breaks = breaks(template_text);
    RoundByRoundRun(template_text, members, lists, options, steps, encoding)
        .GenerateBlocks([&](std::string_view block) {
          measure.bytes += block.size();
          // Values hold no CR or LF, so a block has at most the template's.
          measure.joins += template_breaks - breaks(block);
        });
    return measure;
  }
  if (!lists.empty()) {
    // A value may hold placeholders of later rounds, so each round may
    // replace every three bytes of the block by its longest value.
    std::uint64_t longest_block = template_text.size();
    for (std::size_t k = 0; k < members.size(); ++k) {
      const PlaceholderOptions member = OptionsOf(options, k);
      std::size_t longest = 0;
      if (lists.Listed(k)) {
        ForEachIndexTaken(member, steps, [&](std::int64_t i, std::uint64_t) {
          longest = std::max(longest, lists.Value(k, i).size());
        });
      } else {
        std::int64_t budget = 0;
        longest = MeasureRunValues(StartValue(members[k], member, encoding), member, steps, budget)
                      .longest;
      }
      const std::size_t placeholder = 2 + DecimalDigits(k + 1);
      if (longest > placeholder) {
        const std::uint64_t growth =
            SaturatingMultiply(longest_block / placeholder, longest - placeholder);
        constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
        longest_block = growth > kMax - longest_block ? kMax : longest_block + growth;
      }
    }
    return {SaturatingMultiply(blocks, longest_block), false, 0};
  }
  // The blocks as the template writes them, measured as any other run's,
  // with the few blocks in which a value may complete a placeholder made in
  // rounds and counted in their place.
  const CompiledTemplate compiled =
      CompileTemplateAsWritten(template_text, members.size(), encoding);
  std::vector<double> starts(members.size());
  for (std::size_t k : compiled.members_used)
    starts[k] = StartValue(members[k], OptionsOf(options, k), encoding);
  const BlockBytes as_written = MeasureCompiledBlocks(compiled, starts, lists, options, steps);
  const auto made_at_most = static_cast<std::int64_t>(
      kOrderedMeasureBudget / std::max<std::size_t>(template_text.size(), 1));
  if (as_written.exact) {
    if (const auto offsets =
            BlocksThatMayComplete(compiled, starts, options, steps, made_at_most)) {
      std::uint64_t written = 0;
      for (const std::int64_t offset : *offsets) {
        written += CompiledBlockBytes(compiled, starts, options, offset);
      }
      const std::uint64_t made =
          RoundByRoundRun(template_text, members, lists, options, steps, encoding)
              .BytesOfBlocks(*offsets);
      return {as_written.bytes - written + made, true};
    }
  }
  // Each replacement takes away one "{" of the template, since values hold
  // none, and grows the block by at most the longest value less the three
  // bytes of the shortest placeholder.
  std::size_t longest = 0;
  for (std::size_t k = 0; k < members.size(); ++k) {
    std::int64_t budget = 0;
    longest =
        std::max(longest, MeasureRunValues(StartValue(members[k], OptionsOf(options, k), encoding),
                                           OptionsOf(options, k), steps, budget)
                              .longest);
  }
  const auto braces =
      static_cast<std::uint64_t>(std::count(template_text.begin(), template_text.end(), '{'));
  const std::uint64_t growth = longest > 3 ? longest - 3 : 0;
  measure.bytes = blocks * (template_text.size() + braces * growth);
  measure.exact = false;
  return measure;
}

}  // namespace cmdgen::detail
