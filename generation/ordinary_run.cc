#include "generation/ordinary_run.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "generation/piece_buffer.h"
#include "generation/value_text.h"

namespace cmdgen::detail {
namespace {

// Where StampBlocks counts up each slot's number: its last digit's offset in
// the block, the digit after which it carries and the digit after "9".
struct StampSlots {
  std::vector<std::size_t> last_digits;
  std::vector<char> top_digits;
  std::vector<char> after_nine;
  // The radix shared by every slot, 0 when they differ.
  std::int64_t period = 0;
};

// The block of the current step: the value texts and where they lie.
class BlockLayout {
 public:
  explicit BlockLayout(const OrdinaryRunInput& input)
      : template_(input.template_text),
        slots_(input.compiled.slots),
        value_of_slot_(slots_.size()),
        slot_offsets_(slots_.size()),
        last_digits_(slots_.size()) {
    std::vector<std::size_t> value_of_member(input.starts.size());
    for (std::size_t k : input.compiled.members_used) {
      value_of_member[k] = values_.size();
      const PlaceholderOptions options =
          k < input.options.size() ? input.options[k] : PlaceholderOptions{};
      values_.emplace_back(input.starts[k], options, input.steps);
    }
    for (std::size_t i = 0; i < slots_.size(); ++i) {
      value_of_slot_[i] = value_of_member[slots_[i].member];
    }
    literal_ = input.compiled.literal_bytes;
  }

  // Moves to the step with this offset, the next one after the last call (0
  // first). Returns whether the block's layout changed, so that it must be
  // written whole; otherwise patching the last block gives the new one.
  bool Advance(std::int64_t offset) {
    bool relayout = offset == 0;
    for (auto& value : values_) relayout |= value.Advance(offset);
    if (relayout) {
      size_ = literal_;
      for (std::size_t i = 0; i < slots_.size(); ++i) {
        size_ += values_[value_of_slot_[i]].text().size();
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
      last_digits_[i] = static_cast<std::size_t>(out - begin) - 1;
      from = slot.resume;
    }
    std::copy(template_.data() + from, template_.data() + template_.size(), out);
  }

  // Turns the previous step's block into this step's, when Advance said that
  // the layout stayed: only the digits that the step changed are written.
  void Patch(char* begin) const {
    for (std::size_t i = 0; i < slot_offsets_.size(); ++i) {
      const ValueText& value = values_[value_of_slot_[i]];
      const std::string_view text = value.text();
      const std::size_t changed = value.changed();
      std::memcpy(begin + slot_offsets_[i] + text.size() - changed,
                  text.data() + text.size() - changed, changed);
    }
  }

  // How many further steps keep every value's length: blocks that the
  // caller can make from the previous one with StampBlocks.
  std::int64_t StepsBeforeGrowth() const {
    std::int64_t steps = std::numeric_limits<std::int64_t>::max();
    for (const auto& value : values_) steps = std::min(steps, value.StepsBeforeGrowth());
    return steps;
  }

  // The digits of the slots, for StampBlocks.
  StampSlots Stamp() const {
    StampSlots stamp;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
      const ValueText& value = values_[value_of_slot_[i]];
      stamp.last_digits.push_back(last_digits_[i]);
      stamp.top_digits.push_back(value.top_digit());
      stamp.after_nine.push_back(value.after_nine());
    }
    const auto decimal = [](char top) { return top == '9'; };
    const auto& tops = stamp.top_digits;
    if (std::all_of(tops.begin(), tops.end(), decimal)) {
      stamp.period = 10;
    } else if (std::none_of(tops.begin(), tops.end(), decimal)) {
      stamp.period = 16;
    }
    return stamp;
  }

  // Takes over the values of the block at `block`, which StampBlocks counted
  // up from the last one that Write or Patch made.
  void TakeValues(const char* block) {
    std::vector<bool> taken(values_.size(), false);
    for (std::size_t i = 0; i < slots_.size(); ++i) {
      ValueText& value = values_[value_of_slot_[i]];
      if (taken[value_of_slot_[i]]) continue;
      taken[value_of_slot_[i]] = true;
      value.TakeText({block + slot_offsets_[i], value.text().size()});
    }
  }

 private:
  std::string_view template_;
  const std::vector<CompiledTemplate::Slot>& slots_;
  std::vector<ValueText> values_;
  std::vector<std::size_t> value_of_slot_;
  std::vector<std::size_t> slot_offsets_;
  std::vector<std::size_t> last_digits_;
  std::size_t literal_ = 0;
  std::size_t size_ = 0;
};

// Copies `size` bytes, at most Chunks * kChunk, from `from` to `to` in
// exactly that many chunks (any number for 0): no loop and no test of the
// size. `to` lies at least `size` bytes behind `from`; each chunk is loaded
// whole before it is stored, so a source that runs into the target still
// gives the target the source's first `size` bytes.
template <std::size_t Chunks>
inline void CopyBlock(char* to, const char* from, std::size_t size) {
  if constexpr (Chunks == 0) {
    CopyForward(to, from, size);
  } else {
    char chunk[kChunk];
    for (std::size_t at = 0; at < Chunks * kChunk; at += kChunk) {
      std::memcpy(chunk, from + at, kChunk);
      std::memcpy(to + at, chunk, kChunk);
    }
  }
}

// Counts the number that ends at `digit` up by `unit` in place, where `unit`
// is 1 for the last digit and the radix for the one before it, carrying to
// the left. The number does not grow longer (StepsBeforeGrowth).
inline void CountUp(char* digit, char top, char after_nine) {
  while (*digit == top) *digit-- = '0';
  // In decimal "9" is the top digit and never reaches here.
  *digit = *digit == '9' ? after_nine : static_cast<char>(*digit + 1);
}

// Makes `count` blocks of `size` bytes behind the one that ends at `out`,
// each the one before with every slot's number one higher: the common step,
// with no bookkeeping per block. The first blocks are copies of the block
// just before, with their last digits counted up. Once `period` (the radix)
// blocks stand in a row, a block is the one `period` blocks back with the
// digit before the last counted up: a block just written, whose digits were
// just stored one byte at a time, is never read back whole, which would stall
// the processor until those stores reach the cache. `Slots` is the number of
// slots and `Chunks` the copy's chunks when they are small, so that the loops
// unroll; 0 for any.
template <std::size_t Slots, std::size_t Chunks>
char* StampBlocks(char* out, std::size_t size, const StampSlots& stamp, std::int64_t count) {
  const std::size_t n = Slots != 0 ? Slots : stamp.last_digits.size();
  // Local copies, which the stores into the blocks cannot alias, so that
  // they can stay in registers.
  constexpr std::size_t kLocal = Slots != 0 ? Slots : 1;
  std::array<std::size_t, kLocal> last_digits{};
  std::array<char, kLocal> top_digits{};
  std::array<char, kLocal> after_nine{};
  const auto slot = [&](auto&& local, const auto& shared, std::size_t s) {
    if constexpr (Slots != 0) {
      return local[s];
    } else {
      return shared[s];
    }
  };
  if constexpr (Slots != 0) {
    for (std::size_t s = 0; s < Slots; ++s) {
      last_digits[s] = stamp.last_digits[s];
      top_digits[s] = stamp.top_digits[s];
      after_nine[s] = stamp.after_nine[s];
    }
  }
  const std::int64_t first =
      stamp.period == 0 ? count : std::min<std::int64_t>(count, stamp.period - 1);
  for (std::int64_t i = 0; i < first; ++i) {
    CopyBlock<Chunks>(out, out - size, size);
    for (std::size_t s = 0; s < n; ++s) {
      CountUp(out + slot(last_digits, stamp.last_digits, s), slot(top_digits, stamp.top_digits, s),
              slot(after_nine, stamp.after_nine, s));
    }
    out += size;
  }
  const std::size_t back = static_cast<std::size_t>(stamp.period) * size;
  for (std::int64_t i = first; i < count; ++i) {
    CopyBlock<Chunks>(out, out - back, size);
    for (std::size_t s = 0; s < n; ++s) {
      CountUp(out + slot(last_digits, stamp.last_digits, s) - 1,
              slot(top_digits, stamp.top_digits, s), slot(after_nine, stamp.after_nine, s));
    }
    out += size;
  }
  return out;
}

template <std::size_t Slots>
char* StampBlocksOfSize(char* out, std::size_t size, const StampSlots& stamp, std::int64_t count) {
  switch ((size + kChunk - 1) / kChunk) {
    case 1:
      return StampBlocks<Slots, 1>(out, size, stamp, count);
    case 2:
      return StampBlocks<Slots, 2>(out, size, stamp, count);
    case 3:
      return StampBlocks<Slots, 3>(out, size, stamp, count);
    case 4:
      return StampBlocks<Slots, 4>(out, size, stamp, count);
    default:
      return StampBlocks<Slots, 0>(out, size, stamp, count);
  }
}

char* StampBlocks(char* out, std::size_t size, const StampSlots& stamp, std::int64_t count) {
  switch (stamp.last_digits.size()) {
    case 1:
      return StampBlocksOfSize<1>(out, size, stamp, count);
    case 2:
      return StampBlocksOfSize<2>(out, size, stamp, count);
    case 3:
      return StampBlocksOfSize<3>(out, size, stamp, count);
    default:
      return StampBlocksOfSize<0>(out, size, stamp, count);
  }
}

}  // namespace

void GenerateOrdinaryBlocks(const OrdinaryRunInput& input, BlockConsumer consume) {
  BlockLayout layout(input);
  std::string block;
  for (std::int64_t offset = 0; offset < input.steps; ++offset) {
    if (layout.Advance(offset)) {
      // Size first, then write straight into the block.
      block.resize(layout.size());
      layout.Write(block.data());
    } else {
      layout.Patch(block.data());
    }
    if (!consume(block)) return;
  }
}

void GenerateOrdinaryPieces(const OrdinaryRunInput& input, std::string_view line_end,
                            PieceConsumer consume, std::size_t piece_size) {
  BlockLayout layout(input);
  PieceBuffer pieces(piece_size, consume);
  // Where the previous block begins in the buffer: a block whose layout did
  // not change is a copy of it with a few digits patched.
  std::size_t previous = 0;
  std::optional<StampSlots> stamp;
  for (std::int64_t offset = 0; offset < input.steps;) {
    const bool relayout = layout.Advance(offset);
    if (relayout) stamp.reset();
    const std::size_t need = layout.size() + line_end.size();
    if (!pieces.Reserve(need, previous, relayout ? 0 : need)) return;
    char* const out = pieces.end();
    if (relayout) {
      layout.Write(out);
      std::memcpy(out + layout.size(), line_end.data(), line_end.size());
    } else {
      if (pieces.used() != previous) CopyForward(out, pieces.data() + previous, need);
      layout.Patch(out);
    }
    previous = pieces.used();
    pieces.Commit(need);
    ++offset;
    // The steps up to the next change of layout, in as many whole blocks as
    // the piece still takes.
    const std::int64_t stamped = std::min(
        {layout.StepsBeforeGrowth(), input.steps - offset, need == 0 ? 0 : pieces.RoomFor(need)});
    if (stamped <= 0) continue;
    if (!stamp) stamp = layout.Stamp();
    StampBlocks(pieces.end(), need, *stamp, stamped);
    previous = pieces.used() + static_cast<std::size_t>(stamped - 1) * need;
    pieces.Commit(static_cast<std::size_t>(stamped) * need);
    layout.TakeValues(pieces.data() + previous);
    offset += stamped;
  }
  pieces.Flush();
}

}  // namespace cmdgen::detail
