#include "cli/quote.h"

#include <initializer_list>
#include <string>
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

// A long value keeps its two ends, each cut where a character begins, and
// says how long it was; escapes do not count towards the cut.
TEST(QuotedTest, CutsALongTextToItsEndsAndItsSize) {
  const std::string a32(32, 'a');
  const std::string z32(32, 'z');
  const std::string x31(31, 'x');
  const std::string han = "\xE4\xB8\xAD";
  std::string newlines32;
  for (int i = 0; i < 32; ++i) newlines32 += "\\n";
  // The parts joined by append, which GCC 12's -Wrestrict does not misread.
  const auto join = [](std::initializer_list<std::string_view> parts) {
    std::string joined;
    for (const std::string_view part : parts) joined.append(part);
    return joined;
  };
  const struct {
    std::string text;
    std::string quoted;
  } cases[] = {
      {std::string(80, 'a'), join({"'", std::string(80, 'a'), "'"})},
      {join({a32, std::string(17, '-'), z32}), join({"'", a32, "...", z32, "' (81 bytes)"})},
      {join({a32, std::string(102400, '-'), z32}),
       join({"'", a32, "...", z32, "' (102464 bytes)"})},
      // U+4E2D spans bytes 31 to 33 at the start, and ends 32 bytes before
      // the end: the first cut moves back before it, the second past it.
      {join({x31, han, std::string(20, '-'), han, x31, "y"}),
       join({"'", x31, "...", x31, "y' (89 bytes)"})},
      {std::string(100, '\n'), join({"'", newlines32, "...", newlines32, "' (100 bytes)"})},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Quoted(c.text), c.quoted) << c.text.size();
  }
}

}  // namespace
}  // namespace cmdgen::cli
