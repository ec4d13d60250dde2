#include "generation/compiled_template.h"

#include "generation/placeholder_scan.h"

namespace cmdgen::detail {
namespace {

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// The template's placeholders; nothing when `refuse_completion` is set and a
// number inserted for one could complete another.
std::optional<CompiledTemplate> Compile(std::string_view text, std::size_t member_count,
                                        Encoding encoding, bool refuse_completion) {
  CompiledTemplate compiled;
  compiled.literal_bytes = text.size();
  std::vector<bool> used(member_count, false);
  // For each slot, how far left of it the run of digits and placeholders
  // goes, so that the walk of a later slot can jump over it at once.
  std::vector<std::size_t> reach;
  for (std::size_t at = FindBrace(text, 0, encoding); at < text.size();
       at = FindBrace(text, at + 1, encoding)) {
    const std::optional<Placeholder> placeholder = ReadPlaceholder(text, at, member_count);
    if (!placeholder) continue;
    // Walk left over digits and earlier placeholders; a "{" there means an
    // inserted number might complete a new placeholder.
    std::size_t left = at;
    while (left > 0 && IsAsciiDigit(text[left - 1])) --left;
    if (!compiled.slots.empty() && compiled.slots.back().resume == left) left = reach.back();
    if (refuse_completion && left > 0 && text[left - 1] == '{') return std::nullopt;
    compiled.slots.push_back({at, placeholder->end, placeholder->number - 1});
    compiled.literal_bytes -= placeholder->end - at;
    reach.push_back(left);
    used[placeholder->number - 1] = true;
    at = placeholder->end - 1;
  }
  for (std::size_t k = 0; k < member_count; ++k) {
    if (used[k]) compiled.members_used.push_back(k);
  }
  return compiled;
}

}  // namespace

std::optional<CompiledTemplate> CompileTemplate(std::string_view text, std::size_t member_count,
                                                Encoding encoding) {
  return Compile(text, member_count, encoding, member_count > 1);
}

CompiledTemplate CompileTemplateAsWritten(std::string_view text, std::size_t member_count,
                                          Encoding encoding) {
  return *Compile(text, member_count, encoding, false);
}

}  // namespace cmdgen::detail
