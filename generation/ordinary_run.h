// The run of a compiled template: each block written straight into its
// place, a block of unchanged layout made from the one before it.
#ifndef CMDGEN_GENERATION_ORDINARY_RUN_H_
#define CMDGEN_GENERATION_ORDINARY_RUN_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "generation/compiled_template.h"
#include "generation/consumers.h"
#include "generation/run_plan.h"

namespace cmdgen::detail {

// What one ordinary run needs: the template, its compilation, and for each
// start member its number and options (indexed like the start list; only the
// members that a slot takes are read).
struct OrdinaryRunInput {
  std::string_view template_text;
  const CompiledTemplate& compiled;
  std::span<const double> starts;
  std::span<const PlaceholderOptions> options;
  std::int64_t steps;
};

// Hands each block to `consume`; false from it ends the run.
void GenerateOrdinaryBlocks(const OrdinaryRunInput& input, BlockConsumer consume);

// Hands the blocks, each followed by `line_end`, in pieces of whole blocks of
// at most `piece_size` bytes (a longer block alone); false ends the run. As
// RunPlan::GeneratePieces, it counts the blocks handed over in
// `blocks_handed` where given.
void GenerateOrdinaryPieces(const OrdinaryRunInput& input, std::string_view line_end,
                            PieceConsumer consume, std::size_t piece_size,
                            std::int64_t* blocks_handed);

}  // namespace cmdgen::detail

#endif  // CMDGEN_GENERATION_ORDINARY_RUN_H_
