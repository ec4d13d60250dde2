// One run of the generation procedure, planned once: the start list split and
// read, the step bounds, the compiled template. Every front end asks the plan,
// never the texts, how many blocks a run makes, how large it is and why it
// makes none, and takes its blocks or pieces from it.
#ifndef CMDGEN_GENERATION_RUN_PLAN_H_
#define CMDGEN_GENERATION_RUN_PLAN_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "generation/address.h"
#include "generation/consumers.h"
#include "generation/text.h"
#include "generation/value_list.h"

namespace cmdgen {

/// The most blocks that a run makes: the step offset is a 32-bit signed
/// integer, so it runs from 0 to 2147483647.
inline constexpr std::int64_t kMaxBlocks = std::int64_t{1} << 31;

/// The widest zero-filled value text that a placeholder may ask for.
inline constexpr std::size_t kMaxWidth = 32;

/// The line end written after every block.
enum class LineEnd {
  kCrLf,  // "\r\n", as the window's output box takes it
  kLf,    // "\n"
};

/// The bytes of a line end.
/// LineEndText(LineEnd::kCrLf) -> "\r\n"
std::string_view LineEndText(LineEnd line_end);

/// The options of one placeholder. The defaults write what the window writes.
struct PlaceholderOptions {
  /// What the value grows by from one block to the next: the value of block
  /// j (from 0) is start + j * step, one double multiplication and one double
  /// addition, so a step of 1 gives the window's start + j exactly.
  double step = 1.0;
  /// The text after its sign, if any, filled with "0" in front up to this
  /// many characters, at most kMaxWidth: -7 with width 3 is "-007"; 0, or a
  /// width that the text reaches already, changes nothing.
  std::size_t width = 0;
  NumberBase base = NumberBase::kDecimal;
  /// How many blocks in a row share a value, from 1 to kMaxBlocks: the
  /// value of block j is start + i * step with i = floor(j / every).
  std::int64_t every = 1;
  /// How many values the placeholder takes before it starts again from its
  /// start, from 1 to kMaxBlocks; i is then taken modulo the cycle. None
  /// never starts again. For every = 48 and cycle = 2 the blocks 0 to 191
  /// take i = 0 (48 times), 1 (48 times), 0, 1.
  std::optional<std::int64_t> cycle = std::nullopt;
  /// For a MAC address: capital hexadecimal digits, "00:1A:2B:3C:4D:5E".
  bool upper_case = false;

  friend bool operator==(const PlaceholderOptions&, const PlaceholderOptions&) = default;
};

/// The most placeholders that a list may begin at: {1} to {1000000}.
inline constexpr std::size_t kMaxListPlaceholder = 1000000;

/// Values taken from the lines of a text instead of counted: placeholder
/// `placeholder` takes the first value of each line, and the placeholders
/// after it the further values where tabs separate them (SplitList). The
/// value of block j (from 0) is line i, i = floor(j / every) modulo the
/// cycle, as for numbers; the values are the lines' bytes as they are.
struct ValueList {
  /// The placeholder of the first column, from 1 to kMaxListPlaceholder.
  std::size_t placeholder = 1;
  /// The list text, at most kMaxListBytes; the plan takes it over, so a front
  /// end moves it in rather than keeping a copy.
  std::string text;
};

/// What a run may do beyond the window's run. The defaults are the window's
/// run, byte for byte.
struct RunOptions {
  /// The options of placeholder k at index k - 1; a placeholder without an
  /// entry takes the defaults.
  std::vector<PlaceholderOptions> placeholders = {};
  /// The number of blocks, from 0 to kMaxBlocks, in place of the end number.
  /// With an end number the run makes the number of values of placeholder 1
  /// from its start to the end times its every, at most kMaxBlocks; with
  /// {1} from a list, its lines times its every.
  std::optional<std::int64_t> blocks = {};
  /// The lists, each filling placeholders that no other list fills and
  /// whose start members are empty or absent.
  std::vector<ValueList> lists = {};
};

/// Why a run makes no block, with the texts and numbers as read.
struct NoBlock {
  enum class Cause {
    kNoStartMember,   // the start list holds no member at all
    kEndBeforeFirst,  // the end number lies before the first start number
    kNoneAsked,       // RunOptions::blocks is 0
    kEmptyList,       // placeholder 1 takes its values from a list without a line
  };
  Cause cause;
  /// Start member 1 as typed, and its number truncated and kept in 32 bits
  /// (0 when there is no member); for an ip4 placeholder 1 the address's
  /// whole number.
  std::string_view first_text;
  std::int64_t first = 0;
  /// The end number truncated and kept in 32 bits, or the address's number.
  std::int64_t last = 0;
  /// The first placeholder's step: the end lies below the first start number
  /// for a positive step and above it for a negative one.
  double step = 1.0;
};

/// Options that cannot make a run; nothing is made or measured.
struct OptionProblem {
  enum class Cause {
    kZeroFirstStep,     // placeholder 1's step is 0, so the blocks never reach the end
    kStepNotFinite,     // a step is infinite or not a number
    kHexNotWhole,       // a hexadecimal placeholder's start or step has a fraction
    kHexOutOfRange,     // a hexadecimal value of the run lies beyond 64 bits
    kWidthTooLarge,     // a width beyond kMaxWidth
    kBlocksOutOfRange,  // RunOptions::blocks lies outside 0 .. kMaxBlocks
    kEveryOutOfRange,   // an every lies outside 1 .. kMaxBlocks
    kCycleOutOfRange,   // a cycle lies outside 1 .. kMaxBlocks
    kCycleWithEnd,      // placeholder 1 has a cycle, and the run an end number
    // For the address forms, ip4 and the MAC forms:
    kAddressNotWhole,    // a start that is neither an address nor a whole number, or a step with a
                         // fraction
    kAddressOutOfRange,  // a value of the run outside the addresses
    kAddressEndOutOfRange,  // placeholder 1's end number is no address of its form
    // With options beyond the window's (a step other than 1, an every, an
    // address as placeholder 1, a list for placeholder 1), the end number or
    // the list's lines ask for more than kMaxBlocks blocks; the window's own
    // run is cut at kMaxBlocks instead.
    kTooManyBlocks,
    // For the lists, RunOptions::lists[list]:
    kListTooLarge,               // it holds more than kMaxListBytes
    kListPlaceholderOutOfRange,  // its placeholder lies outside 1 .. kMaxListPlaceholder
    kListRagged,                 // line `line` holds `count` values, the first line `expected`
    kListsOverlap,               // it fills a placeholder that an earlier list fills
    kListTooShort,               // it has `count` lines, and the run needs `expected`
    kStartForList,               // the placeholder's start member is not empty
    kStepForList,                // the placeholder's step is not 1
    kFormatForList,              // the placeholder's width, base or letter case is not the default
    kEndWithList,                // placeholder 1 takes a list, and the run an end number
    kNoValues,                   // the placeholder has neither a start member nor a list, though
                                 // a list fills one after it
  };
  /// The input that the problem lies in, for the ones that may lie in more
  /// than one: a start, a step, or the run that both make together.
  enum class Input {
    kOption,  // the option that the cause names
    kStart,   // the placeholder's start member
    kStep,    // the placeholder's step
    kRun,     // the values that the start and the step reach over the run
  };
  Cause cause;
  /// The placeholder, from 1; 0 for kBlocksOutOfRange. For the list causes
  /// the list's first placeholder, except for kStartForList, kStepForList and
  /// kFormatForList, which name the placeholder itself.
  std::size_t placeholder = 0;
  Input input = Input::kOption;
  /// For kRun, the value that leaves the range; for kTooManyBlocks, the
  /// number of blocks asked for (an infinity where it passes every double).
  double value = 0;
  /// For the list causes: the list's index in RunOptions::lists; for
  /// kTooManyBlocks, that of the list of placeholder 1 where it has one.
  std::size_t list = 0;
  /// For kListRagged the line, from 1.
  std::int64_t line = 0;
  /// For kListRagged the values of that line; for kListTooShort the lines;
  /// for kTooManyBlocks from the list of placeholder 1, its lines.
  std::int64_t count = 0;
  /// For kListRagged the values of the first line; for kListTooShort the
  /// lines that the run needs.
  std::int64_t expected = 0;
};

/// The size of a run with its line ends.
struct RunMeasure {
  /// The number of blocks.
  std::int64_t blocks = 0;
  /// The bytes of all blocks with the line end after each.
  std::uint64_t bytes = 0;
  /// The line breaks, a CR LF, a lone CR and a lone LF each counting one; a
  /// block that ends in CR followed by an LF line end makes one, not two.
  std::uint64_t line_breaks = 0;
  /// True when the bytes and the line breaks are exact; false when they are
  /// upper bounds that the run never exceeds. The blocks are always exact,
  /// and the line breaks too unless an empty value from a list can join a CR
  /// and an LF around it.
  bool exact = true;

  friend bool operator==(const RunMeasure&, const RunMeasure&) = default;
};

namespace detail {
struct RunPlanState;
}  // namespace detail

/// One planned run. The plan keeps its own copy of the template and takes
/// over the lists' texts; the start list and the end number are read once,
/// when it is made.
/// RunPlan("vlan {1}", "5.7", "7.9").blocks() -> 3
class RunPlan {
 public:
  RunPlan(std::string_view template_text, std::string_view start_list, std::string_view end_number,
          Encoding encoding = Encoding::kUtf8, RunOptions options = {});
  RunPlan(RunPlan&&) noexcept;
  RunPlan& operator=(RunPlan&&) noexcept;
  ~RunPlan();

  /// The number of blocks; 0 when there is an option problem.
  /// RunPlan("x", "1124,1", "1146").blocks() -> 23
  std::int64_t blocks() const;

  /// Why the run makes no block; nothing when it makes one, or when the
  /// options have a problem.
  /// RunPlan("x", "5", "4").why_no_block()->cause -> NoBlock::Cause::kEndBeforeFirst
  std::optional<NoBlock> why_no_block() const;

  /// What keeps the options from making a run; nothing for usable options.
  const std::optional<OptionProblem>& option_problem() const;

  /// Whether placeholder `placeholder` (from 1) takes its values from a
  /// list; false for every placeholder when the options have a problem.
  /// RunPlan("{1}", "", "", Encoding::kUtf8, {.lists = {{1, "a\tb\n"}}}).TakesList(2) -> true
  bool TakesList(std::size_t placeholder) const;

  /// The size of the run without making it: whole and decimal start values
  /// are counted decade by decade, IPv4 addresses byte by byte; the bytes are
  /// exact for whole values, for decimal fractions that keep their digits,
  /// for addresses and for small runs, elsewhere an upper bound.
  /// RunPlan("vlan {1}\r\nquit", "8", "11").Measure(LineEnd::kCrLf) -> {4, 58, 8, true}
  RunMeasure Measure(LineEnd line_end) const;

  /// The exact size: Measure, or where that gives only a bound, a run made
  /// and counted without keeping its blocks.
  /// RunPlan("{1}", "0.1", "3").MeasureExactly(LineEnd::kLf) -> {4, 16, 4, true}
  RunMeasure MeasureExactly(LineEnd line_end) const;

  /// Hands each block to `consume` as soon as it is built; false from the
  /// consumer ends the run at once, and an exception passes to the caller.
  /// RunPlan("vlan {1}", "5.7", "7.9").Generate(f) -> f("vlan 5.7"), f("vlan 6.7"), f("vlan 7.7")
  void Generate(BlockConsumer consume) const;

  /// The same run in pieces for a writer: each block followed by the line
  /// end, each piece holding whole blocks and at most `piece_size` bytes,
  /// except that a block longer than that comes alone. The blocks are built
  /// in the piece itself, and each piece says how many it holds.
  /// RunPlan("{1}", "8", "11").GeneratePieces(LineEnd::kLf, f, 4)
  ///   -> f({"8\n9\n", 2}), f({"10\n", 1}), f({"11\n", 1})
  void GeneratePieces(LineEnd line_end, PieceConsumer consume,
                      std::size_t piece_size = std::size_t{64} << 10) const;

 private:
  std::unique_ptr<detail::RunPlanState> state_;
};

}  // namespace cmdgen

#endif  // CMDGEN_GENERATION_RUN_PLAN_H_
