#include "generation/run_plan.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <variant>

#include "generation/compiled_run.h"
#include "generation/compiled_template.h"
#include "generation/measure.h"
#include "generation/number.h"
#include "generation/round_by_round_run.h"
#include "generation/run_lists.h"
#include "generation/value_text.h"

namespace cmdgen {
namespace detail {

// The runs refer to the template, the members and the options, so the state
// stays where it was made, behind the plan's pointer.
struct RunPlanState {
  Text template_text;
  Encoding encoding = Encoding::kUtf8;
  // The start members, one per placeholder: those beyond the start list,
  // which lists fill, are empty.
  TextArray members;
  std::vector<PlaceholderOptions> options;
  RunLists lists;
  std::optional<OptionProblem> problem;
  std::optional<NoBlock> no_block;
  // The members that the start list gave.
  std::size_t given_members = 0;
  std::int64_t blocks = 0;
  // Chosen once: the compiled run where the order of replacements does not
  // matter, else the run made round by round; none without blocks.
  std::variant<std::monostate, CompiledRun, RoundByRoundRun> run;
};

namespace {

// 2^64, the first magnitude that a hexadecimal value cannot have.
constexpr double kTwo64 = 18446744073709551616.0;

bool IsWhole(double value) { return std::isfinite(value) && value == std::floor(value); }

std::int32_t ReadBound(std::string_view text, Encoding encoding) {
  return LowBits32(TruncateToInteger(TextToNumber(text, encoding)));
}

// The number of blocks from first to last by `step`: for a positive step
// floor((last - first) / step) + 1 when last >= first, for a negative one
// floor((first - last) / -step) + 1 when last <= first, none otherwise; the
// division is a double division. A step of 1 gives last - first + 1. Not
// cut to kMaxBlocks: a tiny step may ask for more blocks than any double.
double BlocksBetween(std::int64_t first, std::int64_t last, double step) {
  if (step > 0 ? last < first : last > first) return 0;
  const auto distance = static_cast<double>(last - first);
  return std::floor(distance / step) + 1;
}

std::optional<OptionProblem> CheckOptions(const RunOptions& options) {
  if (options.blocks && (*options.blocks < 0 || *options.blocks > kMaxBlocks)) {
    return OptionProblem{OptionProblem::Cause::kBlocksOutOfRange, 0};
  }
  for (std::size_t i = 0; i < options.placeholders.size(); ++i) {
    const PlaceholderOptions& placeholder = options.placeholders[i];
    if (!std::isfinite(placeholder.step)) {
      return OptionProblem{OptionProblem::Cause::kStepNotFinite, i + 1};
    }
    if (placeholder.width > kMaxWidth) {
      return OptionProblem{OptionProblem::Cause::kWidthTooLarge, i + 1};
    }
    if (placeholder.every < 1 || placeholder.every > kMaxBlocks) {
      return OptionProblem{OptionProblem::Cause::kEveryOutOfRange, i + 1};
    }
    if (placeholder.cycle && (*placeholder.cycle < 1 || *placeholder.cycle > kMaxBlocks)) {
      return OptionProblem{OptionProblem::Cause::kCycleOutOfRange, i + 1};
    }
    // With an end number, placeholder 1 runs from its start to the end once.
    if (i == 0 && placeholder.cycle && !options.blocks) {
      return OptionProblem{OptionProblem::Cause::kCycleWithEnd, 1};
    }
    // With a number of blocks given, the first step decides nothing.
    if (i == 0 && placeholder.step == 0 && !options.blocks) {
      return OptionProblem{OptionProblem::Cause::kZeroFirstStep, 1};
    }
  }
  return std::nullopt;
}

// Takes over the lists' texts and checks them, and what they ask of the
// other options.
std::optional<OptionProblem> StoreLists(RunPlanState& plan, std::vector<ValueList>& lists) {
  using Cause = OptionProblem::Cause;
  std::vector<StoredList> stored;
  for (std::size_t l = 0; l < lists.size(); ++l) {
    ValueList& list = lists[l];
    OptionProblem problem{
        .cause = Cause::kListTooLarge, .placeholder = list.placeholder, .list = l};
    if (list.placeholder < 1 || list.placeholder > kMaxListPlaceholder) {
      problem.cause = Cause::kListPlaceholderOutOfRange;
      return problem;
    }
    if (list.text.size() > kMaxListBytes) return problem;
    stored.push_back(StoreList(std::move(list.text), list.placeholder - 1, plan.encoding));
    const ListShape& shape = stored.back().shape;
    if (shape.ragged_line != 0) {
      problem.cause = Cause::kListRagged;
      problem.line = shape.ragged_line;
      problem.count = static_cast<std::int64_t>(shape.ragged_columns);
      problem.expected = static_cast<std::int64_t>(shape.columns);
      return problem;
    }
  }
  std::optional<RunLists::Overlap> overlap;
  plan.lists = RunLists(std::move(stored), overlap);
  if (overlap)
    return OptionProblem{
        .cause = Cause::kListsOverlap, .placeholder = overlap->member + 1, .list = overlap->list};
  return std::nullopt;
}

// What the start list and the options ask of the placeholders that lists
// fill, and the start members of the others.
std::optional<OptionProblem> CheckListedPlaceholders(const RunPlanState& plan) {
  using Cause = OptionProblem::Cause;
  if (plan.lists.empty()) return std::nullopt;
  for (std::size_t k = 0; k < plan.members.size(); ++k) {
    if (!plan.lists.Listed(k)) {
      if (k >= plan.given_members) {
        return OptionProblem{Cause::kNoValues, k + 1};
      }
      continue;
    }
    const std::size_t list = plan.lists.IndexOf(k);
    if (!plan.members[k].empty())
      return OptionProblem{.cause = Cause::kStartForList, .placeholder = k + 1, .list = list};
    const PlaceholderOptions options = OptionsOf(plan.options, k);
    if (options.step != 1.0)
      return OptionProblem{.cause = Cause::kStepForList, .placeholder = k + 1, .list = list};
    if (options.width != 0 || options.base != NumberBase::kDecimal || options.upper_case) {
      return OptionProblem{.cause = Cause::kFormatForList, .placeholder = k + 1, .list = list};
    }
  }
  return std::nullopt;
}

// The lines that the run's blocks take of each list, against those it has.
std::optional<OptionProblem> CheckListLengths(const RunPlanState& plan) {
  if (plan.blocks == 0) return std::nullopt;
  const auto& lists = plan.lists.lists();
  for (std::size_t l = 0; l < lists.size(); ++l) {
    const StoredList& list = lists[l];
    std::int64_t needed = 0;
    for (std::size_t c = 0; c < list.shape.columns; ++c) {
      const PlaceholderOptions options = OptionsOf(plan.options, list.first_member + c);
      std::int64_t lines = (plan.blocks - 1) / options.every + 1;
      if (options.cycle) lines = std::min(lines, *options.cycle);
      needed = std::max(needed, lines);
    }
    if (needed > list.shape.rows) {
      OptionProblem problem{.cause = OptionProblem::Cause::kListTooShort,
                            .placeholder = list.first_member + 1,
                            .list = l};
      problem.count = list.shape.rows;
      problem.expected = needed;
      return problem;
    }
  }
  return std::nullopt;
}

bool IsAddressOf(NumberBase base, double value) {
  return IsWhole(value) && value >= 0 && value <= MaxAddress(base);
}

// Hexadecimal values must be whole and below 2^64 in magnitude over the
// whole run, addresses whole and from 0 to kMaxIp4; the values run straight
// from the first to the last, so both ends tell.
std::optional<OptionProblem> CheckValueRanges(const RunPlanState& plan) {
  using Cause = OptionProblem::Cause;
  const std::size_t count = std::min(plan.options.size(), plan.members.size());
  for (std::size_t k = 0; k < count; ++k) {
    const PlaceholderOptions& options = plan.options[k];
    if (options.base == NumberBase::kDecimal) continue;
    const bool address = IsAddress(options.base);
    const double start = StartValue(plan.members[k], options, plan.encoding);
    const Cause not_whole = address ? Cause::kAddressNotWhole : Cause::kHexNotWhole;
    if (!IsWhole(start)) return OptionProblem{not_whole, k + 1, OptionProblem::Input::kStart};
    if (!IsWhole(options.step)) {
      return OptionProblem{not_whole, k + 1, OptionProblem::Input::kStep};
    }
    // An address as placeholder 1 sets where the blocks begin.
    if (address && !IsAddressOf(options.base, start)) {
      return OptionProblem{Cause::kAddressOutOfRange, k + 1, OptionProblem::Input::kStart};
    }
    if (!address && !(std::fabs(start) < kTwo64)) {
      return OptionProblem{Cause::kHexOutOfRange, k + 1, OptionProblem::Input::kStart};
    }
    if (plan.blocks == 0) continue;
    // The values run straight from index 0 to the largest index taken.
    std::int64_t top = (plan.blocks - 1) / options.every;
    if (options.cycle) top = std::min(top, *options.cycle - 1);
    const double last = start + static_cast<double>(top) * options.step;
    if (address ? !IsAddressOf(options.base, last) : !(std::fabs(last) < kTwo64)) {
      return OptionProblem{address ? Cause::kAddressOutOfRange : Cause::kHexOutOfRange, k + 1,
                           OptionProblem::Input::kRun, last};
    }
  }
  return std::nullopt;
}

// Calls `action` with the plan's run; nothing when there is none.
template <typename Action>
void WithRun(const RunPlanState& plan, Action&& action) {
  std::visit(
      [&](const auto& run) {
        if constexpr (!std::is_same_v<std::remove_cvref_t<decltype(run)>, std::monostate>) {
          action(run);
        }
      },
      plan.run);
}

}  // namespace
}  // namespace detail

std::string_view LineEndText(LineEnd line_end) {
  return line_end == LineEnd::kCrLf ? std::string_view("\r\n") : std::string_view("\n");
}

RunPlan::RunPlan(std::string_view template_text, std::string_view start_list,
                 std::string_view end_number, Encoding encoding, RunOptions options)
    : state_(std::make_unique<detail::RunPlanState>()) {
  detail::RunPlanState& plan = *state_;
  plan.template_text.assign(template_text);
  plan.encoding = encoding;
  plan.options = options.placeholders;
  plan.problem = detail::CheckOptions(options);
  // A step of 0 for {1} stops no list: it is a step where a list allows none.
  for (std::size_t l = 0; l < options.lists.size(); ++l) {
    if (plan.problem && plan.problem->cause == OptionProblem::Cause::kZeroFirstStep &&
        options.lists[l].placeholder == 1) {
      plan.problem =
          OptionProblem{.cause = OptionProblem::Cause::kStepForList, .placeholder = 1, .list = l};
    }
  }
  if (plan.problem) return;
  plan.problem = detail::StoreLists(plan, options.lists);
  if (plan.problem) return;
  plan.members = SplitText(start_list, ",", encoding);
  plan.given_members = plan.members.size();
  if (plan.members.size() < plan.lists.end()) plan.members.resize(plan.lists.end());
  plan.problem = detail::CheckListedPlaceholders(plan);
  if (plan.problem) return;
  const double first_step = plan.options.empty() ? 1.0 : plan.options.front().step;
  NoBlock no_block{NoBlock::Cause::kNoStartMember, {}, 0, 0, first_step};
  // An address as placeholder 1 runs between whole addresses, not between
  // numbers cut to 32-bit signed ones.
  const NumberBase first_base =
      plan.options.empty() ? NumberBase::kDecimal : plan.options.front().base;
  const bool address_first = IsAddress(first_base);
  if (plan.lists.Listed(0)) {
    // The list of {1} sets the length; an end number has no say.
    if (!options.blocks && !end_number.empty()) {
      plan.problem = OptionProblem{.cause = OptionProblem::Cause::kEndWithList,
                                   .placeholder = 1,
                                   .list = plan.lists.IndexOf(0)};
      return;
    }
    const std::int64_t every = plan.options.empty() ? 1 : plan.options.front().every;
    // At most 2^28 lines (a list's bytes are bounded) times an every of at
    // most 2^31: no overflow. More blocks than a run makes are refused, as
    // for an end number.
    const std::int64_t asked = plan.lists.ListOf(0).shape.rows * every;
    if (!options.blocks && asked > kMaxBlocks) {
      plan.problem = OptionProblem{.cause = OptionProblem::Cause::kTooManyBlocks,
                                   .placeholder = 1,
                                   .input = OptionProblem::Input::kRun,
                                   .value = static_cast<double>(asked),
                                   .list = plan.lists.IndexOf(0),
                                   .count = plan.lists.ListOf(0).shape.rows};
      return;
    }
    plan.blocks = options.blocks.value_or(asked);
    no_block.cause = options.blocks ? NoBlock::Cause::kNoneAsked : NoBlock::Cause::kEmptyList;
  } else if (!options.blocks && address_first) {
    // A dotted quad, or one number and nothing else, cut toward zero.
    const double end = std::trunc(detail::StartValue(end_number, plan.options.front(), encoding));
    if (!(end >= 0 && end <= MaxAddress(first_base))) {
      plan.problem = OptionProblem{OptionProblem::Cause::kAddressEndOutOfRange, 1};
      return;
    }
    no_block.last = static_cast<std::int64_t>(end);
  } else if (!options.blocks) {
    no_block.last = detail::ReadBound(end_number, encoding);
  }
  if (!plan.lists.Listed(0) && !plan.members.empty()) {
    no_block.first_text = plan.members.front();
    if (address_first) {
      // A start beyond the addresses makes no block here; the range check
      // below reports it.
      const double start = detail::StartValue(plan.members.front(), plan.options.front(), encoding);
      no_block.first =
          detail::IsAddressOf(first_base, start) ? static_cast<std::int64_t>(start) : 0;
    } else {
      no_block.first = detail::ReadBound(plan.members.front(), encoding);
    }
    if (options.blocks) {
      plan.blocks = *options.blocks;
      no_block.cause = NoBlock::Cause::kNoneAsked;
    } else {
      const std::int64_t every = plan.options.empty() ? 1 : plan.options.front().every;
      const double asked = detail::BlocksBetween(no_block.first, no_block.last, first_step) *
                           static_cast<double>(every);
      // The window's own run, a step of 1 between 32-bit bounds, may ask for
      // up to 2^32 blocks and makes the first 2^31; a run with options says
      // so instead of making fewer blocks than it was asked for.
      const bool window_run = first_step == 1.0 && every == 1 && !address_first;
      if (asked > static_cast<double>(kMaxBlocks) && !window_run) {
        plan.problem = OptionProblem{OptionProblem::Cause::kTooManyBlocks, 1,
                                     OptionProblem::Input::kRun, asked};
        return;
      }
      plan.blocks = static_cast<std::int64_t>(std::min(asked, static_cast<double>(kMaxBlocks)));
      no_block.cause = NoBlock::Cause::kEndBeforeFirst;
    }
  }
  plan.problem = detail::CheckValueRanges(plan);
  if (!plan.problem) plan.problem = detail::CheckListLengths(plan);
  if (plan.problem) {
    plan.blocks = 0;
    return;
  }
  if (plan.blocks == 0) {
    plan.no_block = no_block;
    return;
  }
  auto compiled = detail::CompileTemplate(plan.template_text, plan.members.size(), encoding);
  // A list value that holds a "{" can complete a placeholder of a later
  // round; with one placeholder there is no later round.
  if (compiled && plan.members.size() > 1 &&
      std::any_of(compiled->members_used.begin(), compiled->members_used.end(),
                  [&](std::size_t k) { return plan.lists.MayComplete(k); })) {
    compiled.reset();
  }
  if (compiled) {
    plan.run.emplace<detail::CompiledRun>(plan.template_text, std::move(*compiled), plan.members,
                                          plan.lists, plan.options, plan.blocks, encoding);
  } else {
    plan.run.emplace<detail::RoundByRoundRun>(plan.template_text, plan.members, plan.lists,
                                              plan.options, plan.blocks, encoding);
  }
}

RunPlan::RunPlan(RunPlan&&) noexcept = default;
RunPlan& RunPlan::operator=(RunPlan&&) noexcept = default;
RunPlan::~RunPlan() = default;

std::int64_t RunPlan::blocks() const { return state_->blocks; }

std::optional<NoBlock> RunPlan::why_no_block() const { return state_->no_block; }

const std::optional<OptionProblem>& RunPlan::option_problem() const { return state_->problem; }

bool RunPlan::TakesList(std::size_t placeholder) const {
  return !state_->problem && placeholder >= 1 && state_->lists.Listed(placeholder - 1);
}

RunMeasure RunPlan::Measure(LineEnd line_end) const {
  const detail::RunPlanState& plan = *state_;
  if (plan.blocks == 0) return {};
  detail::BlockBytes block_bytes;
  detail::WithRun(
      plan, [&](const auto& run) { block_bytes = run.MeasureBlocks(line_end == LineEnd::kLf); });
  const auto blocks = static_cast<std::uint64_t>(plan.blocks);
  // Values hold no CR or LF, so every block has the template's line breaks,
  // and ends in CR where the template does, but where empty values put a CR
  // and an LF side by side.
  std::uint64_t line_breaks = blocks * (CountLineBreaks(plan.template_text) + 1);
  if (line_end == LineEnd::kLf && plan.template_text.ends_with('\r')) line_breaks -= blocks;
  line_breaks -= block_bytes.joins;
  return {plan.blocks, block_bytes.bytes + blocks * LineEndText(line_end).size(), line_breaks,
          block_bytes.exact};
}

RunMeasure RunPlan::MeasureExactly(LineEnd line_end) const {
  RunMeasure measure = Measure(line_end);
  if (measure.exact) return measure;
  measure.bytes = 0;
  measure.line_breaks = 0;
  // Each piece ends with a line end, so no CR LF is cut between two.
  GeneratePieces(line_end, [&measure](std::string_view piece) {
    measure.bytes += piece.size();
    measure.line_breaks += CountLineBreaks(piece);
  });
  measure.exact = true;
  return measure;
}

void RunPlan::Generate(BlockConsumer consume) const {
  detail::WithRun(*state_, [&](const auto& run) { run.GenerateBlocks(consume); });
}

void RunPlan::GeneratePieces(LineEnd line_end, PieceConsumer consume,
                             std::size_t piece_size) const {
  detail::WithRun(*state_, [&](const auto& run) {
    run.GeneratePieces(LineEndText(line_end), consume, piece_size);
  });
}

}  // namespace cmdgen
