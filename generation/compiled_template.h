// The template compiled for the generation procedure, shared by the
// procedure and the measure of a run.
#ifndef CMDGEN_GENERATION_COMPILED_TEMPLATE_H_
#define CMDGEN_GENERATION_COMPILED_TEMPLATE_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "generation/generate.h"
#include "generation/text.h"

namespace cmdgen::detail {

// The number of steps of a run: from the first start member's number to the
// end number's, both truncated and kept in 32 bits.
std::int64_t StepCount(const TextArray& members, std::string_view end_number, Encoding encoding);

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

// Finds every placeholder the literal procedure would replace, or nothing
// when a number inserted for one placeholder could complete another one (a
// "{" reachable to its left over digits and other placeholders, as in
// "{{1}}"); only then does the order of replacements matter.
std::optional<CompiledTemplate> CompileTemplate(std::string_view text, std::size_t member_count,
                                                Encoding encoding);

// The blocks of a template whose replacement order matters, made in rounds.
void GenerateOrderedBlocks(std::string_view template_text, const TextArray& members,
                           std::int64_t steps, BlockConsumer consume, Encoding encoding);

}  // namespace cmdgen::detail

#endif  // CMDGEN_GENERATION_COMPILED_TEMPLATE_H_
