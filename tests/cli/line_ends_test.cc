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
      // A byte order mark goes at the start only.
      {"\xEF\xBB\xBFvlan {1}\n", "\r\n", "vlan {1}"},
      {"\xEF\xBB\xBF\xEF\xBB\xBF\n", "\n", "\xEF\xBB\xBF"},
      {"a\xEF\xBB\xBF", "\n", "a\xEF\xBB\xBF"},
      {"\xEF\xBB", "\n", "\xEF\xBB"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TemplateFromTextFile(c.text, c.line_end), c.expected)
        << testing::PrintToString(c.text) << " " << testing::PrintToString(c.line_end);
  }
}

TEST(HasLoneLfTest, FindsAnLfWithoutItsCr) {
  for (const std::string_view text : {"\n", "a\nb", "a\r\nb\n", "\r\n\n", "\n\r"}) {
    EXPECT_TRUE(HasLoneLf(text)) << testing::PrintToString(text);
  }
  for (const std::string_view text : {"", "a", "a\r\nb", "\r", "\r\r\n"}) {
    EXPECT_FALSE(HasLoneLf(text)) << testing::PrintToString(text);
  }
}

}  // namespace
}  // namespace cmdgen::cli
