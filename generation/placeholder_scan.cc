#include "generation/placeholder_scan.h"

namespace cmdgen::detail {

std::size_t FindBrace(std::string_view text, std::size_t at, Encoding encoding) {
  if (encoding == Encoding::kUtf8) return text.find('{', at);
  while (at < text.size() && text[at] != '{') at += CharacterLength(text, at, encoding);
  return at < text.size() ? at : std::string_view::npos;
}

std::optional<Placeholder> ReadPlaceholder(std::string_view text, std::size_t brace,
                                           std::size_t member_count) {
  std::size_t close = brace + 1;
  if (close >= text.size() || text[close] < '1' || text[close] > '9') return std::nullopt;
  std::size_t k = 0;
  // Numbers beyond the member count never match, so counting stops there.
  while (close < text.size() && text[close] >= '0' && text[close] <= '9' && k <= member_count) {
    k = k * 10 + static_cast<std::size_t>(text[close] - '0');
    ++close;
  }
  if (close >= text.size() || text[close] != '}' || k > member_count) return std::nullopt;
  return Placeholder{brace, close + 1, k};
}

}  // namespace cmdgen::detail
