#include "cli/quote.h"

namespace cmdgen::cli {
namespace {

void AppendHex(std::string& out, unsigned char byte) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  out += "\\x";
  out += kDigits[byte >> 4];
  out += kDigits[byte & 0xF];
}

}  // namespace

std::string Quoted(std::string_view text) {
  std::string quoted = "'";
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
  quoted += '\'';
  return quoted;
}

}  // namespace cmdgen::cli
