// The bytes of a run's blocks, measured without making them.
#ifndef CMDGEN_GENERATION_MEASURE_H_
#define CMDGEN_GENERATION_MEASURE_H_

#include <cstdint>
#include <span>
#include <string_view>

#include "generation/compiled_template.h"
#include "generation/run_plan.h"
#include "generation/text.h"

namespace cmdgen::detail {

// The bytes of all blocks together, line ends left out; exact, or an upper
// bound that the run never exceeds.
struct BlockBytes {
  std::uint64_t bytes = 0;
  bool exact = true;
};

// A compiled template's blocks: whole and decimal start values counted
// decade by decade, addresses by rule, others written one by one while a
// budget lasts and bounded beyond it.
BlockBytes MeasureCompiledBlocks(const CompiledTemplate& compiled, std::span<const double> starts,
                                 std::span<const PlaceholderOptions> options, std::int64_t steps);

// Blocks whose order of replacements matters: made and counted when the run
// is small, bounded otherwise.
BlockBytes MeasureRoundByRoundBlocks(std::string_view template_text, const TextArray& members,
                                     std::span<const PlaceholderOptions> options,
                                     std::int64_t steps, Encoding encoding);

}  // namespace cmdgen::detail

#endif  // CMDGEN_GENERATION_MEASURE_H_
