#include "tests/support/literal_procedure.h"

#include <algorithm>
#include <cctype>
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

// A dotted quad's number, read the plain way; nothing for another text.
std::optional<double> PlainIp4(std::string_view text) {
  unsigned parts[4];
  char rest = 0;
  const std::string copy(text);
  if (copy.find_first_not_of("0123456789.") != std::string::npos) return std::nullopt;
  if (std::sscanf(copy.c_str(), "%3u.%3u.%3u.%3u%c", &parts[0], &parts[1], &parts[2], &parts[3],
                  &rest) != 4) {
    return std::nullopt;
  }
  // Four parts of one to three digits each, as sscanf's widths let through.
  if (std::count(copy.begin(), copy.end(), '.') != 3 || copy.front() == '.' || copy.back() == '.' ||
      copy.find("..") != std::string::npos) {
    return std::nullopt;
  }
  double value = 0;
  for (const unsigned part : parts) {
    if (part > 255) return std::nullopt;
    value = value * 256 + part;
  }
  return value;
}

// A start member's number as the options read it.
bool IsPlainAddress(NumberBase base) {
  return base == NumberBase::kIp4 || base == NumberBase::kMacColons ||
         base == NumberBase::kMacDashes || base == NumberBase::kMacCisco ||
         base == NumberBase::kMacHuawei;
}

// A MAC address's number, read the plain way: the separators of one of the
// four forms at their places, and 12 hexadecimal digits.
std::optional<double> PlainMac(std::string_view text) {
  for (const std::string_view pattern :
       {"hh:hh:hh:hh:hh:hh", "hh-hh-hh-hh-hh-hh", "hhhh.hhhh.hhhh", "hhhh-hhhh-hhhh"}) {
    if (text.size() != pattern.size()) continue;
    std::string digits;
    bool fits = true;
    for (std::size_t i = 0; i < text.size() && fits; ++i) {
      if (pattern[i] == 'h') {
        fits = std::isxdigit(static_cast<unsigned char>(text[i])) != 0;
        digits += text[i];
      } else {
        fits = text[i] == pattern[i];
      }
    }
    if (fits) return static_cast<double>(std::stoull(digits, nullptr, 16));
  }
  return std::nullopt;
}

// An address's member is a dotted quad or one number, spaces around either;
// anything else is no number.
double PlainStart(std::string_view member, const PlaceholderOptions& options, Encoding encoding) {
  const bool ip4 = options.base == NumberBase::kIp4;
  if (!IsPlainAddress(options.base)) return TextToNumber(member, encoding);
  const std::size_t first = member.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::numeric_limits<double>::quiet_NaN();
  member = member.substr(first, member.find_last_not_of(' ') - first + 1);
  if (const auto address = ip4 ? PlainIp4(member) : PlainMac(member)) return *address;
  if (NumberTextLength(member, encoding) != member.size()) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  return TextToNumber(member, encoding);
}

// The value's text as the options ask, written the plain way.
std::string ValueText(double value, const PlaceholderOptions& options) {
  std::string text;
  if (options.base == NumberBase::kIp4) {
    const auto address = static_cast<unsigned long>(value);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%lu.%lu.%lu.%lu", address >> 24, address >> 16 & 255,
                  address >> 8 & 255, address & 255);
    text = buffer;
  } else if (IsPlainAddress(options.base)) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, options.upper_case ? "%012llX" : "%012llx",
                  static_cast<unsigned long long>(value));
    const std::string digits = buffer;
    const bool pairs =
        options.base == NumberBase::kMacColons || options.base == NumberBase::kMacDashes;
    const char separator = options.base == NumberBase::kMacColons  ? ':'
                           : options.base == NumberBase::kMacCisco ? '.'
                                                                   : '-';
    for (std::size_t at = 0; at < digits.size(); at += pairs ? 2 : 4) {
      if (at > 0) text += separator;
      text += digits.substr(at, pairs ? 2 : 4);
    }
  } else if (options.base == NumberBase::kDecimal) {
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

// A list's values, split the plain way: row by row, each row's values.
std::vector<std::vector<std::string>> PlainList(std::string text) {
  std::vector<std::vector<std::string>> rows;
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  if (text.empty()) return rows;
  // Every line break as one LF, then one final LF dropped.
  std::string lines;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      lines += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      lines += text[i];
    }
  }
  if (lines.back() == '\n') lines.pop_back();
  std::size_t begin = 0;
  for (;;) {
    const std::size_t end = lines.find('\n', begin);
    const std::string line = lines.substr(begin, end - begin);
    std::vector<std::string> row;
    std::size_t from = 0;
    for (std::size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', from)) {
      row.push_back(line.substr(from, tab - from));
      from = tab + 1;
    }
    row.push_back(line.substr(from));
    rows.push_back(std::move(row));
    if (end == std::string::npos) return rows;
    begin = end + 1;
  }
}

// Replaces every placeholder of the template in the literal order, with the
// value of start member k for "{k}". Each further search for "{k}" begins
// where the replacement begins, as the window's does, or behind the inserted
// value with `resume_behind`; numbers hold no "{", so the two agree for them.
template <typename ValueOf>
std::string LiteralBlock(std::string_view template_text, std::size_t member_count,
                         Encoding encoding, ValueOf value_of, bool resume_behind = false) {
  Text work(template_text);
  const auto count = static_cast<std::int32_t>(
      std::min<std::size_t>(member_count, std::numeric_limits<std::int32_t>::max()));
  for (std::int32_t k = 1; k <= count; ++k) {
    const Text placeholder = JoinTexts({"{", NumberToText(k), "}"});
    std::int32_t position = FindText(work, placeholder, std::nullopt, false, encoding);
    while (position > 0) {
      const std::string value = value_of(static_cast<std::size_t>(k - 1));
      work = ReplaceText(work, position, static_cast<std::int32_t>(placeholder.size()), value);
      const std::int32_t resume =
          resume_behind ? position + static_cast<std::int32_t>(value.size()) : position;
      position = FindText(work, placeholder, resume, false, encoding);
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
  // Placeholder k's list and its column, where a list fills it.
  std::vector<std::vector<std::vector<std::string>>> lists;
  std::vector<std::pair<std::size_t, std::size_t>> listed;  // (list + 1, column); 0 for none
  for (const ValueList& list : options.lists) {
    lists.push_back(PlainList(list.text));
    const std::size_t columns = lists.back().empty() ? 1 : lists.back().front().size();
    for (std::size_t c = 0; c < columns; ++c) {
      const std::size_t k = list.placeholder - 1 + c;
      if (listed.size() <= k) listed.resize(k + 1);
      listed[k] = {lists.size(), c};
    }
  }
  const auto list_of = [&](std::size_t k) {
    return k < listed.size() ? listed[k].first : std::size_t{0};
  };
  const std::size_t count = std::max(members.size(), listed.size());
  if (count == 0 || (list_of(0) == 0 && members.empty())) return blocks;
  auto options_of = [&](std::size_t k) {
    return k < options.placeholders.size() ? options.placeholders[k] : PlaceholderOptions{};
  };
  const double step = options_of(0).step;
  const std::int64_t every = options_of(0).every;
  std::int64_t first = 0;
  std::int64_t last = 0;
  if (list_of(0) != 0) {
    // {1}'s lines, each `every` times, make the blocks.
    last = static_cast<std::int64_t>(lists[list_of(0) - 1].size()) - 1;
  } else {
    first = Bound(members.front(), encoding);
    last = Bound(end_number, encoding);
    // Addresses run between whole addresses (only for options without a
    // problem, so both are addresses where the end number counts).
    if (IsPlainAddress(options_of(0).base) && !options.blocks) {
      first = static_cast<std::int64_t>(PlainStart(members.front(), options_of(0), encoding));
      last = static_cast<std::int64_t>(std::trunc(PlainStart(end_number, options_of(0), encoding)));
    }
  }
  // Block j is made while the value of {1} that it takes, j / every, is at
  // most the distance to the end in steps.
  const double distance = static_cast<double>(last - first) / step;
  for (std::int64_t j = 0; j < kMaxBlocks; ++j) {
    if (options.blocks ? j >= *options.blocks : !(static_cast<double>(j / every) <= distance)) {
      break;
    }
    blocks.push_back(LiteralBlock(
        template_text, count, encoding,
        [&](std::size_t k) {
          const PlaceholderOptions placeholder = options_of(k);
          std::int64_t index = j / placeholder.every;
          if (placeholder.cycle) index %= *placeholder.cycle;
          if (const std::size_t list = list_of(k); list != 0) {
            return lists[list - 1][static_cast<std::size_t>(index)][listed[k].second];
          }
          return ValueText(PlainStart(members[k], placeholder, encoding) +
                               static_cast<double>(index) * placeholder.step,
                           placeholder);
        },
        true));
  }
  return blocks;
}

}  // namespace cmdgen::test_support
