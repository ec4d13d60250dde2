#include "generation/compiled_run.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "generation/number.h"
#include "generation/piece_buffer.h"
#include "generation/stamp_blocks.h"
#include "generation/value_text.h"

namespace cmdgen::detail {
namespace {

// The block of the current step: the value texts and where they lie.
class BlockLayout {
 public:
  BlockLayout(std::string_view template_text, const CompiledTemplate& compiled,
              std::span<const double> starts, const RunLists& lists,
              std::span<const PlaceholderOptions> options, std::int64_t steps)
      : template_(template_text),
        slots_(compiled.slots),
        value_of_slot_(slots_.size()),
        slot_offsets_(slots_.size()),
        last_digits_(slots_.size()) {
    std::vector<std::size_t> value_of_member(starts.size());
    for (std::size_t k : compiled.members_used) {
      value_of_member[k] = values_.size();
      if (lists.Listed(k)) {
        values_.emplace_back(lists, k, OptionsOf(options, k));
      } else {
        values_.emplace_back(starts[k], OptionsOf(options, k), steps);
      }
    }
    for (std::size_t i = 0; i < slots_.size(); ++i) {
      value_of_slot_[i] = value_of_member[slots_[i].member];
    }
    literal_ = compiled.literal_bytes;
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

}  // namespace

CompiledRun::CompiledRun(std::string_view template_text, CompiledTemplate compiled,
                         const TextArray& members, const RunLists& lists,
                         std::span<const PlaceholderOptions> options, std::int64_t steps,
                         Encoding encoding)
    : template_(template_text),
      compiled_(std::move(compiled)),
      starts_(members.size()),
      lists_(lists),
      options_(options),
      steps_(steps) {
  for (std::size_t k : compiled_.members_used) {
    if (!lists.Listed(k)) starts_[k] = StartValue(members[k], OptionsOf(options, k), encoding);
  }
}

BlockBytes CompiledRun::MeasureBlocks(bool lf_line_end) const {
  BlockBytes measure = MeasureCompiledBlocks(compiled_, starts_, lists_, options_, steps_);
  if (!lists_.empty())
    AddListJoins(template_, compiled_, lists_, options_, steps_, lf_line_end, measure);
  return measure;
}

void CompiledRun::GenerateBlocks(BlockConsumer consume) const {
  BlockLayout layout(template_, compiled_, starts_, lists_, options_, steps_);
  std::string block;
  for (std::int64_t offset = 0; offset < steps_; ++offset) {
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

void CompiledRun::GeneratePieces(std::string_view line_end, PieceConsumer consume,
                                 std::size_t piece_size) const {
  BlockLayout layout(template_, compiled_, starts_, lists_, options_, steps_);
  PieceBuffer pieces(piece_size, consume);
  // Where the previous block begins in the buffer: a block whose layout did
  // not change is a copy of it with a few digits patched.
  std::size_t previous = 0;
  std::optional<StampSlots> stamp;
  for (std::int64_t offset = 0; offset < steps_;) {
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
    pieces.Commit(need, 1);
    ++offset;
    // The steps up to the next change of layout, in as many whole blocks as
    // the piece still takes.
    const std::int64_t stamped = std::min(
        {layout.StepsBeforeGrowth(), steps_ - offset, need == 0 ? 0 : pieces.RoomFor(need)});
    if (stamped <= 0) continue;
    if (!stamp) stamp = layout.Stamp();
    StampBlocks(pieces.end(), need, *stamp, stamped);
    previous = pieces.used() + static_cast<std::size_t>(stamped - 1) * need;
    pieces.Commit(static_cast<std::size_t>(stamped) * need, stamped);
    layout.TakeValues(pieces.data() + previous);
    offset += stamped;
  }
  pieces.Flush();
}

}  // namespace cmdgen::detail
