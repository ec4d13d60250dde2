// The run of a template in which a number inserted for one placeholder can
// complete another one with the text around it, as "{{1}}" does: each block
// made in rounds, as the literal procedure replaces placeholders.
#ifndef CMDGEN_GENERATION_ROUND_BY_ROUND_RUN_H_
#define CMDGEN_GENERATION_ROUND_BY_ROUND_RUN_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "generation/consumers.h"
#include "generation/measure.h"
#include "generation/run_lists.h"
#include "generation/run_plan.h"
#include "generation/text.h"

namespace cmdgen::detail {

// A run whose order of replacements matters. It refers to the template, the
// start members, the lists and the options, which must outlive it.
// RoundByRoundRun("{{1}}", {"2", "7"}, {}, {}, 2, kUtf8).GenerateBlocks(f) -> f("7"), f("{3}")
class RoundByRoundRun {
 public:
  // `options` is indexed like the start members; a member without an entry
  // takes the defaults. A member that a list fills takes its values from it.
  RoundByRoundRun(std::string_view template_text, const TextArray& members, const RunLists& lists,
                  std::span<const PlaceholderOptions> options, std::int64_t steps,
                  Encoding encoding);

  // Hands each block to `consume`; false from it ends the run.
  void GenerateBlocks(BlockConsumer consume) const;

  // Hands the blocks, each followed by `line_end`, in pieces of whole blocks
  // of at most `piece_size` bytes (a longer block alone); false ends the run.
  void GeneratePieces(std::string_view line_end, PieceConsumer consume,
                      std::size_t piece_size) const;

  // The bytes of all blocks, line ends left out: made and counted when the
  // run is small or where few blocks have a value that could complete a
  // placeholder, bounded otherwise. The joins count an LF line end after a
  // block that ends in CR where `lf_line_end`.
  BlockBytes MeasureBlocks(bool lf_line_end) const;

  // The bytes of the blocks with these offsets together.
  std::uint64_t BytesOfBlocks(std::span<const std::int64_t> offsets) const;

 private:
  std::string_view template_;
  const TextArray& members_;
  const RunLists& lists_;
  std::span<const PlaceholderOptions> options_;
  std::int64_t steps_;
  Encoding encoding_;
};

}  // namespace cmdgen::detail

#endif  // CMDGEN_GENERATION_ROUND_BY_ROUND_RUN_H_
