// Seeded random inputs for the differential tests of the engine.
#ifndef CMDGEN_TESTS_GENERATION_RANDOM_INPUTS_H_
#define CMDGEN_TESTS_GENERATION_RANDOM_INPUTS_H_

#include <random>
#include <string>
#include <vector>

namespace cmdgen::test_support {

// Random templates and start lists built from the pieces that make the
// replacement order matter: braces, digits, one- and two-digit placeholders,
// fractions, exponents, signs and multi-byte characters.
inline std::string RandomTemplate(std::mt19937& random) {
  // Built once and shared by every call; it mixes whole placeholders with stray and nested braces
  // such as "{{1}}", "{1{" and "}2}", so that a value written into one placeholder can join the
  // text around it into another.
  static const std::vector<std::string> pieces = {"{1}",
                                                  "{2}",
                                                  "{3}",
                                                  "{10}",
                                                  "{12}",
                                                  "{",
                                                  "}",
                                                  "1",
                                                  "2",
                                                  "0",
                                                  "{0}",
                                                  "{01}",
                                                  "x",
                                                  " ",
                                                  "\r\n",
                                                  "\xD6\xD0",
                                                  "\xE4\xB8\xAD",
                                                  "\x81",
                                                  "{{1}}",
                                                  "{1{",
                                                  "}2}",
                                                  "-",
                                                  "."};
  std::string text;
  // From 0 to 7 pieces, so an empty template is possible. Every draw advances the caller's
  // generator, so a test's later draws depend on how many pieces came before them; a fixed seed
  // still repeats the whole run.
  const auto count = random() % 8;
  // Pieces are drawn independently, so one piece may repeat and two adjacent pieces may merge, for
  // example "{" followed by "1" and "}".
  for (unsigned i = 0; i < count; ++i) text += pieces[random() % pieces.size()];
  return text;
}

inline std::string RandomStartList(std::mt19937& random) {
  // The members include empty, non-numeric and full-width texts. "1,2" carries a comma of its own,
  // so the list can hold more commas than count - 1.
  static const std::vector<std::string> members = {"1",
                                                   "2",
                                                   "12",
                                                   "0",
                                                   "-3",
                                                   "1.5",
                                                   "2e1",
                                                   "0.00001",
                                                   "9999999999999",
                                                   "-0",
                                                   "",
                                                   "abc",
                                                   "1e13",
                                                   "2147483647",
                                                   "4294967297",
                                                   "\xA3\xB1",
                                                   "\xEF\xBC\x91",
                                                   "1,2"};
  std::string list;
  // From 1 to 12 members. A single "" member still gives an empty list text.
  const auto count = 1 + random() % 12;
  for (unsigned i = 0; i < count; ++i) {
    // The comma goes only between members, so "1" then "-3" gives "1,-3" with no trailing comma.
    if (i > 0) list += ",";
    list += members[random() % members.size()];
  }
  return list;
}

}  // namespace cmdgen::test_support

#endif  // CMDGEN_TESTS_GENERATION_RANDOM_INPUTS_H_
