#include "cli/command_line.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "cli/options.h"
#include "cli/quote.h"
#include "generation/address.h"
#include "generation/number.h"

namespace cmdgen::cli {
namespace {

std::string Lowercase(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return lower;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The items of a per-placeholder list, split at every ",", each without the
// spaces around it.
std::vector<std::string_view> ListItems(std::string_view list) {
  std::vector<std::string_view> items;
  for (;;) {
    const std::size_t comma = list.find(',');
    std::string_view item = list.substr(0, comma);
    while (item.starts_with(' ')) item.remove_prefix(1);
    while (item.ends_with(' ')) item.remove_suffix(1);
    items.push_back(item);
    if (comma == std::string_view::npos) return items;
    list.remove_prefix(comma + 1);
  }
}

// Whether the whole text is one number, written as the start and end numbers
// are: a sign, digits with at most one point, and an exponent, in ASCII or
// full-width forms.
bool IsOneNumber(std::string_view text, Encoding encoding) {
  return !text.empty() && NumberTextLength(text, encoding) == text.size();
}

// A format item: "d", "x", "X", or "0" and a width before one of them, or
// an address form. Nothing for anything else; the width's range is the plan's to check.
std::optional<PlaceholderOptions> ReadFormat(std::string_view item) {
  PlaceholderOptions options;
  if (const AddressForm* address = FindAddressForm(item)) {
    options.base = address->base;
    options.upper_case = address->upper_case;
    return options;
  }
  if (item.starts_with('0')) {
    item.remove_prefix(1);
    std::size_t length = 0;
    while (length < item.size() && IsDigit(item[length])) {
      // Any width beyond the largest is as good as any other.
      options.width = std::min<std::size_t>(
          options.width * 10 + static_cast<std::size_t>(item[length] - '0'), kMaxWidth + 1);
      ++length;
    }
    if (length == 0 || item[0] == '0') return std::nullopt;
    item.remove_prefix(length);
  }
  if (item == "d") return options;
  if (item == "x" || item == "X") {
    options.base = item == "x" ? NumberBase::kHexLower : NumberBase::kHexUpper;
    return options;
  }
  return std::nullopt;
}

// A block count: decimal digits alone; the range is the plan's to check.
std::optional<std::int64_t> ReadBlocks(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (const char c : text) {
    if (!IsDigit(c)) return std::nullopt;
    // Any count beyond the largest is as good as any other.
    value = std::min(value * 10 + (c - '0'), kMaxBlocks + 1);
  }
  return value;
}

// An --every or --cycle item: decimal digits alone; the range is the plan's
// to check.
std::optional<std::int64_t> ReadCount(std::string_view text) { return ReadBlocks(text); }

constexpr std::string_view kBlocksRange = "--blocks takes a whole number from 0 to 2147483648";

constexpr std::string_view kEndWithListText =
    "--end does not go with --values 1=FILE: the lines of the list of {1} make the blocks (give "
    "-n N for another number)";

bool FirstListed(const CommandLine& line) {
  return std::any_of(line.values_files.begin(), line.values_files.end(),
                     [](const ValuesFile& list) { return list.placeholder == 1; });
}

std::string Placeholder(std::size_t index) {
  std::string text = "{";
  text += std::to_string(index + 1);
  text += '}';
  return text;
}

PlaceholderOptions& OptionsOf(RunOptions& options, std::size_t index) {
  if (options.placeholders.size() <= index) options.placeholders.resize(index + 1);
  return options.placeholders[index];
}

// Reads a --values argument, K=FILE.
std::optional<ValuesFile> ReadValuesFile(std::string_view text) {
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos || equals == 0 || equals + 1 == text.size()) {
    return std::nullopt;
  }
  std::size_t placeholder = 0;
  for (const char c : text.substr(0, equals)) {
    if (!IsDigit(c)) return std::nullopt;
    placeholder = std::min<std::size_t>(placeholder * 10 + static_cast<std::size_t>(c - '0'),
                                        kMaxListPlaceholder + 1);
  }
  if (placeholder < 1 || placeholder > kMaxListPlaceholder) return std::nullopt;
  return ValuesFile{placeholder, std::string(text.substr(equals + 1))};
}

std::string ValuesRangeText(std::string_view value) {
  return "--values takes K=FILE, a placeholder number K from 1 to " +
         std::to_string(kMaxListPlaceholder) + " and a file, not " + Quoted(value);
}

// Reads --step into the run options and the items as given; the message for
// a bad item, or empty.
std::string ReadStepList(std::string_view list, Encoding encoding, RunOptions& options,
                         std::vector<std::string>& given) {
  const std::vector<std::string_view> items = ListItems(list);
  given.assign(items.begin(), items.end());
  for (std::size_t i = 0; i < items.size(); ++i) {
    OptionsOf(options, i).step = 1.0;
    if (items[i].empty()) continue;
    if (!IsOneNumber(items[i], encoding)) {
      return "the --step item " + Quoted(items[i]) + " for placeholder " + Placeholder(i) +
             " is not a number";
    }
    OptionsOf(options, i).step = TextToNumber(items[i], encoding);
  }
  return {};
}

std::string FormatItemText(std::string_view item, std::size_t index) {
  std::string text = "the --format item " + Quoted(item) + " for placeholder " +
                     Placeholder(index) + " is none of d, x, X, 0Nd, 0Nx, 0NX (N from 1 to " +
                     std::to_string(kMaxWidth) + ")";
  for (const AddressForm& form : kAddressForms) {
    text += ", ";
    text += form.name;
  }
  return text;
}

// Reads --format into the run options and the items as given; the message
// for a bad item, or empty.
std::string ReadFormatList(std::string_view list, RunOptions& options,
                           std::vector<std::string>& given) {
  const std::vector<std::string_view> items = ListItems(list);
  given.assign(items.begin(), items.end());
  for (std::size_t i = 0; i < items.size(); ++i) {
    PlaceholderOptions& target = OptionsOf(options, i);
    const auto format = items[i].empty() ? PlaceholderOptions{} : ReadFormat(items[i]);
    if (!format) {
      return FormatItemText(items[i], i);
    }
    target.width = format->width;
    target.base = format->base;
    target.upper_case = format->upper_case;
  }
  return {};
}

std::string CountItemText(std::string_view option, std::string_view item, std::size_t index) {
  return "the " + std::string(option) + " item " + Quoted(item) + " for placeholder " +
         Placeholder(index) + " is not a whole number from 1 to 2147483648";
}

// Reads an --every or --cycle list into the run options and the items as
// given; the message for a bad item, or empty.
std::string ReadCountList(OptionId id, std::string_view list, RunOptions& options,
                          std::vector<std::string>& given) {
  const std::string_view option = id == OptionId::kEvery ? "--every" : "--cycle";
  const std::vector<std::string_view> items = ListItems(list);
  given.assign(items.begin(), items.end());
  for (std::size_t i = 0; i < items.size(); ++i) {
    PlaceholderOptions& target = OptionsOf(options, i);
    std::optional<std::int64_t> count;
    if (!items[i].empty()) {
      count = ReadCount(items[i]);
      if (!count) return CountItemText(option, items[i], i);
    }
    if (id == OptionId::kEvery) {
      target.every = count.value_or(1);
    } else {
      target.cycle = count;
    }
  }
  return {};
}

// Names the list that fills placeholder `index` (from 0), for messages.
std::string ListName(const CommandLine& line, std::size_t index) {
  // The list that begins nearest before it: lists do not overlap.
  const ValuesFile* named = nullptr;
  for (const ValuesFile& list : line.values_files) {
    if (list.placeholder - 1 <= index &&
        (named == nullptr || list.placeholder > named->placeholder)) {
      named = &list;
    }
  }
  if (named == nullptr) return "a list";
  return named->path == "-" ? "the list on standard input" : "the list " + Quoted(named->path);
}

std::string ListItemText(std::string_view option, std::string_view item, std::size_t index,
                         const CommandLine& line) {
  return "the " + std::string(option) + " item " + Quoted(item) + " for placeholder " +
         Placeholder(index) + " does not go with --values: " + Placeholder(index) +
         " takes its values from " + ListName(line, index) + "; leave the item empty";
}

// The --values argument of list `list`, as given.
std::string ListSpelling(const CommandLine& line, std::size_t list) {
  if (list >= line.values_files.size()) return "a --values list";
  const ValuesFile& values = line.values_files[list];
  return "--values " + std::to_string(values.placeholder) + "=" + values.path;
}

// Checks what only the whole command line can tell; empty when it is usable.
std::string CheckComplete(const CommandLine& line, bool lf_given) {
  if (line.template_text && line.template_file) {
    return "give either --template or --template-file, not both";
  }
  if (!line.template_text && !line.template_file) {
    return "no template: give --template TEXT or --template-file FILE";
  }
  const auto& lists = line.values_files;
  const bool first_listed = FirstListed(line);
  if (!line.start_list && !first_listed) {
    return lists.empty() ? "missing --start LIST"
                         : "missing --start LIST: placeholder {1} takes no list, so it counts "
                           "from a start number";
  }
  if (line.end_number && line.run_options.blocks) {
    return "give either --end or --blocks, not both";
  }
  if (line.end_number && first_listed) {
    return std::string(kEndWithListText);
  }
  if (!line.end_number && !line.run_options.blocks && !first_listed) {
    return "missing --end NUMBER (or --blocks N)";
  }
  // Standard input is read once.
  const auto from_input = [](const ValuesFile& list) { return list.path == "-"; };
  const auto lists_from_input = std::count_if(lists.begin(), lists.end(), from_input);
  if (lists_from_input > 1 ||
      (lists_from_input == 1 && line.template_file && *line.template_file == "-")) {
    return "standard input (\"-\") can be read only once: give files for the other lists or "
           "the template";
  }
  for (const ValuesFile& list : lists) {
    const std::size_t k = list.placeholder - 1;
    const auto item = [k](const std::vector<std::string>& items) {
      return k < items.size() ? std::string_view(items[k]) : std::string_view();
    };
    if (!item(line.step_items).empty())
      return ListItemText("--step", item(line.step_items), k, line);
    if (!item(line.format_items).empty()) {
      return ListItemText("--format", item(line.format_items), k, line);
    }
  }
  if (lf_given && line.normalize_lines) return "give either --lf or --eol, not both";
  return {};
}

}  // namespace

std::optional<Encoding> EncodingFromName(std::string_view name) {
  const std::string lower = Lowercase(name);
  for (const EncodingName& known : kEncodingNames) {
    if (known.name == lower) return known.encoding;
  }
  return std::nullopt;
}

std::optional<LineEnd> LineEndFromName(std::string_view name) {
  const std::string lower = Lowercase(name);
  for (const LineEndName& known : kLineEndNames) {
    if (known.name == lower) return known.line_end;
  }
  return std::nullopt;
}

// Whether placeholder `index` (from 0) is written as a MAC address.
bool IsMac(const CommandLine& line, std::size_t index) {
  const auto& placeholders = line.run_options.placeholders;
  return index < placeholders.size() && placeholders[index].base != NumberBase::kIp4;
}

// The range of an address kind as the messages show it: "0.0.0.0 to
// 255.255.255.255 (0 to 4294967295)".
std::string AddressRangeText(NumberBase base) {
  const double max = MaxAddress(base);
  return AddressText(0, base) + " to " + AddressText(max, base) + " (0 to " +
         std::to_string(static_cast<std::uint64_t>(max)) + ")";
}

std::string OptionProblemText(const OptionProblem& problem, const CommandLine& line) {
  const std::size_t index = problem.placeholder == 0 ? 0 : problem.placeholder - 1;
  const std::string placeholder = "placeholder " + Placeholder(index);
  switch (problem.cause) {
    case OptionProblem::Cause::kZeroFirstStep:
      return "the step of placeholder {1} is 0, so its values never reach the end number";
    case OptionProblem::Cause::kStepNotFinite:
      return "the step of " + placeholder + " is too large for a number (it reads as infinity)";
    case OptionProblem::Cause::kHexNotWhole:
      return placeholder +
             " is written in hexadecimal, which takes whole numbers only, but its start number "
             "or its step has a fraction";
    case OptionProblem::Cause::kHexOutOfRange:
      return placeholder +
             " is written in hexadecimal, which takes values from -(2^64-1) to 2^64-1 only, but "
             "the run takes it beyond";
    case OptionProblem::Cause::kWidthTooLarge:
      if (index < line.format_items.size()) return FormatItemText(line.format_items[index], index);
      return "the width of " + placeholder + " is beyond " + std::to_string(kMaxWidth);
    case OptionProblem::Cause::kEveryOutOfRange:
      return CountItemText("--every",
                           index < line.every_items.size() ? line.every_items[index] : "", index);
    case OptionProblem::Cause::kCycleOutOfRange:
      return CountItemText("--cycle",
                           index < line.cycle_items.size() ? line.cycle_items[index] : "", index);
    case OptionProblem::Cause::kAddressNotWhole:
      if (IsMac(line, index)) {
        return placeholder +
               " is written as a MAC address, which takes an address in one of the four forms "
               "or a whole number as its start and a whole step only";
      }
      return placeholder +
             " is written as an IPv4 address (ip4), which takes a dotted quad (each part 0 to "
             "255) or a whole number as its start and a whole step only";
    case OptionProblem::Cause::kAddressOutOfRange:
      if (IsMac(line, index)) {
        return placeholder + " is written as a MAC address, which takes " +
               AddressRangeText(NumberBase::kMacColons) + " only, but the run takes it beyond";
      }
      return placeholder + " is written as an IPv4 address (ip4), which takes " +
             AddressRangeText(NumberBase::kIp4) + " only, but the run takes it beyond";
    case OptionProblem::Cause::kAddressEndOutOfRange:
      if (IsMac(line, index)) {
        return "the end number " + Quoted(line.end_number.value_or("")) +
               " is no MAC address for placeholder {1}: give one in any of the four forms or a "
               "whole number from 0 to " +
               std::to_string(static_cast<std::uint64_t>(kMaxMac));
      }
      return "the end number " + Quoted(line.end_number.value_or("")) +
             " is no IPv4 address for placeholder {1} (ip4): give a dotted quad or a whole "
             "number from 0 to " +
             std::to_string(static_cast<std::uint64_t>(kMaxIp4));
    case OptionProblem::Cause::kCycleWithEnd:
      if (FirstListed(line)) {
        return "--cycle for placeholder {1} needs --blocks: without it, the run takes each line "
               "of " +
               ListName(line, 0) + " once";
      }
      return "--cycle for placeholder {1} needs --blocks: with an end number, {1} runs from its "
             "start to the end once";
    case OptionProblem::Cause::kListTooLarge:
      return "cannot read " + ListName(line, index) + ": a list may hold at most 256 MiB";
    case OptionProblem::Cause::kListPlaceholderOutOfRange:
      return "--values takes a placeholder number from 1 to " +
             std::to_string(kMaxListPlaceholder) + ", not " + std::to_string(problem.placeholder);
    case OptionProblem::Cause::kListRagged:
      return "line " + std::to_string(problem.line) + " of " + ListName(line, index) + " holds " +
             std::to_string(problem.count) + " values separated by tabs, and line 1 holds " +
             std::to_string(problem.expected) + "; every line of a list must hold as many";
    case OptionProblem::Cause::kListsOverlap:
      return ListSpelling(line, problem.list) + " fills " + placeholder +
             ", which an earlier --values fills too";
    case OptionProblem::Cause::kListTooShort:
      return ListName(line, index) + " has " + std::to_string(problem.count) +
             (problem.count == 1 ? " line" : " lines") + ", and the run needs " +
             std::to_string(problem.expected) +
             "; nothing is repeated unless --cycle says so (or give fewer blocks with -n)";
    case OptionProblem::Cause::kStartForList: {
      const TextArray members = SplitText(line.start_list.value_or(""), ",", line.encoding);
      return "the start member " + Quoted(index < members.size() ? members[index] : "") + " for " +
             placeholder + " does not go with --values: " + Placeholder(index) +
             " takes its values from " + ListName(line, index) + "; leave it empty (-s 1,,5)";
    }
    case OptionProblem::Cause::kStepForList:
      return ListItemText("--step", index < line.step_items.size() ? line.step_items[index] : "",
                          index, line);
    case OptionProblem::Cause::kFormatForList:
      return ListItemText("--format",
                          index < line.format_items.size() ? line.format_items[index] : "", index,
                          line);
    case OptionProblem::Cause::kEndWithList:
      return std::string(kEndWithListText);
    case OptionProblem::Cause::kNoValues:
      return placeholder +
             " has neither a start number nor a list: give its start number in "
             "--start, or its values with --values " +
             std::to_string(index + 1) + "=FILE";
    case OptionProblem::Cause::kBlocksOutOfRange:
      break;
  }
  return std::string(kBlocksRange) + ", not " + Quoted(line.blocks_text);
}

ParseResult ParseCommandLine(std::span<const std::string_view> arguments) {
  ParseResult result;
  CommandLine& line = result.command_line;
  bool lf_given = false;
  // The --step and --format lists are read once the parse is done, so that
  // the later of two of either counts whole.
  std::optional<std::string> steps;
  std::optional<std::string> formats;
  std::optional<std::string> everies;
  std::optional<std::string> cycles;

  // Takes one option with its value; the message when it cannot be used.
  const auto apply = [&](const OptionInfo& option, std::string value) -> std::string {
    switch (option.id) {
      case OptionId::kTemplate:
        line.template_text = std::move(value);
        break;
      case OptionId::kTemplateFile:
        line.template_file = std::move(value);
        break;
      case OptionId::kStart:
        line.start_list = std::move(value);
        break;
      case OptionId::kEnd:
        line.end_number = std::move(value);
        break;
      case OptionId::kBlocks:
        line.run_options.blocks = ReadBlocks(value);
        if (!line.run_options.blocks) return std::string(kBlocksRange) + ", not " + Quoted(value);
        line.blocks_text = std::move(value);
        break;
      case OptionId::kStep:
        steps = std::move(value);
        break;
      case OptionId::kFormat:
        formats = std::move(value);
        break;
      case OptionId::kEvery:
        everies = std::move(value);
        break;
      case OptionId::kCycle:
        cycles = std::move(value);
        break;
      case OptionId::kValues:
        if (auto list = ReadValuesFile(value)) {
          line.values_files.push_back(std::move(*list));
        } else {
          return ValuesRangeText(value);
        }
        break;
      case OptionId::kEncoding:
        if (const auto encoding = EncodingFromName(value)) {
          line.encoding = *encoding;
        } else {
          return "unknown encoding " + Quoted(value) + " (use utf-8 or cp936)";
        }
        break;
      case OptionId::kOutput:
        line.output_file = std::move(value);
        break;
      case OptionId::kLf:
        line.line_end = LineEnd::kLf;
        line.line_end_given = true;
        lf_given = true;
        break;
      case OptionId::kEol:
        if (const auto line_end = LineEndFromName(value)) {
          line.line_end = *line_end;
          line.line_end_given = true;
          line.normalize_lines = true;
        } else {
          return "unknown line end " + Quoted(value) + " for --eol (use lf or crlf)";
        }
        break;
      case OptionId::kCount:
        line.count_only = true;
        break;
      case OptionId::kNoProgress:
        line.show_progress = false;
        break;
      case OptionId::kHelp:
        line.action = Action::kShowHelp;
        break;
      case OptionId::kVersion:
        line.action = Action::kShowVersion;
        break;
    }
    return {};
  };
  const auto fail = [&](std::string message) {
    result.error = std::move(message);
    return result;
  };

  bool options_ended = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (options_ended || argument.size() < 2 || argument[0] != '-') {
      return fail("unexpected argument " + Quoted(argument));
    }
    if (argument == "--") {
      options_ended = true;
      continue;
    }
    // The value of the option that takes one: in the argument itself, or
    // the next argument.
    const auto value_of =
        [&](std::string_view spelling,
            std::optional<std::string_view> attached) -> std::optional<std::string> {
      if (attached) return std::string(*attached);
      if (i + 1 < arguments.size()) return std::string(arguments[++i]);
      result.error = "option " + Quoted(spelling) + " needs a value";
      return std::nullopt;
    };

    if (argument[1] == '-') {
      const std::string_view body = argument.substr(2);
      const std::size_t equals = body.find('=');
      // The option as the user wrote it, for messages.
      const std::string_view spelling =
          argument.substr(0, equals == std::string_view::npos ? argument.size() : equals + 2);
      std::optional<std::string_view> attached;
      if (equals != std::string_view::npos) attached = body.substr(equals + 1);
      const OptionInfo* option = FindLongOption(body.substr(0, equals));
      if (option == nullptr) return fail("unknown option " + Quoted(spelling));
      if (!option->takes_value() && attached) {
        return fail("option " + Quoted(spelling) + " takes no value");
      }
      std::string value;
      if (option->takes_value()) {
        auto taken = value_of(spelling, attached);
        if (!taken) return result;
        value = std::move(*taken);
      }
      if (std::string error = apply(*option, std::move(value)); !error.empty()) {
        return fail(std::move(error));
      }
      if (line.action != Action::kGenerate) return result;
      continue;
    }

    // Short options, bundled as getopt bundles them: each letter is an
    // option, and one that takes a value takes the rest of the argument.
    for (std::size_t j = 1; j < argument.size(); ++j) {
      const std::string spelling{'-', argument[j]};
      const OptionInfo* option = FindShortOption(argument[j]);
      if (option == nullptr) {
        std::string message = "unknown option " + Quoted(spelling);
        if (argument.size() > 2) message += " in " + Quoted(argument);
        return fail(std::move(message));
      }
      std::string value;
      bool last = false;
      if (option->takes_value()) {
        std::optional<std::string_view> attached;
        if (j + 1 < argument.size()) attached = argument.substr(j + 1);
        auto taken = value_of(spelling, attached);
        if (!taken) return result;
        value = std::move(*taken);
        last = true;
      }
      if (std::string error = apply(*option, std::move(value)); !error.empty()) {
        return fail(std::move(error));
      }
      if (line.action != Action::kGenerate) return result;
      if (last) break;
    }
  }
  if (steps) {
    if (std::string error = ReadStepList(*steps, line.encoding, line.run_options, line.step_items);
        !error.empty()) {
      return fail(std::move(error));
    }
  }
  if (formats) {
    if (std::string error = ReadFormatList(*formats, line.run_options, line.format_items);
        !error.empty()) {
      return fail(std::move(error));
    }
  }
  if (everies) {
    if (std::string error =
            ReadCountList(OptionId::kEvery, *everies, line.run_options, line.every_items);
        !error.empty()) {
      return fail(std::move(error));
    }
  }
  if (cycles) {
    if (std::string error =
            ReadCountList(OptionId::kCycle, *cycles, line.run_options, line.cycle_items);
        !error.empty()) {
      return fail(std::move(error));
    }
  }
  result.error = CheckComplete(line, lf_given);
  return result;
}

}  // namespace cmdgen::cli
