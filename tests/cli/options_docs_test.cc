// The manual page cmdgen-cli(1) and docs/CLI.md list exactly the options of
// the tool's table, each with its short name, long name and value name as
// --help shows them: no option missing, none that the tool does not know.
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "cli/options.h"
#include "cli/run.h"

#ifndef CMDGEN_SOURCE_DIR
#error "CMDGEN_SOURCE_DIR must be defined by the build"
#endif

namespace cmdgen::cli {
namespace {

std::string ReadSource(const std::string& path) {
  std::ifstream file(std::string(CMDGEN_SOURCE_DIR) + "/" + path, std::ios::binary);
  EXPECT_TRUE(file) << path;
  return {std::istreambuf_iterator<char>(file), {}};
}

// "-t, --template TEXT", "--lf": how the help's list names an option.
std::string Heading(std::string_view short_name, std::string_view long_name,
                    std::string_view value_name) {
  std::string heading;
  if (!short_name.empty()) {
    heading += '-';
    heading += short_name;
    heading += ", ";
  }
  heading += "--";
  heading += long_name;
  if (!value_name.empty()) {
    heading += ' ';
    heading += value_name;
  }
  return heading;
}

std::set<std::string> TableHeadings() {
  std::set<std::string> headings;
  for (const OptionInfo& option : kOptions) {
    const std::string short_name =
        option.short_name == '\0' ? std::string() : std::string{option.short_name};
    headings.insert(Heading(short_name, option.long_name, option.value_name));
  }
  return headings;
}

// The lines from the one that begins with `start` up to the next that begins
// with `next`, or to the end.
std::string Section(const std::string& whole, const std::string& start, const std::string& next) {
  std::string text(1, '\n');
  text += whole;
  const std::size_t begin = text.find("\n" + start);
  if (begin == std::string::npos) return {};
  const std::size_t end = text.find("\n" + next, begin + 1);
  return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// The options that the page's OPTIONS section lists as items: the line after
// ".TP", such as ".BR \-t ", " \-\-template =\fITEXT", when it names one.
std::set<std::string> ManPageHeadings(const std::string& page) {
  std::istringstream lines(Section(page, ".SH OPTIONS", ".SH "));
  const std::regex item(R"(^\.BR? (?:\\-(\w) ", " )?\\-\\-([a-z\\-]+)(?: =\\fI(\S+))?\s*$)");
  std::set<std::string> headings;
  bool after_tp = false;
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    if (after_tp && std::regex_match(line, match, item)) {
      std::string long_name = match[2];
      long_name = std::regex_replace(long_name, std::regex(R"(\\-)"), "-");
      headings.insert(Heading(match[1].str(), long_name, match[3].str()));
    } else if (after_tp && line.starts_with(".B")) {
      headings.insert("unread item: " + line);
    }
    after_tp = line == ".TP";
  }
  return headings;
}

// The options that the rows of the Options table in docs/CLI.md name, such
// as "| `-t, --template TEXT` | The template. |".
std::set<std::string> GuideHeadings(const std::string& guide) {
  std::istringstream lines(Section(guide, "## Options", "## "));
  const std::regex row(R"(^\| `(?:-(\w), )?--([a-z-]+)(?: (\S+))?` \|.*)");
  std::set<std::string> headings;
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    if (std::regex_match(line, match, row)) {
      headings.insert(Heading(match[1].str(), match[2].str(), match[3].str()));
    } else if (line.starts_with("| `-")) {
      headings.insert("unread row: " + line);
    }
  }
  return headings;
}

TEST(OptionsDocsTest, TheManualPageListsExactlyTheTablesOptions) {
  EXPECT_EQ(ManPageHeadings(ReadSource("share/man/cmdgen-cli.1.in")), TableHeadings());
}

TEST(OptionsDocsTest, TheGuideListsExactlyTheTablesOptions) {
  EXPECT_EQ(GuideHeadings(ReadSource("docs/CLI.md")), TableHeadings());
}

// --help names every option at the start of a line, as the table gives it,
// and its wrapped paragraphs stay within 78 columns.
TEST(OptionsDocsTest, TheHelpListsEveryOptionWithinItsWidth) {
  const std::string help(HelpText());
  for (const std::string& heading : TableHeadings()) {
    const std::string line_start = heading.starts_with("--") ? "\n      " : "\n  ";
    EXPECT_NE(help.find(line_start + heading + " "), std::string::npos) << heading;
  }
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 78u) << line;
}

// The readers above find what they look for: an option left out, one that
// the tool does not know, and one with another value name all show.
TEST(OptionsDocsTest, TheReadersSeeEveryDifference) {
  const std::string page =
      ".SH OPTIONS\n.TP\n.BR \\-t \", \" \\-\\-template =\\fITEXT\nThe template.\n"
      ".TP\n.B \\-\\-no\\-progress\nNone.\n.TP\n.BR \\-\\-bogus =\\fIX\nNo.\n.SH NUMBERS\n"
      ".TP\n.B \\-\\-lf\n";
  EXPECT_EQ(ManPageHeadings(page),
            (std::set<std::string>{"-t, --template TEXT", "--no-progress", "--bogus X"}));
  const std::string guide =
      "## Options\n| Option | Meaning |\n|---|---|\n| `-t, --template TEXT` | The template. |\n"
      "| `--lf` | LF. |\n| `-s, --start` | No value name. |\n## Steps\n| `--every LIST` | x |\n";
  EXPECT_EQ(GuideHeadings(guide),
            (std::set<std::string>{"-t, --template TEXT", "--lf", "-s, --start"}));
}

}  // namespace
}  // namespace cmdgen::cli
