/*
 * Turns what was typed into the run-options panel into RunOptions, and lays out, orders and places
 * the panel's controls. OptionsPanelState keeps each row's texts in a map keyed by placeholder
 * number, so rows that PanelControls drops when the start list shrinks keep their texts for when
 * they come back. PanelRunOptions reads the first `rows` rows from that state and stops at the
 * first field whose own text is unreadable. JudgePanel then builds a RunPlan from those options
 * and, through PanelProblemFor and the problem-text table, maps the plan's problem back to one
 * field and its message. The column table drives the headings, the row controls and the tab order
 * alike.
 */
#include "window/options_panel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "generation/number.h"
#include "window/run_guard.h"

namespace cmdgen {
namespace {

using enum PanelFieldKind;

// Each option's label, and for each problem that the run plan finds in the
// options, the field that shows it and its text after the field's name.
// clang-format off
struct OptionLabel {
  PanelFieldKind kind;
  std::string_view label;
};
// PanelFieldLabel scans this table, so a kind with no row gets an empty label; the kBlocks row is
// both the label beside the run's field and that field's whole accessible name.
constexpr std::array kOptionLabels{
    OptionLabel{kStep, "步长"},
    OptionLabel{kFormat, "格式"},
    OptionLabel{kEvery, "重复"},
    OptionLabel{kCycle, "循环"},
    OptionLabel{kBlocks, "块数"},
};

struct ProblemText {
  OptionProblem::Cause cause;
  PanelFieldKind field;
  std::string_view text;
};
using enum OptionProblem::Cause;
// Where a cause has a row for the step as well, that row is taken when the
// placeholder's step has a fraction, the format's otherwise.
static_assert(kMaxWidth == 32, "the width's problem text names the widest fill");
static_assert(kMaxBlocks == 2147483648, "the problem texts name the most blocks");
// PanelProblemFor falls back to the first row of a cause when no row matches the step's fraction
// test. So kZeroFirstStep, which has only a kStep row, shows that row even for a whole step. A
// one-row cause therefore never depends on this order.
constexpr std::array kProblemTexts{
    ProblemText{kZeroFirstStep, kStep, "为 0 时数值到不了终止数；请改步长，或填写块数。"},
    ProblemText{kStepNotFinite, kStep, "数值太大。"},
    ProblemText{kHexNotWhole, kStep, "十六进制只能用整数步长。"},
    ProblemText{kHexNotWhole, kFormat, "十六进制只能写整数，起始数带小数。"},
    ProblemText{kHexOutOfRange, kFormat, "十六进制的值超出 64 位范围。"},
    ProblemText{kWidthTooLarge, kFormat, "补零位数不能超过 32。"},
    ProblemText{kBlocksOutOfRange, kBlocks, "须为 0 到 2147483648 的整数。"},
    ProblemText{kEveryOutOfRange, kEvery, "须为 1 到 2147483648 的整数。"},
    ProblemText{kCycleOutOfRange, kCycle, "须为 1 到 2147483648 的整数。"},
    ProblemText{kCycleWithEnd, kCycle, "须同时填写块数；按终止数生成时，{1} 只从起始数到终止数走一遍。"},
    ProblemText{kAddressNotWhole, kStep, "地址只能用整数步长。"},
    ProblemText{kAddressNotWhole, kFormat, "起始数须为这种格式的地址或整数。"},
    ProblemText{kAddressOutOfRange, kFormat, "生成的值超出地址范围。"},
    ProblemText{kAddressEndOutOfRange, kFormat, "终止数不是这种格式的地址，也不是范围内的整数。"},
    ProblemText{kTooManyBlocks, kStep, "块数超过 2147483648；请加大步长、改终止数，或填写块数。"},
};

// What a field's own text is judged by, after the field's name.
constexpr std::string_view kNotANumber = "”不是数字。";
// Each text opens with the closing quote because TextProblem writes the opening quote before the
// field's text. 块数 accepts 0, the others start at 1, but ReadCount checks no range; the run plan
// enforces it.
constexpr std::string_view kNotACount = "”不是 1 到 2147483648 的整数。";
constexpr std::string_view kNotABlockCount = "”不是 0 到 2147483648 的整数。";

// OptionsPanelState keeps an index into this array, so reordering items changes what a kept choice
// means. Item 0 must stay plain decimal because kDefaultFormat is 0. The first row takes every
// default: decimal, lower case, no fill.
constexpr std::array kFormatItems{
    FormatItem{"十进制"},
    FormatItem{"十进制补零 2 位", NumberBase::kDecimal, false, 2},
    FormatItem{"十进制补零 3 位", NumberBase::kDecimal, false, 3},
    FormatItem{"十进制补零 4 位", NumberBase::kDecimal, false, 4},
    FormatItem{"十进制补零 5 位", NumberBase::kDecimal, false, 5},
    FormatItem{"十进制补零 6 位", NumberBase::kDecimal, false, 6},
    FormatItem{"十进制补零 7 位", NumberBase::kDecimal, false, 7},
    FormatItem{"十进制补零 8 位", NumberBase::kDecimal, false, 8},
    FormatItem{"十六进制 ff", NumberBase::kHexLower},
    FormatItem{"十六进制 ff 补零 2 位", NumberBase::kHexLower, false, 2},
    FormatItem{"十六进制 ff 补零 4 位", NumberBase::kHexLower, false, 4},
    FormatItem{"十六进制 ff 补零 8 位", NumberBase::kHexLower, false, 8},
    FormatItem{"十六进制 FF", NumberBase::kHexUpper},
    FormatItem{"十六进制 FF 补零 2 位", NumberBase::kHexUpper, false, 2},
    FormatItem{"十六进制 FF 补零 4 位", NumberBase::kHexUpper, false, 4},
    FormatItem{"十六进制 FF 补零 8 位", NumberBase::kHexUpper, false, 8},
    FormatItem{"IPv4 地址", NumberBase::kIp4},
    FormatItem{"MAC aa:bb:cc:dd:ee:ff", NumberBase::kMacColons},
    FormatItem{"MAC AA:BB:CC:DD:EE:FF", NumberBase::kMacColons, true},
    FormatItem{"MAC aa-bb-cc-dd-ee-ff", NumberBase::kMacDashes},
    FormatItem{"MAC AA-BB-CC-DD-EE-FF", NumberBase::kMacDashes, true},
    FormatItem{"MAC aabb.ccdd.eeff", NumberBase::kMacCisco},
    FormatItem{"MAC AABB.CCDD.EEFF", NumberBase::kMacCisco, true},
    FormatItem{"MAC aabb-ccdd-eeff", NumberBase::kMacHuawei},
    FormatItem{"MAC AABB-CCDD-EEFF", NumberBase::kMacHuawei, true},
};
// clang-format on

// The panel's places: the columns of the headings and rows, the row area,
// and what stands below it.
constexpr std::int32_t kMargin = 8;
constexpr std::int32_t kFieldHeight = 22;
constexpr std::int32_t kRowHeight = 28;
constexpr std::int32_t kHeadingTop = 8;
constexpr std::int32_t kHeadingHeight = 20;
constexpr std::int32_t kRowsTop = 32;
// Eight rows fit in the row area (8 × 28 = 224 pixels); further rows are reached by scrolling it.
constexpr std::int32_t kVisibleRows = 8;

// A column's left and width place both its heading and every row's control beneath it.
struct Column {
  std::optional<PanelFieldKind> kind;  // nothing for the rows' "{k}"
  std::string_view heading;
  std::int32_t left, width;
};
// PanelControls reads kColumns[1] as the step column to line up the 块数 box, so it must stay
// second. The placeholder column ends at 48, leaving a 4-pixel gap before 52.
constexpr std::array kColumns{
    Column{std::nullopt, "占位符", kMargin, 40},
    Column{kStep, "步长", 52, 64},
    Column{kFormat, "格式", 120, 168},
    Column{kEvery, "重复", 292, 48},
    Column{kCycle, "循环", 344, 48},
};

constexpr std::int32_t kClientWidth = 412;
// Worked through: 块数 at 32 + 224 + 8 = 264, the status line at 264 + 22 + 8 = 294, and the client
// height 294 + 36 + 6 = 336.
constexpr std::int32_t kBlocksTop = kRowsTop + kVisibleRows * kRowHeight + kMargin;
constexpr std::int32_t kStatusTop = kBlocksTop + kFieldHeight + kMargin;
constexpr std::int32_t kStatusHeight = 36;

constexpr PanelLayout kPanel = {
    .caption = "运行选项",
    .client_width = kClientWidth,
    .client_height = kStatusTop + kStatusHeight + 6,
    .rows_left = 0,
    .rows_top = kRowsTop,
    .rows_width = kClientWidth,
    .rows_height = kVisibleRows * kRowHeight,
    .row_height = kRowHeight,
};

// Only ASCII spaces are removed, from both ends: "  4 " becomes "4", and a tab stays part of the
// text.
std::string_view Trimmed(std::string_view text) {
  while (text.starts_with(' ')) text.remove_prefix(1);
  while (text.ends_with(' ')) text.remove_suffix(1);
  return text;
}

// A count as the command line reads it: decimal digits alone, anything beyond
// the largest count kept as one more than it, for the plan to refuse.
std::optional<std::int64_t> ReadCount(std::string_view text) {
  // Clamping after each digit keeps the value at most 2147483649, so value * 10 + 9 never
  // overflows 64 bits. "99999999999" gives 2147483649, which the plan refuses. Leading zeros are
  // accepted, and any sign or other character gives nothing.
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = std::min(value * 10 + (c - '0'), kMaxBlocks + 1);
  }
  return value;
}

// Builds the message from the accessible name, "：“", the field's text, then `why`, which closes
// the quote: "{1} 步长：“abc”不是数字。".
PanelProblem TextProblem(PanelField field, std::string_view text, std::string_view why) {
  return {field, PanelAccessibleName(field) + "：“" + Text(text) + Text(why)};
}

// "{k}", built by appending: GCC 12 warns of a false overlap in "{" + text.
Text PlaceholderName(std::size_t k) {
  Text name = "{";
  name += std::to_string(k);
  name += '}';
  return name;
}

// 0.5 has a fraction and 2.0 has none. Infinity and NaN count as having none, so a non-finite step
// takes the format's row where the cause has two.
bool HasFraction(double value) { return std::isfinite(value) && value != std::trunc(value); }

}  // namespace

std::string_view PanelFieldLabel(PanelFieldKind kind) {
  for (const OptionLabel& row : kOptionLabels) {
    if (row.kind == kind) return row.label;
  }
  return {};
}

// 块数 belongs to no placeholder and is named by its label alone; every other field gets "{k} "
// before its label.
Text PanelAccessibleName(PanelField field) {
  if (field.kind == kBlocks) return Text(PanelFieldLabel(kBlocks));
  Text name = PlaceholderName(field.placeholder);
  name += ' ';
  name += PanelFieldLabel(field.kind);
  return name;
}

std::span<const FormatItem> FormatItems() { return kFormatItems; }

// Returns the first matching item, or kFormatItems.size() when none matches, an index that
// SetFormat turns into the default.
std::size_t FormatItemOf(NumberBase base, bool upper_case, std::size_t width) {
  for (std::size_t i = 0; i < kFormatItems.size(); ++i) {
    const FormatItem& item = kFormatItems[i];
    if (item.base == base && item.upper_case == upper_case && item.width == width) return i;
  }
  return kFormatItems.size();
}

const PanelLayout& OptionsPanelLayout() { return kPanel; }

std::size_t PanelRowCount(std::string_view start_list, Encoding encoding) {
  return std::min(SplitText(start_list, ",", encoding).size(), kMaxPanelRows);
}

// Controls come in a fixed order: five headings, then for each row its "{k}" label and four
// fields, then the 块数 label, its box and the status line. That makes 5 + 5·rows + 3 in all,
// exactly what is reserved.
std::vector<PanelControl> PanelControls(std::size_t rows) {
  rows = std::min(rows, kMaxPanelRows);
  std::vector<PanelControl> controls;
  controls.reserve(kColumns.size() * (rows + 1) + 3);
  for (const Column& column : kColumns) {
    controls.push_back({.kind = PanelControlKind::kLabel,
                        .field = std::nullopt,
                        .left = column.left,
                        .top = kHeadingTop,
                        .width = column.width,
                        .height = kHeadingHeight,
                        .text = Text(column.heading),
                        .accessible_name = {}});
  }
  for (std::size_t k = 1; k <= rows; ++k) {
    // Centres the 22-pixel field in a 28-pixel row: row 1 at top 3, row 2 at 31, relative to the
    // row area's content.
    const auto top =
        static_cast<std::int32_t>(k - 1) * kRowHeight + (kRowHeight - kFieldHeight) / 2;
    for (const Column& column : kColumns) {
      PanelControl control{.kind = PanelControlKind::kLabel,
                           .field = std::nullopt,
                           .in_rows = true,
                           .left = column.left,
                           .top = top,
                           .width = column.width,
                           .height = kFieldHeight,
                           .text = {},
                           .accessible_name = {}};
      // The format column becomes a drop-down and the other option columns edit boxes; the
      // placeholder column stays a label showing "{k}".
      if (column.kind) {
        control.kind =
            *column.kind == kFormat ? PanelControlKind::kDropDown : PanelControlKind::kEditBox;
        control.field = PanelField{*column.kind, k};
        control.accessible_name = PanelAccessibleName(*control.field);
      } else {
        control.text = PlaceholderName(k);
      }
      controls.push_back(std::move(control));
    }
  }
  const Column& step_column = kColumns[1];
  // The label fills the space left of the step column, less a 4-pixel gap: 52 − 8 − 4 = 40 pixels.
  controls.push_back({.kind = PanelControlKind::kLabel,
                      .field = std::nullopt,
                      .left = kMargin,
                      .top = kBlocksTop,
                      .width = step_column.left - kMargin - 4,
                      .height = kFieldHeight,
                      .text = Text(PanelFieldLabel(kBlocks)),
                      .accessible_name = {}});
  controls.push_back({.kind = PanelControlKind::kEditBox,
                      .field = PanelField{kBlocks, 0},
                      .left = step_column.left,
                      .top = kBlocksTop,
                      .width = step_column.width,
                      .height = kFieldHeight,
                      .text = {},
                      .accessible_name = PanelAccessibleName({kBlocks, 0})});
  controls.push_back({.kind = PanelControlKind::kStatusLine,
                      .field = std::nullopt,
                      .left = kMargin,
                      .top = kStatusTop,
                      .width = kClientWidth - 2 * kMargin,
                      .height = kStatusHeight,
                      .text = {},
                      .accessible_name = {}});
  return controls;
}

// Four fields per row, then 块数; with 0 rows the order holds 块数 alone.
std::vector<PanelField> PanelTabOrder(std::size_t rows) {
  rows = std::min(rows, kMaxPanelRows);
  std::vector<PanelField> order;
  order.reserve(rows * 4 + 1);
  for (std::size_t k = 1; k <= rows; ++k) {
    for (const PanelFieldKind kind : {kStep, kFormat, kEvery, kCycle}) order.push_back({kind, k});
  }
  order.push_back({kBlocks, 0});
  return order;
}

// The order always ends with 块数, so it is never empty, and front, back and the modulo are defined.
PanelField NextPanelField(std::size_t rows, PanelField current, bool backwards) {
  const std::vector<PanelField> order = PanelTabOrder(rows);
  const auto here = std::find(order.begin(), order.end(), current);
  if (here == order.end()) return backwards ? order.back() : order.front();
  const auto position = static_cast<std::size_t>(here - order.begin());
  // Adding size before subtracting 1 keeps the unsigned index from wrapping below zero: with 1
  // row, going back from {kStep, 1} at position 0 gives (0 + 5 − 1) % 5 = 4, the 块数 field.
  if (backwards) return order[(position + order.size() - 1) % order.size()];
  return order[(position + 1) % order.size()];
}

KeyAction DecidePanelKey(Key key, bool shift, bool ctrl, bool alt) {
  switch (key) {
    case Key::kTab:
      if (ctrl || alt) return KeyAction::kSwallow;
      return shift ? KeyAction::kFocusPrevious : KeyAction::kFocusNext;
    case Key::kEscape:
    // F2 closes the panel here, while the main window's F2 opens it, so one key toggles it.
    case Key::kF2:
      return KeyAction::kCloseWindow;
    case Key::kEnter:
    case Key::kF1:
      return KeyAction::kSwallow;
    case Key::kCharacter:
      // Ctrl+Alt is AltGr, which types characters on many keyboards, so only Alt without Ctrl is
      // swallowed.
      if (alt && !ctrl) return KeyAction::kSwallow;
      break;
    case Key::kOther:
      break;
  }
  return KeyAction::kPassToControl;
}

// Example with work width 1024: right = 229 + 566 = 795, and 795 + 420 > 1024. The left side gives
// 229 − 420 = −191, left of the work area, so x = max(1024 − 420, 0) = 604.
Point PanelPosition(ScreenRect main_frame, ScreenRect panel_frame, ScreenRect work_area) {
  // Reckoned in 64 bits, so that no place on any screen can overflow.
  const std::int64_t work_right = std::int64_t{work_area.left} + work_area.width;
  const std::int64_t work_bottom = std::int64_t{work_area.top} + work_area.height;
  const std::int64_t right = std::int64_t{main_frame.left} + main_frame.width;
  std::int64_t x = right;
  if (right + panel_frame.width > work_right) {
    x = std::int64_t{main_frame.left} - panel_frame.width;
    if (x < work_area.left)
      x = std::max<std::int64_t>(work_right - panel_frame.width, work_area.left);
  }
  std::int64_t y = main_frame.top;
  if (y + panel_frame.height > work_bottom) y = work_bottom - panel_frame.height;
  // The top clamp runs after the bottom one, so a panel taller than the work area keeps its top
  // edge on screen.
  if (y < work_area.top) y = work_area.top;
  return {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
}

// The static empty text gives a reference that outlives the call for rows never typed into;
// kFormat gives it too, since a format is kept as an index.
const Text& OptionsPanelState::FieldText(PanelField field) const {
  static const Text kEmpty;
  if (field.kind == kBlocks) return blocks_;
  const auto row = rows_.find(field.placeholder);
  if (row == rows_.end()) return kEmpty;
  switch (field.kind) {
    case kStep:
      return row->second.step;
    case kEvery:
      return row->second.every;
    case kCycle:
      return row->second.cycle;
    case kFormat:
    case kBlocks:
      break;
  }
  return kEmpty;
}

void OptionsPanelState::SetFieldText(PanelField field, std::string_view text) {
  if (field.kind == kBlocks) {
    blocks_ = text;
    return;
  }
  // Row fields need a placeholder from 1; the indexing below creates the row on its first write.
  if (field.placeholder == 0) return;
  switch (field.kind) {
    case kStep:
      rows_[field.placeholder].step = text;
      break;
    case kEvery:
      rows_[field.placeholder].every = text;
      break;
    case kCycle:
      rows_[field.placeholder].cycle = text;
      break;
    case kFormat:
    case kBlocks:
      break;
  }
}

std::size_t OptionsPanelState::Format(std::size_t placeholder) const {
  return Row(placeholder).format;
}

void OptionsPanelState::SetFormat(std::size_t placeholder, std::size_t item) {
  if (placeholder == 0) return;
  // Both a placeholder of 0 and an out-of-range item are handled here, so a kept format is always
  // a valid index.
  rows_[placeholder].format = item < kFormatItems.size() ? item : kDefaultFormat;
}

// A row never written reads as the defaults, so Format gives kDefaultFormat for it.
const PlaceholderFields& OptionsPanelState::Row(std::size_t placeholder) const {
  static const PlaceholderFields kUntouched;
  const auto row = rows_.find(placeholder);
  return row == rows_.end() ? kUntouched : row->second;
}

PanelOptions PanelRunOptions(const OptionsPanelState& state, std::size_t rows, Encoding encoding) {
  PanelOptions result;
  RunOptions& options = result.options;
  rows = std::min(rows, kMaxPanelRows);
  options.placeholders.resize(rows);
  for (std::size_t k = 1; k <= rows; ++k) {
    const PlaceholderFields& fields = state.Row(k);
    PlaceholderOptions& target = options.placeholders[k - 1];
    if (const std::string_view step = Trimmed(fields.step); !step.empty()) {
      // The step is taken only when NumberTextLength covers the whole trimmed text; otherwise this
      // field is the problem and later rows go unread.
      if (NumberTextLength(step, encoding) != step.size()) {
        result.problem = TextProblem({kStep, k}, step, kNotANumber);
        return result;
      }
      target.step = TextToNumber(step, encoding);
    }
    const FormatItem& format =
        kFormatItems[fields.format < kFormatItems.size() ? fields.format : kDefaultFormat];
    target.base = format.base;
    target.upper_case = format.upper_case;
    target.width = format.width;
    if (const std::string_view every = Trimmed(fields.every); !every.empty()) {
      const std::optional<std::int64_t> count = ReadCount(every);
      if (!count) {
        result.problem = TextProblem({kEvery, k}, every, kNotACount);
        return result;
      }
      // Zero and the clamped too-large value pass here; the plan judges the range.
      target.every = *count;
    }
    if (const std::string_view cycle = Trimmed(fields.cycle); !cycle.empty()) {
      target.cycle = ReadCount(cycle);
      if (!target.cycle) {
        result.problem = TextProblem({kCycle, k}, cycle, kNotACount);
        return result;
      }
    }
  }
  // Only trailing rows left at every default are dropped, so with 3 rows and only {1} 步长 set one
  // entry remains. Default rows in the middle stay so that index k − 1 still means placeholder k.
  while (!options.placeholders.empty() && options.placeholders.back() == PlaceholderOptions{}) {
    options.placeholders.pop_back();
  }
  if (const std::string_view blocks = Trimmed(state.FieldText({kBlocks, 0})); !blocks.empty()) {
    options.blocks = ReadCount(blocks);
    // On failure `blocks` stays empty alongside the problem; nothing runs after this, so the
    // missing early return changes nothing.
    if (!options.blocks) result.problem = TextProblem({kBlocks, 0}, blocks, kNotABlockCount);
  }
  return result;
}

PanelProblem PanelProblemFor(const OptionProblem& problem, const RunOptions& options) {
  const std::size_t k = problem.placeholder;
  // A placeholder of 0, or one beyond the options, counts as having no fractional step.
  const bool fractional_step =
      k >= 1 && k <= options.placeholders.size() && HasFraction(options.placeholders[k - 1].step);
  // The row for the step where the step has a fraction, else another row of
  // the cause; a cause with one row takes it either way.
  const ProblemText* any = nullptr;
  const ProblemText* preferred = nullptr;
  for (const ProblemText& row : kProblemTexts) {
    if (row.cause != problem.cause) continue;
    if (any == nullptr) any = &row;
    if (preferred == nullptr && (row.field == kStep) == fractional_step) preferred = &row;
  }
  const ProblemText* chosen = preferred != nullptr ? preferred : any;
  // Every cause has a row; one without would still name the placeholder.
  const PanelFieldKind kind = chosen == nullptr ? kFormat : chosen->field;
  // Only 块数 uses placeholder 0; a problem with placeholder 0 on any other field is shown on row 1.
  const PanelField field{kind, kind == kBlocks ? 0 : std::max<std::size_t>(k, 1)};
  return {field, PanelAccessibleName(field) + "：" + Text(chosen == nullptr ? "" : chosen->text)};
}

PanelOptions JudgePanel(const OptionsPanelState& state, std::string_view template_text,
                        std::string_view start_list, std::string_view end_number,
                        Encoding encoding) {
  // The row count comes from the start list in the boxes' encoding, while the fields are always
  // read as UTF-8. A text problem returns before any plan is built.
  PanelOptions judged =
      PanelRunOptions(state, PanelRowCount(start_list, encoding), Encoding::kUtf8);
  if (judged.problem) return judged;
  const RunPlan plan(template_text, start_list, end_number, encoding, judged.options);
  if (const std::optional<OptionProblem>& problem = plan.option_problem()) {
    judged.problem = PanelProblemFor(*problem, judged.options);
  }
  return judged;
}

Text PanelRefusal(const PanelProblem& problem) {
  // Follows the message with a blank line, then run_guard's kRunCancelled, matching the text that
  // Generate shows when it refuses.
  return problem.message + "\r\n\r\n" + Text(kRunCancelled);
}

}  // namespace cmdgen
