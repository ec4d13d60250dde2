// The run of a compiled template: each block written straight into its
// place, a block of unchanged layout made from the one before it.
#ifndef CMDGEN_GENERATION_COMPILED_RUN_H_
#define CMDGEN_GENERATION_COMPILED_RUN_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "generation/compiled_template.h"
#include "generation/consumers.h"
#include "generation/measure.h"
#include "generation/run_lists.h"
#include "generation/run_plan.h"

namespace cmdgen::detail {

// A run whose order of replacements does not matter. It refers to the
// template, the start members, the lists and the options, which must
// outlive it.
class CompiledRun {
 public:
  // `options` is indexed like the start list; a member without an entry
  // takes the defaults. A member that a list fills takes its values from it.
  CompiledRun(std::string_view template_text, CompiledTemplate compiled, const TextArray& members,
              const RunLists& lists, std::span<const PlaceholderOptions> options,
              std::int64_t steps, Encoding encoding);

  // Hands each block to `consume`; false from it ends the run.
  void GenerateBlocks(BlockConsumer consume) const;

  // Hands the blocks, each followed by `line_end`, in pieces of whole blocks
  // of at most `piece_size` bytes (a longer block alone); false ends the run.
  void GeneratePieces(std::string_view line_end, PieceConsumer consume,
                      std::size_t piece_size) const;

  // The bytes of all blocks, line ends left out, and the CR LF that empty
  // values make, with an LF line end if `lf_line_end`.
  BlockBytes MeasureBlocks(bool lf_line_end) const;

 private:
  std::string_view template_;
  CompiledTemplate compiled_;
  // The start members' numbers, for the members that a slot takes.
  std::vector<double> starts_;
  const RunLists& lists_;
  std::span<const PlaceholderOptions> options_;
  std::int64_t steps_;
};

}  // namespace cmdgen::detail

#endif  // CMDGEN_GENERATION_COMPILED_RUN_H_
