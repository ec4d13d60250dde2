// The bytes of a run's blocks, measured without making them.
#ifndef CMDGEN_GENERATION_MEASURE_H_
#define CMDGEN_GENERATION_MEASURE_H_

#include <cstdint>
#include <span>
#include <string_view>

#include "generation/compiled_template.h"
#include "generation/run_lists.h"
#include "generation/run_plan.h"
#include "generation/text.h"

namespace cmdgen::detail {

// The bytes of all blocks together, line ends left out; exact, or an upper
// bound that the run never exceeds.
// The line breaks fewer than the template's: where empty values from lists
// leave a CR of the template next to an LF behind them, the two make one.
// Exact where `exact` is; else at most the real number.
struct BlockBytes {
  std::uint64_t bytes = 0;
  bool exact = true;
  std::uint64_t joins = 0;
};

// A compiled template's blocks: whole and decimal start values counted
// decade by decade, addresses by rule, list values line by line, others
// written one by one while a budget lasts and bounded beyond it.
BlockBytes MeasureCompiledBlocks(const CompiledTemplate& compiled, std::span<const double> starts,
                                 const RunLists& lists, std::span<const PlaceholderOptions> options,
                                 std::int64_t steps);

// Adds to `measure` the joins of a CR and an LF that empty list values make
// in a compiled template's blocks, and with an LF line end if `lf_line_end`.
void AddListJoins(std::string_view template_text, const CompiledTemplate& compiled,
                  const RunLists& lists, std::span<const PlaceholderOptions> options,
                  std::int64_t steps, bool lf_line_end, BlockBytes& measure);

// Blocks whose order of replacements matters: made and counted when the run
// is small, bounded otherwise.
BlockBytes MeasureRoundByRoundBlocks(std::string_view template_text, const TextArray& members,
                                     const RunLists& lists,
                                     std::span<const PlaceholderOptions> options,
                                     std::int64_t steps, Encoding encoding, bool lf_line_end);

}  // namespace cmdgen::detail

#endif  // CMDGEN_GENERATION_MEASURE_H_
