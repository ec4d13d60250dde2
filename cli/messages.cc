/*
 * Turns the problems found in a command line, its inputs and its run plan into English messages,
 * and collects notes on likely mistakes that do not stop a run. The problem-text functions and
 * NoBlockText each switch on a cause, and most rebuild their wording from the CommandLine as
 * typed: start members, per-placeholder items and list paths. That way a message quotes exactly
 * what the user gave, not the parsed value. Placeholder numbers count from 1 and index the lists
 * at number - 1, with an empty item standing in where a list is short. RunNotes and
 * EditorFileNotes return zero or more notes instead of one message.
 */
#include "cli/messages.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

#include "cli/line_ends.h"
#include "cli/options.h"
#include "cli/quote.h"
#include "generation/address.h"
#include "generation/number.h"

namespace cmdgen::cli {
namespace {

std::string Placeholder(std::size_t number) {
  std::string text = "{";
  text += std::to_string(number);
  text += '}';
  return text;
}

// The item of a per-placeholder list for placeholder `number` (from 1), as
// given; empty when the list has none.
std::string ItemOf(const std::vector<std::string>& items, std::size_t number) {
  // A number of 0 or one past the end of the list gives "", so callers can test the item with
  // empty().
  return number >= 1 && number <= items.size() ? items[number - 1] : std::string();
}

// A number for a message: a whole one with all its digits, any other as the
// window writes numbers.
std::string NumberWords(double value) {
  // Infinities are named in words, since neither the digit path below nor a fraction fits them.
  if (std::isinf(value)) return value < 0 ? "minus infinity" : "infinity";
  // A whole value below 1e30 is printed in fixed form with no decimals, so every digit shows: 1e20
  // gives "100000000000000000000". At most 30 digits and a sign fit the 40-byte buffer; fractions
  // and larger values go to NumberToText.
  if (value == std::floor(value) && std::fabs(value) < 1e30) {
    std::array<char, 40> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value,
                                   std::chars_format::fixed, 0)
                         .ptr;
    return std::string(digits.data(), end);
  }
  return NumberToText(value);
}

// Start member `number` (from 1) of the start list, as given.
std::string StartMember(const CommandLine& line, std::size_t number) {
  // A missing start list splits as "", and the split follows the line's encoding so that
  // multi-byte characters are not cut.
  const TextArray members = SplitText(line.start_list.value_or(""), ",", line.encoding);
  return number >= 1 && number <= members.size() ? members[number - 1] : std::string();
}

// The placeholder's format item as given, "d" when the list has none.
std::string FormatItem(const CommandLine& line, std::size_t number) {
  const std::string item = ItemOf(line.format_items, number);
  // An empty item falls back to "d", the form a placeholder gets without one, so the message
  // always quotes a format.
  return item.empty() ? "d" : item;
}

bool IsMac(const CommandLine& line, std::size_t number) {
  // Every base other than kIp4 counts here, decimal and hex included; a number outside the
  // placeholder options gives false.
  const auto& placeholders = line.run_options.placeholders;
  return number >= 1 && number <= placeholders.size() &&
         placeholders[number - 1].base != NumberBase::kIp4;
}

// A whole number with all its digits.
std::string Whole(double value) { return std::to_string(static_cast<std::uint64_t>(value)); }

// The name of the address form of this base in lower case: "ip4", "mac", ...
std::string_view FormName(NumberBase base) {
  // Returns the name of the first lower-case form with this base, or an empty view when the table
  // has none.
  for (const AddressForm& form : kAddressForms) {
    if (form.base == base && !form.upper_case) return form.name;
  }
  return {};
}

// What an address form takes, after "--format 'ip4' takes".
std::string AddressesTaken(const CommandLine& line, std::size_t number) {
  if (IsMac(line, number)) {
    std::string examples;
    // Lists the example of each lower-case MAC form, joined by ", ", so the message shows every
    // accepted spelling once.
    for (const AddressForm& form : kAddressForms) {
      if (form.base == NumberBase::kIp4 || form.upper_case) continue;
      examples += (examples.empty() ? "" : ", ") + std::string(form.example);
    }
    return "a MAC address in one of its forms (" + examples + ") or a whole number from 0 to " +
           Whole(kMaxMac);
  }
  return "a dotted quad (each part 0 to 255) or a whole number from 0 to " + Whole(kMaxIp4);
}

// The addresses that a placeholder's form writes: "0.0.0.0 to 255.255.255.255".
std::string AddressRange(const CommandLine& line, std::size_t number) {
  // The number must be from 1 to the count of placeholder options. Both ends of the range are
  // written in the placeholder's own form and case.
  const PlaceholderOptions& options = line.run_options.placeholders[number - 1];
  return AddressText(0, options.base, options.upper_case) + " to " +
         AddressText(MaxAddress(options.base), options.base, options.upper_case);
}

std::string CountItemText(std::string_view option, std::string_view item, std::size_t number) {
  // The message states the range 1 to 2147483648 for the --every and --cycle items alike.
  return "the " + std::string(option) + " item " + Quoted(item) + " for placeholder " +
         Placeholder(number) + " is not a whole number from 1 to 2147483648";
}

std::string FormatItemText(std::string_view item, std::size_t number) {
  std::string text = "the " + OptionName(OptionId::kFormat) + " item " + Quoted(item) +
                     " for placeholder " + Placeholder(number) +
                     " is none of d, x, X, 0Nd, 0Nx, 0NX (N from 1 to " +
                     std::to_string(kMaxWidth) + ")";
  for (const AddressForm& form : kAddressForms) text += ", " + std::string(form.name);
  return text;
}

// Both a malformed --blocks value and an out-of-range one end up with this wording.
constexpr std::string_view kBlocksRange = "--blocks takes a whole number from 0 to 2147483648";

// The --values list that fills placeholder `number` (from 1): the one that
// begins nearest before it, since lists do not overlap; none where no list
// begins at or before it.
const ValuesFile* ListFilling(const CommandLine& line, std::size_t number) {
  const ValuesFile* found = nullptr;
  for (const ValuesFile& list : line.values_files) {
    // The list kept is the one with the largest start placeholder at or below the number: with
    // lists at 1 and 4, placeholder 5 gets the list at 4 and placeholder 3 the list at 1.
    if (list.placeholder <= number && (found == nullptr || list.placeholder > found->placeholder)) {
      found = &list;
    }
  }
  return found;
}

std::string ListName(std::string_view path) {
  // "-" names standard input, and any other path is quoted as given.
  return path == "-" ? "the list on standard input" : "the list " + Quoted(path);
}

std::string ListNameFor(const CommandLine& line, std::size_t number) {
  const ValuesFile* list = ListFilling(line, number);
  return list == nullptr ? "a list" : ListName(list->path);
}

// A --values argument as given, quoted: '2=names.txt'.
std::string ValuesArgument(const CommandLine& line, std::size_t list) {
  // An index past the list of --values arguments falls back to generic wording instead of reading
  // out of range.
  if (list >= line.values_files.size()) return "a --values list";
  const ValuesFile& values = line.values_files[list];
  return "the --values list " + Quoted(std::to_string(values.placeholder) + "=" + values.path);
}

std::string ListItemText(std::string_view option, std::string_view item, std::size_t number,
                         const std::string& list_name) {
  return "the " + std::string(option) + " item " + Quoted(item) + " for placeholder " +
         Placeholder(number) + " does not go with --values: " + Placeholder(number) +
         " takes its values from " + list_name + "; leave the item empty";
}

std::string EndWithListText(std::string_view end, const std::string& list_name) {
  return "the end number " + Quoted(end) + " does not go with --values 1=FILE: the lines of " +
         list_name + " make the blocks (give -n N for another number)";
}

// How the run reached a value: its start and, where given, its step.
std::string RunOf(const CommandLine& line, std::size_t number) {
  // The start member and the step item are quoted as typed, so the user sees what produced the
  // value.
  std::string text = "from the start " + Quoted(StartMember(line, number));
  if (const std::string step = ItemOf(line.step_items, number); !step.empty()) {
    text += " by the --step item " + Quoted(step);
  }
  return text;
}

// What the end and the start of placeholder 1 ask for, and how.
std::string TooManyBlocksText(const OptionProblem& problem, const CommandLine& line) {
  // A step as small as the smallest double asks for more than any number.
  const std::string asked = std::isinf(problem.value) ? "more blocks than a number holds"
                                                      : NumberWords(problem.value) + " blocks";
  // When the problem's list exists and fills placeholder 1, the block count comes from its lines
  // times the --every item. Otherwise it comes from the start, end, step and every of {1}.
  if (line.values_files.size() > problem.list && line.values_files[problem.list].placeholder == 1) {
    return "the run asks for " + asked +
           ", more than the 2147483648 that a run makes: {1} takes each of the " +
           std::to_string(problem.count) + " lines of " +
           ListName(line.values_files[problem.list].path) + " for the --every item " +
           Quoted(ItemOf(line.every_items, 1)) + " blocks (give -n N for fewer)";
  }
  std::string text = "the run asks for " + asked +
                     ", more than the 2147483648 that a run makes: {1} runs from the "
                     "start " +
                     Quoted(StartMember(line, 1)) + " to the end number " +
                     Quoted(line.end_number.value_or(""));
  if (const std::string step = ItemOf(line.step_items, 1); !step.empty()) {
    text += " by the --step item " + Quoted(step);
  }
  // The --every part is added only when an item was given for {1}.
  if (const std::string every = ItemOf(line.every_items, 1); !every.empty()) {
    text += ", each value for the --every item " + Quoted(every) + " blocks";
  }
  return text;
}

// Whether the text, without the spaces around it, is a whole dotted quad or
// MAC address; the form's --format item when it is.
std::optional<std::string_view> AddressFormOf(std::string_view text) {
  while (text.starts_with(' ')) text.remove_prefix(1);
  while (text.ends_with(' ')) text.remove_suffix(1);
  // A dotted quad is tested before a MAC address, and the note names the lower-case form the user
  // could pass to --format.
  if (ReadIp4(text)) return FormName(NumberBase::kIp4);
  if (ReadMac(text)) return FormName(NumberBase::kMacColons);
  return std::nullopt;
}

std::string AddressNote(std::string_view what, std::string_view text, std::size_t number,
                        std::string_view form, Encoding encoding) {
  // Shows the number that the window's rule reads from the text, next to the --format item that
  // would take it as an address.
  return "the " + std::string(what) + " " + Quoted(text) + " of " + Placeholder(number) +
         " reads as " + NumberToText(TextToNumber(text, encoding)) + ": --format " +
         std::string(form) +
         (form == FormName(NumberBase::kIp4) ? " writes addresses" : " writes MAC addresses");
}

// The numbers k of the placeholders "{k}" that the template holds, each
// once, in the order of their first appearance; digits without a leading
// zero, as the run finds them. A number too long to count is left out: no
// start list reaches it.
std::vector<std::size_t> PlaceholdersOf(std::string_view text, Encoding encoding) {
  std::vector<std::size_t> found;
  // The loop steps by whole characters, so a byte inside a multi-byte character is never taken for
  // "{".
  for (std::size_t at = 0; at < text.size(); at += detail::CharacterLength(text, at, encoding)) {
    // A "{" needs at least a first digit from 1 to 9 and one more byte after it, so "{0}" and
    // "{01}" are never placeholders.
    if (text[at] != '{' || at + 2 >= text.size() || text[at + 1] < '1' || text[at + 1] > '9') {
      continue;
    }
    std::size_t end = at + 1;
    std::size_t number = 0;
    // The end - at <= 9 test stops after nine digits. A tenth digit then fails the "}" test, so
    // "{1234567890}" is left out and the number cannot overflow.
    while (end < text.size() && text[end] >= '0' && text[end] <= '9' && end - at <= 9) {
      number = number * 10 + static_cast<std::size_t>(text[end] - '0');
      ++end;
    }
    if (end >= text.size() || text[end] != '}') continue;
    // The linear search keeps each number once, in the order it first appears: "{2}{1}{2}" gives
    // 2, 1.
    if (std::find(found.begin(), found.end(), number) == found.end()) found.push_back(number);
  }
  return found;
}

// Whether the text holds a full-width comma (U+FF0C) at a character start.
bool HoldsFullWidthComma(std::string_view text, Encoding encoding) {
  // The comma's bytes differ by encoding, and matching only at character starts keeps a match from
  // straddling two characters.
  const std::string_view comma = encoding == Encoding::kUtf8 ? "\xEF\xBC\x8C" : "\xA3\xAC";
  for (std::size_t at = 0; at < text.size(); at += detail::CharacterLength(text, at, encoding)) {
    if (text.substr(at).starts_with(comma)) return true;
  }
  return false;
}

}  // namespace

std::string TemplateName(const std::string& path) {
  return path == "-" ? "standard input" : Quoted(path);
}

std::string InputProblemText(const InputProblem& problem) {
  const std::string name = TemplateName(problem.path);
  // Only the kTooLarge wording uses what; the other causes quote the system's error text.
  const std::string_view what = problem.list ? "a list" : "a template";
  switch (problem.cause) {
    case InputProblem::Cause::kCannotOpen:
      return "cannot open " + name + ": " + std::strerror(problem.error);
    case InputProblem::Cause::kCannotRead:
      return "cannot read " + name + ": " + std::strerror(problem.error);
    case InputProblem::Cause::kTooLarge:
      // kTooLarge leaves the switch to share the size wording below.
      break;
  }
  std::string text = "cannot read " + name + ": ";
  // The size is optional: with it, the message reads "it holds N bytes, and a template may hold at
  // most 256 MiB"; without it, only the limit is given.
  if (problem.size) text += "it holds " + std::to_string(*problem.size) + " bytes, and ";
  return text + std::string(what) + " may hold at most 256 MiB";
}

std::string UsageProblemText(const UsageProblem& problem) {
  using Cause = UsageProblem::Cause;
  switch (problem.cause) {
    case Cause::kUnexpectedArgument:
      return "unexpected argument " + Quoted(problem.text);
    case Cause::kUnknownOption:
      if (problem.text.empty()) return "unknown option " + Quoted(problem.option);
      return "unknown option " + Quoted(problem.option) + " in " + Quoted(problem.text);
    case Cause::kNeedsValue:
      return "option " + Quoted(problem.option) + " needs a value";
    case Cause::kTakesNoValue:
      return "option " + Quoted(problem.option) + " takes no value";
    case Cause::kUnknownEncoding:
      return "unknown encoding " + Quoted(problem.text) + " for --encoding (use utf-8 or cp936)";
    case Cause::kUnknownLineEnd:
      return "unknown line end " + Quoted(problem.text) + " for --eol (use lf or crlf)";
    case Cause::kBadBlocks:
      return std::string(kBlocksRange) + ", not " + Quoted(problem.text);
    case Cause::kBadStep:
      return "the --step item " + Quoted(problem.text) + " for placeholder " +
             Placeholder(problem.placeholder) + " is not a number";
    case Cause::kBadFormat:
      return FormatItemText(problem.text, problem.placeholder);
    case Cause::kBadCount:
      return CountItemText(problem.option, problem.text, problem.placeholder);
    case Cause::kEmptyOutput:
      return "--output '' names no file: give a path, or \"-\" for standard output";
    case Cause::kTemplateTwice:
      return "give either --template or --template-file, not both";
    case Cause::kNoTemplate:
      return "no template: give --template TEXT or --template-file FILE";
    case Cause::kBadValues:
      return "--values takes K=FILE, a placeholder number K from 1 to " +
             std::to_string(kMaxListPlaceholder) + " and a file, not " + Quoted(problem.text);
    case Cause::kNoStart:
      return "missing --start LIST";
    case Cause::kNoStartWithLists:
      return "missing --start LIST: placeholder {1} takes no list, so it counts from a start "
             "number";
    case Cause::kEndAndBlocks:
      return "give either --end or --blocks, not both";
    case Cause::kEndWithList:
      return EndWithListText(problem.text, ListName(problem.file));
    case Cause::kNoEnd:
      return "missing --end NUMBER (or --blocks N)";
    case Cause::kInputTwice:
      return "standard input (\"-\") can be read only once: give files for the other lists or "
             "the template";
    case Cause::kListItem:
      return ListItemText(problem.option, problem.text, problem.placeholder,
                          ListName(problem.file));
    case Cause::kLfAndEol:
      return "give either --lf or --eol, not both";
  }
  // This is reached only by a cause value outside the listed ones, since every case returns.
  return {};
}

std::string OptionProblemText(const OptionProblem& problem, const CommandLine& line) {
  using Cause = OptionProblem::Cause;
  using Input = OptionProblem::Input;
  // These fragments are built once from the line as typed and shared by the cases below; a case
  // that does not need one simply ignores it.
  const std::size_t number = problem.placeholder;
  const std::string placeholder = "placeholder " + Placeholder(number);
  const std::string format = "--format " + Quoted(FormatItem(line, number));
  const std::string step = "the --step item " + Quoted(ItemOf(line.step_items, number));
  const std::string start = "the start " + Quoted(StartMember(line, number));
  switch (problem.cause) {
    case Cause::kZeroFirstStep:
      // Only placeholder 1 drives the number of blocks, so a zero step there can never reach the
      // end number.
      return step + " for placeholder {1} is 0, so its values never reach the end number " +
             Quoted(line.end_number.value_or(""));
    case Cause::kStepNotFinite:
      return step + " for " + placeholder + " is too large for a number (it reads as infinity)";
    case Cause::kHexNotWhole:
      // The same cause arises from a step or from a start, and problem.input picks which of the
      // two is quoted.
      if (problem.input == Input::kStep) {
        return step + " for " + placeholder + " has a fraction, and " + format +
               " writes whole numbers only";
      }
      return start + " of " + placeholder + " reads as " +
             NumberToText(TextToNumber(StartMember(line, number), line.encoding)) +
             ", which has a fraction, and " + format + " writes whole numbers only";
    case Cause::kHexOutOfRange:
      if (problem.input == Input::kStart) {
        return start + " of " + placeholder + " reads as " +
               NumberWords(TextToNumber(StartMember(line, number), line.encoding)) +
               ", beyond what " + format +
               " writes: whole numbers from -18446744073709549568 to 18446744073709549568";
      }
      return "the values of " + placeholder + " reach " + NumberWords(problem.value) + ", " +
             RunOf(line, number) + ", beyond what " + format +
             " writes: whole numbers from -18446744073709549568 to 18446744073709549568";
    case Cause::kWidthTooLarge:
      return FormatItemText(ItemOf(line.format_items, number), number);
    case Cause::kEveryOutOfRange:
      return CountItemText("--every", ItemOf(line.every_items, number), number);
    case Cause::kCycleOutOfRange:
      return CountItemText("--cycle", ItemOf(line.cycle_items, number), number);
    // Both address causes share one wording, chosen by input: a step with a fraction, a run that
    // goes past the form's range, or a start that is no address.
    case Cause::kAddressNotWhole:
    case Cause::kAddressOutOfRange:
      if (problem.input == Input::kStep) {
        return step + " for " + placeholder + " has a fraction, and " + format +
               " takes whole steps only";
      }
      if (problem.input == Input::kRun) {
        return "the values of " + placeholder + " reach " + NumberWords(problem.value) + ", " +
               RunOf(line, number) + ", beyond what " + format +
               " writes: " + AddressRange(line, number);
      }
      return start + " of " + placeholder + " is no address for " + format + ", which takes " +
             AddressesTaken(line, number);
    case Cause::kAddressEndOutOfRange:
      // The end number always belongs to placeholder 1, so the accepted addresses are those of
      // {1}.
      return "the end number " + Quoted(line.end_number.value_or("")) +
             " is no address for placeholder {1} with " + format + ", which takes " +
             AddressesTaken(line, 1);
    case Cause::kCycleWithEnd:
      // The wording depends on whether {1} takes its values from a list or counts from a start to
      // the end number.
      if (const ValuesFile* list = ListFilling(line, 1)) {
        return "the --cycle item " + Quoted(ItemOf(line.cycle_items, 1)) +
               " for placeholder {1} needs --blocks: without it, the run takes each line of " +
               ListName(list->path) + " once";
      }
      return "the --cycle item " + Quoted(ItemOf(line.cycle_items, 1)) +
             " for placeholder {1} needs --blocks: with an end number, {1} runs from its start "
             "to the end once";
    case Cause::kTooManyBlocks:
      return TooManyBlocksText(problem, line);
    case Cause::kListTooLarge:
      // The list is named through ListFilling, so a placeholder that is covered by a list starting
      // at a lower number still finds its file.
      return "cannot read " + ListNameFor(line, number) + ": a list may hold at most 256 MiB";
    case Cause::kListPlaceholderOutOfRange:
      return "--values takes a placeholder number from 1 to " +
             std::to_string(kMaxListPlaceholder) + ", not " + std::to_string(number);
    case Cause::kListRagged:
      return "line " + std::to_string(problem.line) + " of " + ListNameFor(line, number) +
             " holds " + std::to_string(problem.count) +
             " values separated by tabs, and line 1 holds " + std::to_string(problem.expected) +
             "; every line of a list must hold as many";
    case Cause::kListsOverlap:
      return ValuesArgument(line, problem.list) + " fills " + placeholder +
             ", which an earlier --values list fills too";
    case Cause::kListTooShort:
      return ListNameFor(line, number) + " has " + std::to_string(problem.count) +
             (problem.count == 1 ? " line" : " lines") + ", and the run needs " +
             std::to_string(problem.expected) +
             "; nothing is repeated unless --cycle says so (or give fewer blocks with -n)";
    case Cause::kStartForList:
      return "the start member " + Quoted(StartMember(line, number)) + " for " + placeholder +
             " does not go with --values: " + Placeholder(number) + " takes its values from " +
             ListNameFor(line, number) + "; leave it empty (-s 1,,5)";
    case Cause::kStepForList:
      return ListItemText("--step", ItemOf(line.step_items, number), number,
                          ListNameFor(line, number));
    case Cause::kFormatForList:
      return ListItemText("--format", ItemOf(line.format_items, number), number,
                          ListNameFor(line, number));
    case Cause::kEndWithList:
      return EndWithListText(line.end_number.value_or(""), ListNameFor(line, 1));
    case Cause::kNoValues:
      return placeholder +
             " has neither a start number nor a list: give its start number in --start, or its "
             "values with --values " +
             std::to_string(number) + "=FILE";
    case Cause::kBlocksOutOfRange:
      // kBlocksOutOfRange leaves the switch and quotes blocks_text as typed.
      break;
  }
  return std::string(kBlocksRange) + ", not " + Quoted(line.blocks_text);
}

std::string NoBlockText(const NoBlock& reason, const CommandLine& line) {
  switch (reason.cause) {
    case NoBlock::Cause::kNoStartMember:
      return "no block to write: the start list " + Quoted(line.start_list.value_or("")) +
             " holds no start number";
    case NoBlock::Cause::kNoneAsked:
      return "no block to write: --blocks is 0";
    case NoBlock::Cause::kEmptyList:
      return "no block to write: " + ListNameFor(line, 1) + " of placeholder {1} holds no line";
    case NoBlock::Cause::kEndBeforeFirst:
      break;
  }
  // A negative step means the run counts down, so the end number is wrong for being above the
  // first start rather than below it, and the step is quoted as well.
  const bool down = reason.step < 0;
  std::string text = "no block to write: the end number " + Quoted(line.end_number.value_or("")) +
                     " reads as " + std::to_string(reason.last) + (down ? ", above" : ", below") +
                     " the first start number " + Quoted(reason.first_text) + ", which reads as " +
                     std::to_string(reason.first);
  if (down) text += ", and the step of {1} is " + NumberToText(reason.step);
  return text;
}

// Collects three kinds of notes: a full-width comma in the start list, a start or end given as an
// address for a placeholder with a number form, and used placeholders that neither a start member
// nor a list fills.
std::vector<std::string> RunNotes(const CommandLine& line, std::string_view template_text,
                                  const RunPlan& plan) {
  std::vector<std::string> notes;
  const std::string start_list = line.start_list.value_or("");
  // Only "," separates the start numbers, as the window has it; a Chinese
  // input method types the full-width one.
  if (HoldsFullWidthComma(start_list, line.encoding)) {
    notes.push_back("the start list " + Quoted(start_list) +
                    " holds a full-width comma (U+FF0C), which does not separate start numbers; "
                    "only \",\" does");
  }
  const TextArray members = SplitText(start_list, ",", line.encoding);
  const std::vector<std::size_t> used = PlaceholdersOf(template_text, line.encoding);
  const auto is_address = [&](std::size_t number) {
    const auto& placeholders = line.run_options.placeholders;
    // A number beyond the placeholder options is taken as a plain number, so address-looking text
    // there still gets a note.
    if (number > placeholders.size()) return false;
    const NumberBase base = placeholders[number - 1].base;
    return base != NumberBase::kDecimal && base != NumberBase::kHexLower &&
           base != NumberBase::kHexUpper;
  };
  // An address given where a number is read: the window's rule reads the
  // number it begins with. Member 1 always counts, since it sets the first
  // block; any other only where its placeholder is in the template.
  for (std::size_t number = 1; number <= members.size(); ++number) {
    // Member 1 is checked even when the template lacks {1}, because it sets the first block.
    const bool read = number == 1 || std::find(used.begin(), used.end(), number) != used.end();
    if (!read || is_address(number)) continue;
    if (const auto form = AddressFormOf(members[number - 1])) {
      notes.push_back(AddressNote("start", members[number - 1], number, *form, line.encoding));
    }
  }
  // The end number belongs to {1}, so it is checked only when {1} has a start member and a number
  // form.
  if (line.end_number && !members.empty() && !is_address(1)) {
    if (const auto form = AddressFormOf(*line.end_number)) {
      notes.push_back(AddressNote("end", *line.end_number, 1, *form, line.encoding));
    }
  }
  std::vector<std::size_t> missing;
  for (const std::size_t number : used) {
    // A used placeholder counts as missing when no start member reaches it and the plan gives it
    // no list: with template "{1} {2} {3}" and start "1", both {2} and {3} are missing.
    if (number > members.size() && !plan.TakesList(number)) missing.push_back(number);
  }
  // Without any start member no note is made here, even when placeholders are missing.
  if (!missing.empty() && !members.empty()) {
    std::string names;
    for (std::size_t i = 0; i < missing.size(); ++i) {
      // The names are joined as in English: "{2}, {3} and {4}".
      if (i > 0) names += i + 1 == missing.size() ? " and " : ", ";
      names += Placeholder(missing[i]);
    }
    const bool one = missing.size() == 1;
    notes.push_back("the template holds " + names + ", but the start list " + Quoted(start_list) +
                    " has " + std::to_string(members.size()) +
                    (members.size() == 1 ? " start number" : " start numbers") + ", so " +
                    (one ? "it stays" : "they stay") + " as written in every block");
  }
  return notes;
}

std::vector<std::string> EditorFileNotes(const CommandLine& line, std::string_view bytes) {
  std::vector<std::string> notes;
  // Only a template read from a file gets these notes; --template text has no editor line ends to
  // warn about.
  if (!line.template_file) return notes;
  const std::string name = TemplateName(*line.template_file);
  // The byte order mark is noted only when normalize_lines is unset; the note itself points the
  // user to --eol.
  if (!line.normalize_lines && bytes.starts_with(kByteOrderMark)) {
    notes.push_back(name +
                    " begins with a byte order mark, which every block repeats; "
                    "--eol crlf or --eol lf drops it");
  }
  // Any single LF without a CR before it triggers the note, unless a line end was given
  // explicitly.
  if (!line.line_end_given && HasLoneLf(bytes)) {
    notes.push_back(name +
                    " has LF line ends, and each block ends with CR LF; for a file from an "
                    "editor give --eol crlf or --eol lf");
  }
  return notes;
}

}  // namespace cmdgen::cli
