#include "generation/round_by_round_run.h"

#include <array>
#include <charconv>
#include <limits>
#include <optional>
#include <vector>

#include "generation/number.h"
#include "generation/piece_buffer.h"
#include "generation/placeholder_scan.h"
#include "generation/value_text.h"

namespace cmdgen::detail {
namespace {

// The literal procedure replaces the placeholders in rounds k = 1, 2, ...;
// within one round it replaces the occurrences of "{k}" from left to right
// and resumes each search behind the inserted value, at a character start:
// an occurrence that an insertion completes, or that a value holds, begins
// before the resumed search and is not found in that round. What lies behind
// the resumed search is the text as it was before the round, and a walk over
// characters looks only forward, so one pass that copies the text and
// replaces every "{k}" found at a character start, resuming behind each, gives
// the same text as the round, in time linear in the text. Only the rounds
// whose "{k}" occurs are made: after each, one more pass finds the smallest
// placeholder number above k that the text holds, walking from its start.
class Rounds {
 public:
  Rounds(std::string_view template_text, const TextArray& members, const RunLists& lists,
         std::span<const PlaceholderOptions> options, Encoding encoding)
      : template_(template_text),
        members_(members),
        lists_(lists),
        options_(options),
        encoding_(encoding),
        starts_(members.size()),
        first_(NextPlaceholder(template_text, 0)) {}

  // Builds the block of the step with this offset.
  const Text& Build(std::int64_t offset) {
    block_.assign(template_);
    for (std::size_t k = first_; k != 0; k = NextPlaceholder(block_, k)) Replace(k, offset);
    return block_;
  }

 private:
  // The smallest placeholder number above `after` that occurs in the text;
  // 0 when there is none.
  std::size_t NextPlaceholder(std::string_view text, std::size_t after) const {
    std::size_t best = 0;
    for (std::size_t at = FindBrace(text, 0, encoding_); at != std::string_view::npos;
         at = FindBrace(text, at + 1, encoding_)) {
      const std::optional<Placeholder> placeholder = ReadPlaceholder(text, at, members_.size());
      if (placeholder && placeholder->number > after && (best == 0 || placeholder->number < best)) {
        best = placeholder->number;
      }
    }
    return best;
  }

  // One round: every "{k}" replaced by the value of placeholder k.
  void Replace(std::size_t k, std::int64_t offset) {
    const PlaceholderOptions options = OptionsOf(options_, k - 1);
    std::array<char, kMaxValueTextLength> value_buffer{};
    std::string_view value;
    if (lists_.Listed(k - 1)) {
      value = lists_.Value(k - 1, ValueIndex(options, offset));
    } else {
      if (!starts_[k - 1]) starts_[k - 1] = StartValue(members_[k - 1], options, encoding_);
      value = std::string_view(
          value_buffer.data(),
          static_cast<std::size_t>(WriteValueText(ValueAt(*starts_[k - 1], options, offset),
                                                  options, value_buffer.data()) -
                                   value_buffer.data()));
    }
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
    for (std::size_t at = FindBrace(block_, 0, encoding_); at != std::string_view::npos;) {
      if (block_.compare(at, placeholder.size(), placeholder) == 0) {
        next_.append(block_, from, at - from);
        next_.append(value);
        from = at + placeholder.size();
        at = FindBrace(block_, from, encoding_);
      } else {
        at = FindBrace(block_, at + 1, encoding_);
      }
    }
    next_.append(block_, from);
    block_.swap(next_);
  }

  std::string_view template_;
  const TextArray& members_;
  const RunLists& lists_;
  std::span<const PlaceholderOptions> options_;
  Encoding encoding_;
  std::vector<std::optional<double>> starts_;
  std::size_t first_;
  Text block_;
  Text next_;
};

}  // namespace

RoundByRoundRun::RoundByRoundRun(std::string_view template_text, const TextArray& members,
                                 const RunLists& lists, std::span<const PlaceholderOptions> options,
                                 std::int64_t steps, Encoding encoding)
    : template_(template_text),
      members_(members),
      lists_(lists),
      options_(options),
      steps_(steps),
      encoding_(encoding) {}

void RoundByRoundRun::GenerateBlocks(BlockConsumer consume) const {
  Rounds rounds(template_, members_, lists_, options_, encoding_);
  for (std::int64_t offset = 0; offset < steps_; ++offset) {
    if (!consume(rounds.Build(offset))) return;
  }
}

void RoundByRoundRun::GeneratePieces(std::string_view line_end, PieceConsumer consume,
                                     std::size_t piece_size) const {
  PieceBuffer pieces(piece_size, consume);
  bool more = true;
  GenerateBlocks([&](std::string_view block) { return more = pieces.Append(block, line_end); });
  if (more) pieces.Flush();
}

std::uint64_t RoundByRoundRun::BytesOfBlocks(std::span<const std::int64_t> offsets) const {
  Rounds rounds(template_, members_, lists_, options_, encoding_);
  std::uint64_t bytes = 0;
  for (const std::int64_t offset : offsets) bytes += rounds.Build(offset).size();
  return bytes;
}

BlockBytes RoundByRoundRun::MeasureBlocks(bool lf_line_end) const {
  return MeasureRoundByRoundBlocks(template_, members_, lists_, options_, steps_, encoding_,
                                   lf_line_end);
}

}  // namespace cmdgen::detail
