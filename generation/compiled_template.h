// The template compiled for the ordinary run and the measure: its fixed text
// between the placeholders, and for each placeholder its start member.
#ifndef CMDGEN_GENERATION_COMPILED_TEMPLATE_H_
#define CMDGEN_GENERATION_COMPILED_TEMPLATE_H_

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "generation/text.h"

namespace cmdgen::detail {

struct CompiledTemplate {
  struct Slot {
    std::size_t literal_end;  // end of the fixed text before the slot
    std::size_t resume;       // where the fixed text after the slot begins
    std::size_t member;       // 0-based start member
  };
  std::vector<Slot> slots;
  // The start members that some slot takes, in increasing order.
  std::vector<std::size_t> members_used;
  // The template's bytes outside the slots.
  std::size_t literal_bytes = 0;
};

// Finds every placeholder that the literal procedure would replace, or
// nothing when a number inserted for one placeholder could complete another
// (a "{" reachable to its left over digits and other placeholders, as in
// "{{1}}", and more than one start member); only then does the order of
// replacements matter. With one start member a completed "{1}" always lies
// behind the round that could replace it.
std::optional<CompiledTemplate> CompileTemplate(std::string_view text, std::size_t member_count,
                                                Encoding encoding);

// The placeholders as the template writes them, whether or not a number
// inserted for one could complete another: the blocks of the literal
// procedure wherever no value completes a placeholder.
CompiledTemplate CompileTemplateAsWritten(std::string_view text, std::size_t member_count,
                                          Encoding encoding);

}  // namespace cmdgen::detail

#endif  // CMDGEN_GENERATION_COMPILED_TEMPLATE_H_
