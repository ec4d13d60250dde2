#include "generation/generate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "generation/number.h"

namespace cmdgen {
namespace {

// The step offset is a 32-bit signed integer, so a run makes at most this
// many steps: offsets 0 to 2147483647.
constexpr std::int64_t kMaxSteps = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;

std::int64_t StepCount(const TextArray& members, std::string_view end_number, Encoding encoding) {
  const std::int32_t last = LowBits32(TruncateToInteger(TextToNumber(end_number, encoding)));
  if (members.empty()) return 0;
  const std::int32_t first = LowBits32(TruncateToInteger(TextToNumber(members.front(), encoding)));
  if (first > last) return 0;
  return std::min<std::int64_t>(std::int64_t{last} - first + 1, kMaxSteps);
}

// The template compiled once per call: fixed text between the placeholders,
// and for each placeholder the index of its start member.
struct CompiledTemplate {
  struct Slot {
    std::size_t literal_end;  // end of the fixed text before the slot
    std::size_t resume;       // where the fixed text after the slot begins
    std::size_t member;       // 0-based start member
  };
  std::vector<Slot> slots;
  std::vector<std::size_t> members_used;
};

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// Finds every placeholder the literal procedure would replace. Returns nothing
// when a number inserted for one placeholder could complete another one (a
// "{" reachable to its left over digits and other placeholders, as in
// "{{1}}"); only then does the order of replacements matter.
std::optional<CompiledTemplate> CompileTemplate(std::string_view text, std::size_t member_count,
                                                Encoding encoding) {
  CompiledTemplate compiled;
  std::vector<bool> used(member_count, false);
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == '{' && at + 2 < text.size() && text[at + 1] >= '1' && text[at + 1] <= '9') {
      std::size_t close = at + 1;
      std::size_t k = 0;
      // Numbers beyond the member count never match, so stop counting there.
      while (close < text.size() && IsAsciiDigit(text[close]) && k <= member_count) {
        k = k * 10 + static_cast<std::size_t>(text[close] - '0');
        ++close;
      }
      if (close < text.size() && text[close] == '}' && k >= 1 && k <= member_count) {
        // Walk left over digits and earlier placeholders; a "{" there means an
        // inserted number might complete a new placeholder.
        std::size_t left = at;
        std::size_t earlier = compiled.slots.size();
        for (;;) {
          if (earlier > 0 && compiled.slots[earlier - 1].resume == left) {
            left = compiled.slots[--earlier].literal_end;
          } else if (left > 0 && IsAsciiDigit(text[left - 1])) {
            --left;
          } else {
            break;
          }
        }
        if (left > 0 && text[left - 1] == '{') return std::nullopt;
        compiled.slots.push_back({at, close + 1, k - 1});
        used[k - 1] = true;
        at = close + 1;
        continue;
      }
    }
    at += detail::CharacterLength(text, at, encoding);
  }
  for (std::size_t k = 0; k < member_count; ++k) {
    if (used[k]) compiled.members_used.push_back(k);
  }
  return compiled;
}

// The text of one start member's value, step after step. Whole non-negative
// values that stay below 10^13 are written by NumberToText exactly as their
// decimal digits, so they count up as an odometer; every other value is
// written afresh at each step.
class ValueText {
 public:
  ValueText(double base, std::int64_t steps)
      : base_(base),
        odometer_(base >= 0 && base == std::floor(base) &&
                  base + static_cast<double>(steps - 1) < 1e13) {}

  // Moves to the value of the step with this offset, the next one after the
  // last call (0 first). Returns whether the text's length changed.
  bool Advance(std::int64_t offset) {
    const std::size_t before = length_;
    if (!odometer_ || offset == 0) {
      const Text text = NumberToText(base_ + static_cast<double>(offset));
      std::copy(text.begin(), text.end(), digits_.begin());
      length_ = text.size();
      changed_ = length_;
      return length_ != before;
    }
    std::size_t at = length_;
    while (at > 0 && digits_[at - 1] == '9') digits_[--at] = '0';
    if (at > 0) {
      ++digits_[at - 1];
      changed_ = length_ - at + 1;
      return false;
    }
    // 999 became 000: the carry makes the number one digit longer.
    digits_[0] = '1';
    digits_[length_++] = '0';
    changed_ = length_;
    return true;
  }

  // How many bytes at the end of the text the last Advance changed.
  std::size_t changed() const { return changed_; }

  std::string_view text() const { return {digits_.data(), length_}; }

 private:
  double base_;
  bool odometer_;
  std::array<char, kMaxNumberTextLength> digits_{};
  std::size_t length_ = 0;
  std::size_t changed_ = 0;
};

// One run of the prepared procedure: the value texts of the step and the
// layout of its block.
class PreparedRun {
 public:
  PreparedRun(std::string_view template_text, const CompiledTemplate& compiled,
              const TextArray& members, std::int64_t steps, Encoding encoding)
      : template_(template_text),
        slots_(compiled.slots),
        value_of_slot_(compiled.slots.size()),
        slot_offsets_(compiled.slots.size()) {
    std::vector<std::size_t> value_of_member(members.size());
    for (std::size_t k : compiled.members_used) {
      value_of_member[k] = values_.size();
      values_.emplace_back(TextToNumber(members[k], encoding), steps);
    }
    for (std::size_t i = 0; i < slots_.size(); ++i) {
      value_of_slot_[i] = value_of_member[slots_[i].member];
    }
  }

  // Moves to the step with this offset, the next one after the last call (0
  // first). Returns whether the block's layout changed, so that it must be
  // written whole; otherwise patching the last block gives the new one.
  bool Advance(std::int64_t offset) {
    bool relayout = offset == 0;
    for (auto& value : values_) relayout |= value.Advance(offset);
    if (relayout) {
      size_ = template_.size();
      for (std::size_t i = 0; i < slots_.size(); ++i) {
        size_ += values_[value_of_slot_[i]].text().size();
        size_ -= slots_[i].resume - slots_[i].literal_end;
      }
    }
    return relayout;
  }

  std::size_t size() const { return size_; }

  // Writes the whole block of this step, size() bytes, and notes where each
  // value lies.
  void Write(char* begin) {
    char* out = begin;
    std::size_t from = 0;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
      const auto& slot = slots_[i];
      out = std::copy(template_.data() + from, template_.data() + slot.literal_end, out);
      slot_offsets_[i] = static_cast<std::size_t>(out - begin);
      const std::string_view text = values_[value_of_slot_[i]].text();
      out = std::copy(text.begin(), text.end(), out);
      from = slot.resume;
    }
    std::copy(template_.data() + from, template_.data() + template_.size(), out);
  }

  // Turns the previous step's block into this step's, when Advance said that
  // the layout stayed: only the digits that the step changed are written,
  // most often the last one alone.
  void Patch(char* begin) const {
    for (std::size_t i = 0; i < slot_offsets_.size(); ++i) {
      const ValueText& value = values_[value_of_slot_[i]];
      const std::string_view text = value.text();
      const std::size_t changed = value.changed();
      char* const out = begin + slot_offsets_[i] + text.size();
      const char* const in = text.data() + text.size();
      if (changed == 1) {
        out[-1] = in[-1];
      } else {
        std::copy(in - changed, in, out - changed);
      }
    }
  }

 private:
  std::string_view template_;
  const std::vector<CompiledTemplate::Slot>& slots_;
  std::vector<ValueText> values_;
  std::vector<std::size_t> value_of_slot_;
  std::vector<std::size_t> slot_offsets_;
  std::size_t size_ = 0;
};

// The block of one step for a template whose replacement order matters.
void GenerateOrdered(std::string_view template_text, std::string_view start_list,
                     std::string_view end_number, BlockConsumer consume, Encoding encoding) {
  detail::GenerateCommandsLiteral(template_text, start_list, end_number, consume, encoding);
}

// The pieces of GeneratePieces in one growing buffer. A block is appended
// with Reserve, which hands the piece over first when the block would not fit.
class PieceBuffer {
 public:
  PieceBuffer(std::size_t piece_size, PieceConsumer consume)
      : piece_size_(piece_size), consume_(consume) {}

  // Makes room for `need` bytes at the end. Returns false when the consumer
  // ended the run. `keep` bytes at `keep_from` (the previous block) move to
  // the front when the piece is handed over, so that they can be patched.
  bool Reserve(std::size_t need, std::size_t& keep_from, std::size_t keep) {
    if (used_ > 0 && used_ + need > piece_size_) {
      if (!consume_(std::string_view(buffer_.data(), used_))) return false;
      if (keep > 0 && keep_from > 0) {
        std::memmove(buffer_.data(), buffer_.data() + keep_from, keep);
      }
      keep_from = 0;
      used_ = 0;
    }
    if (buffer_.size() < used_ + need) {
      buffer_.resize(std::max(used_ + need, std::min(piece_size_, std::size_t{1} << 26)));
    }
    return true;
  }

  char* end() { return buffer_.data() + used_; }
  std::size_t used() const { return used_; }
  void Commit(std::size_t bytes) { used_ += bytes; }

  bool Flush() {
    if (used_ == 0) return true;
    const bool more = consume_(std::string_view(buffer_.data(), used_));
    used_ = 0;
    return more;
  }

 private:
  std::size_t piece_size_;
  PieceConsumer consume_;
  std::string buffer_;
  std::size_t used_ = 0;
};

// ---------------------------------------------------------------------------
// Measuring a run

// The line breaks of a text: "\r\n", a lone "\r" and a lone "\n" count one each.
std::uint64_t CountLineBreaks(std::string_view text) {
  std::uint64_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      ++count;
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (text[i] == '\n') {
      ++count;
    }
  }
  return count;
}

constexpr std::int64_t kTen13Signed = 10'000'000'000'000;

constexpr std::array<std::int64_t, 14> kPowersOfTenSigned = {1,
                                                             10,
                                                             100,
                                                             1'000,
                                                             10'000,
                                                             100'000,
                                                             1'000'000,
                                                             10'000'000,
                                                             100'000'000,
                                                             1'000'000'000,
                                                             10'000'000'000,
                                                             100'000'000'000,
                                                             1'000'000'000'000,
                                                             10'000'000'000'000};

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

namespace detail {

void GenerateCommandsLiteral(std::string_view template_text, std::string_view start_list,
                             std::string_view end_number, BlockConsumer consume,
                             Encoding encoding) {
  const TextArray members = SplitText(start_list, ",", encoding);
  const std::int64_t steps = StepCount(members, end_number, encoding);
  const auto member_count = static_cast<std::int32_t>(
      std::min<std::size_t>(members.size(), std::numeric_limits<std::int32_t>::max()));
  for (std::int64_t offset = 0; offset < steps; ++offset) {
    Text work(template_text);
    for (std::int32_t k = 1; k <= member_count; ++k) {
      const Text placeholder = JoinTexts({"{", NumberToText(k), "}"});
      std::int32_t position = FindText(work, placeholder, std::nullopt, false, encoding);
      while (position > 0) {
        const double value = TextToNumber(members[static_cast<std::size_t>(k - 1)], encoding) +
                             static_cast<double>(offset);
        work = ReplaceText(work, position, static_cast<std::int32_t>(placeholder.size()),
                           NumberToText(value));
        position = FindText(work, placeholder, position, false, encoding);
      }
    }
    if (!consume(work)) return;
  }
}

}  // namespace detail

void GenerateCommands(std::string_view template_text, std::string_view start_list,
                      std::string_view end_number, BlockConsumer consume, Encoding encoding) {
  const TextArray members = SplitText(start_list, ",", encoding);
  const std::int64_t steps = StepCount(members, end_number, encoding);
  if (steps == 0) return;
  const std::optional<CompiledTemplate> compiled =
      CompileTemplate(template_text, members.size(), encoding);
  if (!compiled) {
    GenerateOrdered(template_text, start_list, end_number, consume, encoding);
    return;
  }
  PreparedRun run(template_text, *compiled, members, steps, encoding);
  Text block;
  for (std::int64_t offset = 0; offset < steps; ++offset) {
    if (run.Advance(offset)) {
      // Size first, then write straight into the block.
      block.resize(run.size());
      run.Write(block.data());
    } else {
      run.Patch(block.data());
    }
    if (!consume(block)) return;
  }
}

void GeneratePieces(std::string_view template_text, std::string_view start_list,
                    std::string_view end_number, std::string_view line_end, PieceConsumer consume,
                    Encoding encoding, std::size_t piece_size) {
  const TextArray members = SplitText(start_list, ",", encoding);
  const std::int64_t steps = StepCount(members, end_number, encoding);
  if (steps == 0) return;
  PieceBuffer pieces(piece_size, consume);
  const std::optional<CompiledTemplate> compiled =
      CompileTemplate(template_text, members.size(), encoding);
  if (!compiled) {
    bool more = true;
    GenerateOrdered(
        template_text, start_list, end_number,
        [&](std::string_view block) {
          std::size_t unused = 0;
          more = pieces.Reserve(block.size() + line_end.size(), unused, 0);
          if (!more) return false;
          char* out = std::copy(block.begin(), block.end(), pieces.end());
          std::copy(line_end.begin(), line_end.end(), out);
          pieces.Commit(block.size() + line_end.size());
          return true;
        },
        encoding);
    if (more) pieces.Flush();
    return;
  }
  PreparedRun run(template_text, *compiled, members, steps, encoding);
  // Where the previous block begins in the buffer: a block whose layout did
  // not change is a copy of it with a few digits patched.
  std::size_t previous = 0;
  for (std::int64_t offset = 0; offset < steps; ++offset) {
    const bool relayout = run.Advance(offset);
    const std::size_t need = run.size() + line_end.size();
    if (!pieces.Reserve(need, previous, relayout ? 0 : need)) return;
    char* const out = pieces.end();
    if (relayout) {
      run.Write(out);
      std::copy(line_end.begin(), line_end.end(), out + run.size());
    } else {
      const std::size_t at = pieces.used();
      if (at != previous) std::memcpy(out, out - (at - previous), need);
      run.Patch(out);
    }
    previous = pieces.used();
    pieces.Commit(need);
  }
  pieces.Flush();
}

RunMeasure MeasureRun(std::string_view template_text, std::string_view start_list,
                      std::string_view end_number, Encoding encoding) {
  const TextArray members = SplitText(start_list, ",", encoding);
  const std::int64_t steps = StepCount(members, end_number, encoding);
  if (steps == 0) return {0, 0, 0, true};
  // Numbers hold no CR or LF, and each placeholder becomes a non-empty
  // number, so every block has the template's line breaks.
  RunMeasure measure{steps, 0, static_cast<std::uint64_t>(steps) * CountLineBreaks(template_text),
                     true};
  const auto blocks = static_cast<std::uint64_t>(steps);
  std::int64_t budget = kMeasureBudget;
  const std::optional<CompiledTemplate> compiled =
      CompileTemplate(template_text, members.size(), encoding);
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
    GenerateOrdered(
        template_text, start_list, end_number,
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

std::int64_t CountSteps(std::string_view start_list, std::string_view end_number,
                        Encoding encoding) {
  return StepCount(SplitText(start_list, ",", encoding), end_number, encoding);
}

}  // namespace cmdgen
