#include "cli/line_ends.h"

#include <string_view>

#include <gtest/gtest.h>

namespace cmdgen::cli {
namespace {

TEST(TemplateFromTextFileTest, DropsOneFinalBreakAndWritesEveryOtherInOneStyle) {
  const struct {
    std::string_view text;
    std::string_view line_end;
    std::string_view expected;
  } cases[] = {
      {"", "\r\n", ""},
      {"\n", "\r\n", ""},
      {"\r\n", "\n", ""},
      {"\r", "\n", ""},
      {"\n\n", "\r\n", "\r\n"},
      {"\r\n\r\n", "\n", "\n"},
      // A CR and the LF after it are one break; an LF and a CR after it two.
      {"a\r\nb\n\rc\rd\n", "\n", "a\nb\n\nc\nd"},
      {"a\r\r\nb", "\r\n", "a\r\n\r\nb"},
      {"no break", "\r\n", "no break"},
      {"{1}\r\n", "\n", "{1}"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TemplateFromTextFile(c.text, c.line_end), c.expected)
        << testing::PrintToString(c.text) << " " << testing::PrintToString(c.line_end);
  }
}

}  // namespace
}  // namespace cmdgen::cli
