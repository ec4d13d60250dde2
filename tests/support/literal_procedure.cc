#include "tests/support/literal_procedure.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include "generation/number.h"
#include "tests/support/literal_text.h"

namespace cmdgen::test_support {
namespace {

std::int32_t Bound(std::string_view text, Encoding encoding) {
  return LowBits32(TruncateToInteger(TextToNumber(text, encoding)));
}

// The value's text as the options ask, written the plain way.
std::string ValueText(double value, const PlaceholderOptions& options) {
  std::string text;
  if (options.base == NumberBase::kDecimal) {
    text = NumberToText(value);
  } else {
    char buffer[40];
    const auto magnitude = static_cast<unsigned long long>(std::fabs(value));
    std::snprintf(buffer, sizeof buffer, options.base == NumberBase::kHexUpper ? "%llX" : "%llx",
                  magnitude);
    if (value < 0) text.push_back('-');
    text.append(buffer);
  }
  const std::size_t sign = text[0] == '-' ? 1 : 0;
  if (text.size() - sign >= options.width) return text;
  return text.substr(0, sign) + std::string(options.width - (text.size() - sign), '0') +
         text.substr(sign);
}

// Replaces every placeholder of the template in the literal order, with the
// value of start member k for "{k}".
template <typename ValueOf>
std::string LiteralBlock(std::string_view template_text, std::size_t member_count,
                         Encoding encoding, ValueOf value_of) {
  Text work(template_text);
  const auto count = static_cast<std::int32_t>(
      std::min<std::size_t>(member_count, std::numeric_limits<std::int32_t>::max()));
  for (std::int32_t k = 1; k <= count; ++k) {
    const Text placeholder = JoinTexts({"{", NumberToText(k), "}"});
    std::int32_t position = FindText(work, placeholder, std::nullopt, false, encoding);
    while (position > 0) {
      work = ReplaceText(work, position, static_cast<std::int32_t>(placeholder.size()),
                         value_of(static_cast<std::size_t>(k - 1)));
      position = FindText(work, placeholder, position, false, encoding);
    }
  }
  return work;
}

}  // namespace

void GenerateCommands(std::string_view template_text, std::string_view start_list,
                      std::string_view end_number, BlockConsumer consume, Encoding encoding) {
  RunPlan(template_text, start_list, end_number, encoding).Generate(consume);
}

void GenerateCommandsLiteral(std::string_view template_text, std::string_view start_list,
                             std::string_view end_number, BlockConsumer consume,
                             Encoding encoding) {
  const TextArray members = SplitText(start_list, ",", encoding);
  const std::int32_t last = Bound(end_number, encoding);
  if (members.empty()) return;
  std::int32_t offset = 0;
  // The counter stops after the step for 2147483647, which it cannot pass.
  for (std::int64_t counter = Bound(members.front(), encoding); counter <= last;
       ++counter, ++offset) {
    const Text block = LiteralBlock(template_text, members.size(), encoding, [&](std::size_t k) {
      return NumberToText(TextToNumber(members[k], encoding) + static_cast<double>(offset));
    });
    if (!consume(block)) return;
    if (offset == std::numeric_limits<std::int32_t>::max()) return;
  }
}

std::vector<std::string> LiteralRunWithOptions(std::string_view template_text,
                                               std::string_view start_list,
                                               std::string_view end_number,
                                               const RunOptions& options, Encoding encoding) {
  const TextArray members = SplitText(start_list, ",", encoding);
  std::vector<std::string> blocks;
  if (members.empty()) return blocks;
  auto options_of = [&](std::size_t k) {
    return k < options.placeholders.size() ? options.placeholders[k] : PlaceholderOptions{};
  };
  const double step = options_of(0).step;
  const std::int32_t first = Bound(members.front(), encoding);
  const std::int32_t last = Bound(end_number, encoding);
  // Block j is made while the value of {1} that it takes, j / every, is at
  // most the distance to the end in steps.
  const double distance = static_cast<double>(std::int64_t{last} - first) / step;
  const std::int64_t every = options_of(0).every;
  for (std::int64_t j = 0; j < kMaxBlocks; ++j) {
    if (options.blocks ? j >= *options.blocks : !(static_cast<double>(j / every) <= distance)) {
      break;
    }
    blocks.push_back(LiteralBlock(template_text, members.size(), encoding, [&](std::size_t k) {
      const PlaceholderOptions placeholder = options_of(k);
      std::int64_t index = j / placeholder.every;
      if (placeholder.cycle) index %= *placeholder.cycle;
      return ValueText(
          TextToNumber(members[k], encoding) + static_cast<double>(index) * placeholder.step,
          placeholder);
    }));
  }
  return blocks;
}

}  // namespace cmdgen::test_support
