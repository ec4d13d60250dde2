#include "cli/quote.h"

#include <string_view>

#include <gtest/gtest.h>

namespace cmdgen::cli {
namespace {

TEST(QuotedTest, EscapesWhatCouldBreakTheLineOrReachTheTerminal) {
  const struct {
    std::string_view text;
    std::string_view quoted;
  } cases[] = {
      {"", "''"},
      {"vlan.txt", "'vlan.txt'"},
      {"a\nb\rc\td", "'a\\nb\\rc\\td'"},
      {std::string_view("\0\x01\x1F\x7F", 4), "'\\x00\\x01\\x1F\\x7F'"},
      {"\x1b[2J", "'\\x1B[2J'"},
      {"it's a\\b", "'it\\'s a\\\\b'"},
      // U+009B (CSI) in UTF-8 is escaped; other UTF-8 and GBK text is not.
      {"\xC2\x9B"
       "1m",
       "'\\xC2\\x9B1m'"},
      {"\xC2\xA0\xE4\xB8\xAD\xD6\xD0", "'\xC2\xA0\xE4\xB8\xAD\xD6\xD0'"},
      {"\xC2", "'\xC2'"},
      {" ~", "' ~'"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Quoted(c.text), c.quoted) << testing::PrintToString(c.text);
  }
}

}  // namespace
}  // namespace cmdgen::cli
