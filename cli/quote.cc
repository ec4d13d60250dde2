#include "cli/quote.h"

namespace cmdgen::cli {
namespace {

// The bytes of a long text that its quote keeps at each end.
constexpr std::size_t kKeptBytes = 32;

void AppendHex(std::string& out, unsigned char byte) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  out += "\\x";
  out += kDigits[byte >> 4];
  out += kDigits[byte & 0xF];
}

void AppendEscaped(std::string& quoted, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    switch (byte) {
      case '\n':
        quoted += "\\n";
        continue;
      case '\r':
        quoted += "\\r";
        continue;
      case '\t':
        quoted += "\\t";
        continue;
      case '\\':
        quoted += "\\\\";
        continue;
      case '\'':
        quoted += "\\'";
        continue;
      default:
        break;
    }
    if (byte < 0x20 || byte == 0x7F) {
      AppendHex(quoted, byte);
    } else if (byte == 0xC2 && i + 1 < text.size() &&
               static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      // U+0080 to U+009F in UTF-8: a terminal may act on them (0x9B is CSI).
      AppendHex(quoted, byte);
      AppendHex(quoted, static_cast<unsigned char>(text[++i]));
    } else {
      quoted += text[i];
    }
  }
}

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string Quoted(std::string_view text) {
  std::string quoted = "'";
  if (text.size() <= kMaxQuotedBytes) {
    AppendEscaped(quoted, text);
    quoted += '\'';
    return quoted;
  }
  // Both cuts move to the start of a UTF-8 character, so that no half
  // character reaches the terminal.
  std::size_t head = kKeptBytes;
  while (head > 0 && IsContinuationByte(text[head])) --head;
  std::size_t tail = text.size() - kKeptBytes;
  while (tail < text.size() && IsContinuationByte(text[tail])) ++tail;
  AppendEscaped(quoted, text.substr(0, head));
  quoted += "...";
  AppendEscaped(quoted, text.substr(tail));
  quoted += "' (" + std::to_string(text.size()) + " bytes)";
  return quoted;
}

}  // namespace cmdgen::cli
