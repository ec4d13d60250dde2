// The run-options panel ("运行选项"): a second, modeless window beside the
// main window whose fields give a run its options (step, format, repeat,
// cycle per placeholder, and a number of blocks). Its layout, its state, its
// texts and the mapping from its fields to RunOptions live here, free of any
// toolkit; a front end only builds the widgets and keeps the state in step
// with them.
//
// How a front end uses it:
//  1. Keep one OptionsPanelState for the program's life and hand it to the
//     commands' port (WindowPort::RunOptionsPanel), so that Generate follows
//     the rule "the options apply exactly while the panel is shown".
//  2. Build the window from OptionsPanelLayout() and PanelControls(rows),
//     rows = PanelRowCount(start box text); rebuild or add and remove rows
//     whenever the start box changes, taking each field's text from the
//     state (FieldText, Format), so that a row that comes back keeps what was
//     typed. Tab follows PanelTabOrder(rows); keys go through
//     DecidePanelKey, and F2 in the main window (KeyAction::kOpenOptionsPanel)
//     opens the panel.
//  3. On every edit, SetFieldText / SetFormat; on opening and closing,
//     SetShown. Place the panel's frame at PanelPosition.
//  4. When the user leaves a field, JudgePanel with the main window's boxes:
//     mark the field it names (if any) and show its message in the status
//     line; clear both when it gives nothing.
#ifndef CMDGEN_WINDOW_OPTIONS_PANEL_H_
#define CMDGEN_WINDOW_OPTIONS_PANEL_H_

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "generation/address.h"
#include "generation/run_plan.h"
#include "generation/text.h"
#include "window/keys.h"
#include "window/layout.h"

namespace cmdgen {

/// The one item of the menu that a right-click on the main window's
/// background shows, and on Windows the system menu's item above "关闭":
/// it opens the panel.
inline constexpr std::string_view kOpenPanelMenuItem = "运行选项…";

/// The browser page's paragraph below its window on the panel: how it opens
/// and closes, and that its options apply exactly while it is shown.
/// kPagePanelNote.starts_with("“运行选项”开关") -> true
inline constexpr std::string_view kPagePanelNote =
    "“运行选项”开关（或在窗口中按 F2，或在窗口空白处单击右键选“运行选项…”）打开运行选项面板，"
    "为每个占位符设步长、格式、重复、循环，并可设块数（填写时代替终止数）。"
    "面板打开时，其选项对“生成”和“保存为文件”生效；"
    "关闭面板（再按开关、F2、Esc 或面板的关闭按钮）后按原规则生成。"
    "所填内容保留到关闭本页为止，再次打开面板即重新生效。";

/// The kinds of field: four in each placeholder's row, and the run's one.
enum class PanelFieldKind {
  kStep,    // 步长: what the value grows by from block to block (--step)
  kFormat,  // 格式: a drop-down of FormatItems() (--format)
  kEvery,   // 重复: blocks in a row that keep a value (--every)
  kCycle,   // 循环: values before starting again (--cycle)
  kBlocks,  // 块数: the number of blocks, in place of the end number (--blocks)
};

/// One field of the panel: its kind and its placeholder, from 1; 0 for
/// kBlocks, the run's own field.
/// PanelField{PanelFieldKind::kStep, 2} is the field "{2} 步长"
struct PanelField {
  PanelFieldKind kind;
  std::size_t placeholder = 0;

  friend bool operator==(const PanelField&, const PanelField&) = default;
};

/// The field's label, as its column heading shows it.
/// PanelFieldLabel(PanelFieldKind::kCycle) -> "循环"
std::string_view PanelFieldLabel(PanelFieldKind kind);

/// The name by which assistive technology knows the field: its placeholder
/// and its label.
/// PanelAccessibleName({PanelFieldKind::kFormat, 2}) -> "{2} 格式"
Text PanelAccessibleName(PanelField field);

/// One item of the format drop-down: what it shows, and the options it gives
/// the placeholder.
struct FormatItem {
  std::string_view label;
  NumberBase base = NumberBase::kDecimal;
  bool upper_case = false;
  /// Zero-filled to this many characters; 0 for none.
  std::size_t width = 0;
};

/// The drop-down's items in the order shown; the first is the window's
/// decimal, the default. Zero-filled decimal offers widths 2 to 8, and
/// hexadecimal in either case none, 2, 4 or 8, each item naming its width.
/// FormatItems()[0].label -> "十进制"
std::span<const FormatItem> FormatItems();

/// The index of the decimal item, which an untouched drop-down shows.
inline constexpr std::size_t kDefaultFormat = 0;

/// The index of the first item that writes an IPv4 address.
/// FormatItems()[FormatItemOf(NumberBase::kIp4, false, 0)].label -> "IPv4 地址"
std::size_t FormatItemOf(NumberBase base, bool upper_case, std::size_t width);

/// What a front end creates for a control of the panel.
enum class PanelControlKind {
  kLabel,       // a column heading, a row's "{k}", or "块数"
  kEditBox,     // a one-line edit box
  kDropDown,    // a drop-down list of FormatItems(), not editable
  kStatusLine,  // a word-wrapped label that shows the panel's problem
};

/// One control of the panel. Places are in pixels: a control with `in_rows`
/// stands in the scrolling row area, relative to the top-left corner of its
/// content (row 1 at top 0 plus the row's margin); every other control is
/// relative to the client area's top-left corner. Sizes are outer sizes.
struct PanelControl {
  PanelControlKind kind;
  /// The field it edits; nothing for labels and the status line.
  std::optional<PanelField> field;
  bool in_rows = false;
  std::int32_t left, top, width, height;
  /// Labels: what they show; empty for the others.
  Text text;
  /// Fields: their PanelAccessibleName; empty for the others.
  Text accessible_name;
};

/// The panel window's fixed properties.
struct PanelLayout {
  std::string_view caption;
  /// The client area, which never changes size; the window is not resizable.
  std::int32_t client_width, client_height;
  /// The row area, in the client area: one row per placeholder, scrolled
  /// vertically (with a scroll bar inside this width) when the rows are
  /// higher than it.
  std::int32_t rows_left, rows_top, rows_width, rows_height;
  /// The height of one row, margins included; row k stands at (k - 1) times
  /// this in the row area's content.
  std::int32_t row_height;
};

/// The run-options panel.
/// OptionsPanelLayout().caption -> "运行选项"
const PanelLayout& OptionsPanelLayout();

/// The most rows the panel shows; the placeholders beyond them take the
/// defaults.
inline constexpr std::size_t kMaxPanelRows = 100;

/// The number of placeholder rows for a start list in `encoding` (the
/// port's): its members, split at "," as a run splits them, at most
/// kMaxPanelRows.
/// PanelRowCount("1124,1") -> 2; PanelRowCount("") -> 0
std::size_t PanelRowCount(std::string_view start_list, Encoding encoding = Encoding::kUtf8);

/// Every control of the panel with `rows` placeholder rows: the column
/// headings, each row's "{k}" and four fields, "块数" with its edit box, and
/// the status line.
/// PanelControls(1) holds an edit box with accessible_name "{1} 步长"
std::vector<PanelControl> PanelControls(std::size_t rows);

/// The fields in tab order: row by row, each row's step, format, repeat and
/// cycle, then 块数.
/// PanelTabOrder(1) -> {{kStep, 1}, {kFormat, 1}, {kEvery, 1}, {kCycle, 1}, {kBlocks, 0}}
std::vector<PanelField> PanelTabOrder(std::size_t rows);

/// The field after (or before, when `backwards`) `current` in the tab order
/// of `rows` rows, wrapping around; a field outside it goes to the first (or
/// the last).
/// NextPanelField(1, {PanelFieldKind::kCycle, 1}, false) -> {kBlocks, 0}
PanelField NextPanelField(std::size_t rows, PanelField current, bool backwards);

/// What a key-down in the panel does: Tab and Shift+Tab move along the
/// panel's tab order (Tab with Ctrl or Alt does nothing), F2 and Esc close the
/// panel (kCloseWindow), Enter and F1 do nothing, and Alt with a character
/// key does nothing as in the main window; every other key goes to the focused
/// control, so the drop-down keeps its arrow keys.
/// DecidePanelKey(Key::kF2, false, false, false) -> KeyAction::kCloseWindow
KeyAction DecidePanelKey(Key key, bool shift, bool ctrl, bool alt);

/// The main window's frame, the panel's frame and the screen's work area, in
/// screen pixels.
struct ScreenRect {
  std::int32_t left, top, width, height;
};

/// Where the panel's frame goes, beside the main window: to its right where
/// the work area has room, else to its left, else against the work area's
/// right edge; its top level with the main window's, moved up where it
/// would reach below the work area, never above its top.
/// PanelPosition({229, 154, 566, 459}, {0, 0, 420, 380}, {0, 0, 1280, 1024}) -> {795, 154}
Point PanelPosition(ScreenRect main_frame, ScreenRect panel_frame, ScreenRect work_area);

/// What was typed into one placeholder's row.
struct PlaceholderFields {
  Text step;
  std::size_t format = kDefaultFormat;
  Text every;
  Text cycle;

  friend bool operator==(const PlaceholderFields&, const PlaceholderFields&) = default;
};

/// What the panel holds while the program runs: whether it is shown, and what
/// was typed into its fields, kept by placeholder number while rows come and
/// go, so that a row that comes back shows its texts again. Its texts are
/// UTF-8 in every front end, like the panel's own captions and problems,
/// whatever the encoding of the main window's boxes. Nothing of it is stored
/// between runs.
/// OptionsPanelState().shown() -> false
class OptionsPanelState {
 public:
  /// The options apply exactly while this is true.
  bool shown() const { return shown_; }
  void SetShown(bool shown) { shown_ = shown; }

  /// The text of an edit field; empty for a field never typed into and for
  /// kFormat.
  const Text& FieldText(PanelField field) const;

  /// Keeps the text of an edit field; a kFormat field is left alone.
  /// SetFieldText({PanelFieldKind::kStep, 1}, "4"), then FieldText({kStep, 1}) -> "4"
  void SetFieldText(PanelField field, std::string_view text);

  /// The index into FormatItems() chosen for the placeholder, from 1.
  std::size_t Format(std::size_t placeholder) const;

  /// Keeps the chosen item; an index beyond FormatItems() chooses the
  /// default.
  void SetFormat(std::size_t placeholder, std::size_t item);

  /// The fields of the placeholder, from 1; the empty ones when none was
  /// typed.
  const PlaceholderFields& Row(std::size_t placeholder) const;

 private:
  bool shown_ = false;
  std::map<std::size_t, PlaceholderFields> rows_;
  Text blocks_;
};

/// A field that keeps a run from being made, with why in Chinese, naming the
/// field first: "{1} 步长：“abc”不是数字。"
struct PanelProblem {
  PanelField field;
  Text message;

  friend bool operator==(const PanelProblem&, const PanelProblem&) = default;
};

/// The fields read as a run's options, or the first field whose text is not
/// what it takes. The texts are read as cmdgen-cli reads the items of
/// --step, --every, --cycle and --blocks (spaces around them dropped, empty
/// for the default), so the same texts give the same options; placeholders
/// whose fields are all at the default are left off the end of the list.
struct PanelOptions {
  RunOptions options;
  std::optional<PanelProblem> problem;
};

/// Maps the fields of the first `rows` placeholders and 块数 to RunOptions;
/// `encoding` is that of the field texts, UTF-8 as OptionsPanelState keeps
/// them.
/// Only what a field's own text tells is judged here (a step that is no
/// number, a repeat, cycle or 块数 that is no whole number); the ranges and
/// everything that depends on the run are the plan's (JudgePanel).
/// With {1} 步长 "4" and {1} 格式 IPv4: PanelRunOptions(state, 1).options.placeholders
///   -> {{.step = 4, .base = NumberBase::kIp4}}
PanelOptions PanelRunOptions(const OptionsPanelState& state, std::size_t rows,
                             Encoding encoding = Encoding::kUtf8);

/// The panel's problem for a problem that the run plan found in the options
/// that PanelRunOptions gave: the field it names and the Chinese text.
/// PanelProblemFor({OptionProblem::Cause::kEveryOutOfRange, 2}, options)
///   -> {{kEvery, 2}, "{2} 重复：须为 1 到 2147483648 的整数。"}
PanelProblem PanelProblemFor(const OptionProblem& problem, const RunOptions& options);

/// The panel's options for the main window's boxes, judged as Generate
/// judges them: the fields' texts, then the run plan. `problem` is set when
/// Generate would refuse the run. `encoding` is that of the boxes (the
/// port's TextEncoding); the fields are read as UTF-8.
/// JudgePanel(state with {1} 步长 "abc", "vlan {1}", "1", "5").problem->message
///   -> "{1} 步长：“abc”不是数字。"
PanelOptions JudgePanel(const OptionsPanelState& state, std::string_view template_text,
                        std::string_view start_list, std::string_view end_number,
                        Encoding encoding = Encoding::kUtf8);

/// The refusal that Generate shows for a problem of the panel, ending with
/// what became of the output box.
/// PanelRefusal({{kStep, 1}, "{1} 步长：“abc”不是数字。"})
///   -> "{1} 步长：“abc”不是数字。\r\n\r\n已取消，输出框未作改动。"
Text PanelRefusal(const PanelProblem& problem);

}  // namespace cmdgen

#endif  // CMDGEN_WINDOW_OPTIONS_PANEL_H_
