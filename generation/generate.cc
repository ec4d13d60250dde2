#include "generation/generate.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "generation/compiled_template.h"
#include "generation/number.h"

namespace cmdgen {
namespace {

// The step offset is a 32-bit signed integer, so a run makes at most this
// many steps: offsets 0 to 2147483647.
constexpr std::int64_t kMaxSteps = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

namespace detail {

std::int64_t StepCount(const TextArray& members, std::string_view end_number, Encoding encoding) {
  const std::int32_t last = LowBits32(TruncateToInteger(TextToNumber(end_number, encoding)));
  if (members.empty()) return 0;
  const std::int32_t first = LowBits32(TruncateToInteger(TextToNumber(members.front(), encoding)));
  if (first > last) return 0;
  return std::min<std::int64_t>(std::int64_t{last} - first + 1, kMaxSteps);
}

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

}  // namespace detail

namespace {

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
  PreparedRun(std::string_view template_text, const detail::CompiledTemplate& compiled,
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
  const std::vector<detail::CompiledTemplate::Slot>& slots_;
  std::vector<ValueText> values_;
  std::vector<std::size_t> value_of_slot_;
  std::vector<std::size_t> slot_offsets_;
  std::size_t size_ = 0;
};

// The blocks of a template in which a number inserted for one placeholder can
// complete another one with the text around it: "{{1}}" with the start list
// "2,7" becomes "{2}", then "7". The literal procedure replaces the
// placeholders in rounds k = 1, 2, ...; within one round it replaces the
// occurrences of "{k}" from left to right and resumes each search at the
// inserted number. A number holds no "{", so an occurrence that an insertion
// completes begins to the left of the resumed search and is not found in that
// round; and numbers are ASCII, so they never change where the characters
// around them begin. One pass that copies the text and replaces every "{k}"
// found at a character start therefore gives the same text as the round, in
// time linear in the text. Only the rounds whose "{k}" occurs are made: after
// each, one more pass finds the smallest placeholder number above k that the
// text holds.
class OrderedRun {
 public:
  OrderedRun(std::string_view template_text, const TextArray& members, Encoding encoding)
      : template_(template_text),
        members_(members),
        encoding_(encoding),
        values_(members.size()),
        read_(members.size(), false),
        first_(NextPlaceholder(template_text, 0)) {}

  // Builds the block of the step with this offset.
  const Text& Build(std::int64_t offset) {
    block_.assign(template_);
    for (std::size_t k = first_; k != 0; k = NextPlaceholder(block_, k)) Replace(k, offset);
    return block_;
  }

 private:
  // The first "{" at or after `at` that begins a character, or npos. In UTF-8
  // no "{" lies inside a character; in a double-byte code page the walk
  // decides.
  std::size_t NextBrace(std::string_view text, std::size_t at) const {
    if (encoding_ == Encoding::kUtf8) return text.find('{', at);
    while (at < text.size() && text[at] != '{') at += detail::CharacterLength(text, at, encoding_);
    return at < text.size() ? at : std::string_view::npos;
  }

  // The smallest placeholder number above `after`, with a start member, that
  // occurs in the text; 0 when there is none.
  std::size_t NextPlaceholder(std::string_view text, std::size_t after) const {
    const std::size_t count = members_.size();
    std::size_t best = 0;
    for (std::size_t at = NextBrace(text, 0); at != std::string_view::npos;
         at = NextBrace(text, at + 1)) {
      std::size_t close = at + 1;
      if (close >= text.size() || text[close] < '1' || text[close] > '9') continue;
      std::size_t k = 0;
      // Numbers beyond the member count never match, so stop counting there.
      while (close < text.size() && IsAsciiDigit(text[close]) && k <= count) {
        k = k * 10 + static_cast<std::size_t>(text[close] - '0');
        ++close;
      }
      if (close < text.size() && text[close] == '}' && k > after && k <= count &&
          (best == 0 || k < best)) {
        best = k;
      }
    }
    return best;
  }

  // One round: every "{k}" replaced by the value of start member k.
  void Replace(std::size_t k, std::int64_t offset) {
    if (!read_[k - 1]) {
      values_[k - 1] = TextToNumber(members_[k - 1], encoding_);
      read_[k - 1] = true;
    }
    const Text value = NumberToText(values_[k - 1] + static_cast<double>(offset));
    // "{", the digits of the largest std::size_t, "}".
    std::array<char, std::numeric_limits<std::size_t>::digits10 + 3> placeholder_buffer{};
    placeholder_buffer[0] = '{';
    char* const digits_end =
        std::to_chars(placeholder_buffer.data() + 1,
                      placeholder_buffer.data() + placeholder_buffer.size() - 1, k)
            .ptr;
    *digits_end = '}';
    const std::string_view placeholder(
        placeholder_buffer.data(),
        static_cast<std::size_t>(digits_end + 1 - placeholder_buffer.data()));
    next_.clear();
    std::size_t from = 0;
    for (std::size_t at = NextBrace(block_, 0); at != std::string_view::npos;) {
      if (block_.compare(at, placeholder.size(), placeholder) == 0) {
        next_.append(block_, from, at - from);
        next_.append(value);
        from = at + placeholder.size();
        at = NextBrace(block_, from);
      } else {
        at = NextBrace(block_, at + 1);
      }
    }
    next_.append(block_, from);
    block_.swap(next_);
  }

  std::string_view template_;
  const TextArray& members_;
  Encoding encoding_;
  std::vector<double> values_;
  std::vector<bool> read_;
  std::size_t first_;
  Text block_;
  Text next_;
};

}  // namespace

namespace detail {

void GenerateOrderedBlocks(std::string_view template_text, const TextArray& members,
                           std::int64_t steps, BlockConsumer consume, Encoding encoding) {
  OrderedRun run(template_text, members, encoding);
  for (std::int64_t offset = 0; offset < steps; ++offset) {
    if (!consume(run.Build(offset))) return;
  }
}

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

void GenerateCommandsOrdered(std::string_view template_text, std::string_view start_list,
                             std::string_view end_number, BlockConsumer consume,
                             Encoding encoding) {
  const TextArray members = SplitText(start_list, ",", encoding);
  GenerateOrderedBlocks(template_text, members, StepCount(members, end_number, encoding), consume,
                        encoding);
}

}  // namespace detail

namespace {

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

}  // namespace

void GenerateCommands(std::string_view template_text, std::string_view start_list,
                      std::string_view end_number, BlockConsumer consume, Encoding encoding) {
  const TextArray members = SplitText(start_list, ",", encoding);
  const std::int64_t steps = detail::StepCount(members, end_number, encoding);
  if (steps == 0) return;
  const std::optional<detail::CompiledTemplate> compiled =
      detail::CompileTemplate(template_text, members.size(), encoding);
  if (!compiled) {
    detail::GenerateOrderedBlocks(template_text, members, steps, consume, encoding);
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
  const std::int64_t steps = detail::StepCount(members, end_number, encoding);
  if (steps == 0) return;
  PieceBuffer pieces(piece_size, consume);
  const std::optional<detail::CompiledTemplate> compiled =
      detail::CompileTemplate(template_text, members.size(), encoding);
  if (!compiled) {
    bool more = true;
    detail::GenerateOrderedBlocks(
        template_text, members, steps,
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

std::int64_t CountSteps(std::string_view start_list, std::string_view end_number,
                        Encoding encoding) {
  return detail::StepCount(SplitText(start_list, ",", encoding), end_number, encoding);
}

}  // namespace cmdgen
