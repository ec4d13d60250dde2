// The run of a template in which a number inserted for one placeholder can
// complete another one with the text around it, as "{{1}}" does.
#ifndef CMDGEN_GENERATION_ORDERED_RUN_H_
#define CMDGEN_GENERATION_ORDERED_RUN_H_

#include <cstdint>
#include <span>
#include <string_view>

#include "generation/consumers.h"
#include "generation/run_plan.h"
#include "generation/text.h"

namespace cmdgen::detail {

// Hands each block of the run to `consume`, made in rounds as the literal
// procedure replaces placeholders; false from the consumer ends the run.
// `options` is indexed like the start members; a member without an entry
// takes the defaults.
// GenerateOrderedBlocks("{{1}}", {"2", "7"}, {}, 2, f, kUtf8) -> f("7"), f("{3}")
void GenerateOrderedBlocks(std::string_view template_text, const TextArray& members,
                           std::span<const PlaceholderOptions> options, std::int64_t steps,
                           BlockConsumer consume, Encoding encoding);

}  // namespace cmdgen::detail

#endif  // CMDGEN_GENERATION_ORDERED_RUN_H_
