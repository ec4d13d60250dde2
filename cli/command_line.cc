#include "cli/command_line.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "cli/options.h"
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

bool FirstListed(const CommandLine& line) {
  return std::any_of(line.values_files.begin(), line.values_files.end(),
                     [](const ValuesFile& list) { return list.placeholder == 1; });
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

using Cause = UsageProblem::Cause;

UsageProblem ItemProblem(Cause cause, std::string_view option, std::string_view item,
                         std::size_t index) {
  return UsageProblem{cause, std::string(option), std::string(item), index + 1};
}

// Reads --step into the run options and the items as given; the problem
// with a bad item, if any.
std::optional<UsageProblem> ReadStepList(std::string_view list, Encoding encoding,
                                         RunOptions& options, std::vector<std::string>& given) {
  const std::vector<std::string_view> items = ListItems(list);
  given.assign(items.begin(), items.end());
  for (std::size_t i = 0; i < items.size(); ++i) {
    OptionsOf(options, i).step = 1.0;
    if (items[i].empty()) continue;
    if (!IsOneNumber(items[i], encoding))
      return ItemProblem(Cause::kBadStep, OptionName(OptionId::kStep), items[i], i);
    OptionsOf(options, i).step = TextToNumber(items[i], encoding);
  }
  return std::nullopt;
}

// Reads --format into the run options and the items as given; the problem
// with a bad item, if any.
std::optional<UsageProblem> ReadFormatList(std::string_view list, RunOptions& options,
                                           std::vector<std::string>& given) {
  const std::vector<std::string_view> items = ListItems(list);
  given.assign(items.begin(), items.end());
  for (std::size_t i = 0; i < items.size(); ++i) {
    PlaceholderOptions& target = OptionsOf(options, i);
    const auto format = items[i].empty() ? PlaceholderOptions{} : ReadFormat(items[i]);
    if (!format) return ItemProblem(Cause::kBadFormat, OptionName(OptionId::kFormat), items[i], i);
    target.width = format->width;
    target.base = format->base;
    target.upper_case = format->upper_case;
  }
  return std::nullopt;
}

// Reads an --every or --cycle list into the run options and the items as
// given; the problem with a bad item, if any.
std::optional<UsageProblem> ReadCountList(OptionId id, std::string_view list, RunOptions& options,
                                          std::vector<std::string>& given) {
  const std::string option = OptionName(id);
  const std::vector<std::string_view> items = ListItems(list);
  given.assign(items.begin(), items.end());
  for (std::size_t i = 0; i < items.size(); ++i) {
    PlaceholderOptions& target = OptionsOf(options, i);
    std::optional<std::int64_t> count;
    if (!items[i].empty()) {
      count = ReadCount(items[i]);
      if (!count) return ItemProblem(Cause::kBadCount, option, items[i], i);
    }
    if (id == OptionId::kEvery) {
      target.every = count.value_or(1);
    } else {
      target.cycle = count;
    }
  }
  return std::nullopt;
}

// Checks what only the whole command line can tell.
std::optional<UsageProblem> CheckComplete(const CommandLine& line, bool lf_given) {
  if (line.template_text && line.template_file) return UsageProblem{Cause::kTemplateTwice, {}, {}};
  if (!line.template_text && !line.template_file) return UsageProblem{Cause::kNoTemplate, {}, {}};
  const auto& lists = line.values_files;
  const bool first_listed = FirstListed(line);
  if (!line.start_list && !first_listed) {
    return UsageProblem{lists.empty() ? Cause::kNoStart : Cause::kNoStartWithLists, {}, {}};
  }
  if (line.end_number && line.run_options.blocks) {
    return UsageProblem{Cause::kEndAndBlocks, {}, {}};
  }
  if (line.end_number && first_listed) {
    const auto first = std::find_if(lists.begin(), lists.end(),
                                    [](const ValuesFile& list) { return list.placeholder == 1; });
    UsageProblem problem{Cause::kEndWithList, {}, *line.end_number};
    problem.placeholder = 1;
    problem.file = first->path;
    return problem;
  }
  if (!line.end_number && !line.run_options.blocks && !first_listed) {
    return UsageProblem{Cause::kNoEnd, {}, {}};
  }
  // Standard input is read once.
  const auto from_input = [](const ValuesFile& list) { return list.path == "-"; };
  const auto lists_from_input = std::count_if(lists.begin(), lists.end(), from_input);
  if (lists_from_input > 1 ||
      (lists_from_input == 1 && line.template_file && *line.template_file == "-")) {
    return UsageProblem{Cause::kInputTwice, {}, {}};
  }
  // The first column of a list is known before its file is read; the plan
  // judges the items of the further columns.
  for (const ValuesFile& list : lists) {
    const std::size_t k = list.placeholder - 1;
    for (const auto* items : {&line.step_items, &line.format_items}) {
      if (k >= items->size() || (*items)[k].empty()) continue;
      UsageProblem problem =
          ItemProblem(Cause::kListItem,
                      OptionName(items == &line.step_items ? OptionId::kStep : OptionId::kFormat),
                      (*items)[k], k);
      problem.file = list.path;
      return problem;
    }
  }
  if (lf_given && line.normalize_lines) return UsageProblem{Cause::kLfAndEol, {}, {}};
  return std::nullopt;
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

  // Takes one option with its value; the problem when it cannot be used.
  const auto apply = [&](const OptionInfo& option,
                         std::string value) -> std::optional<UsageProblem> {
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
        if (!line.run_options.blocks) return UsageProblem{Cause::kBadBlocks, {}, std::move(value)};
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
          return UsageProblem{Cause::kBadValues, {}, std::move(value)};
        }
        break;
      case OptionId::kEncoding:
        if (const auto encoding = EncodingFromName(value)) {
          line.encoding = *encoding;
        } else {
          return UsageProblem{Cause::kUnknownEncoding, {}, std::move(value)};
        }
        break;
      case OptionId::kOutput:
        // No file has an empty name: a variable left unset, most likely.
        if (value.empty()) return UsageProblem{Cause::kEmptyOutput, {}, {}};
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
          return UsageProblem{Cause::kUnknownLineEnd, {}, std::move(value)};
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
  const auto fail = [&](UsageProblem problem) {
    result.problem = std::move(problem);
    return result;
  };

  bool options_ended = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (options_ended || argument.size() < 2 || argument[0] != '-') {
      return fail({Cause::kUnexpectedArgument, {}, std::string(argument)});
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
      result.problem = UsageProblem{Cause::kNeedsValue, std::string(spelling), {}};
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
      if (option == nullptr) return fail({Cause::kUnknownOption, std::string(spelling), {}});
      if (!option->takes_value() && attached) {
        return fail({Cause::kTakesNoValue, std::string(spelling), {}});
      }
      std::string value;
      if (option->takes_value()) {
        auto taken = value_of(spelling, attached);
        if (!taken) return result;
        value = std::move(*taken);
      }
      if (auto problem = apply(*option, std::move(value))) return fail(std::move(*problem));
      if (line.action != Action::kGenerate) return result;
      continue;
    }

    // Short options, bundled as getopt bundles them: each letter is an
    // option, and one that takes a value takes the rest of the argument.
    for (std::size_t j = 1; j < argument.size(); ++j) {
      const std::string spelling{'-', argument[j]};
      const OptionInfo* option = FindShortOption(argument[j]);
      if (option == nullptr) {
        return fail({Cause::kUnknownOption, spelling,
                     argument.size() > 2 ? std::string(argument) : std::string()});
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
      if (auto problem = apply(*option, std::move(value))) return fail(std::move(*problem));
      if (line.action != Action::kGenerate) return result;
      if (last) break;
    }
  }
  if (steps) {
    if (auto problem = ReadStepList(*steps, line.encoding, line.run_options, line.step_items)) {
      return fail(std::move(*problem));
    }
  }
  if (formats) {
    if (auto problem = ReadFormatList(*formats, line.run_options, line.format_items)) {
      return fail(std::move(*problem));
    }
  }
  if (everies) {
    if (auto problem =
            ReadCountList(OptionId::kEvery, *everies, line.run_options, line.every_items)) {
      return fail(std::move(*problem));
    }
  }
  if (cycles) {
    if (auto problem =
            ReadCountList(OptionId::kCycle, *cycles, line.run_options, line.cycle_items)) {
      return fail(std::move(*problem));
    }
  }
  result.problem = CheckComplete(line, lf_given);
  return result;
}

}  // namespace cmdgen::cli
