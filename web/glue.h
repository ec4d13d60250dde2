// The C functions that the page's script calls: plan a run from three UTF-8
// texts, measure it and have its pieces handed to the script; and the window
// core's rules as the page needs them (the run guard's decisions and texts,
// the paste rule, the keys and the tab order, and the run-options panel's
// layout, keys, fields and judging), so that the page's script holds none of
// its own.
#ifndef CMDGEN_WEB_GLUE_H_
#define CMDGEN_WEB_GLUE_H_

#include <cstddef>

/// One planned run, owned by the script until cmdgen_plan_free.
using RunHandle = void*;

/// The places of the figures that cmdgen_measure writes.
enum MeasureFigure {
  kMeasureBlocks,      // the blocks of the run
  kMeasureBytes,       // the bytes of the blocks, each followed by "\r\n"
  kMeasureLineBreaks,  // the line breaks, the "\r\n" after each block included
  kMeasureExact,       // 1 when the bytes are exact, 0 when they are an upper bound
  kMeasureWhyNoBlock,  // one of NoBlockReason
  kMeasureFigures,
};

/// Why a run makes no block, as cmdgen_measure writes it.
enum NoBlockReason {
  kNoBlockNone,            // the run makes blocks
  kNoBlockNoStartMember,   // the start list holds no member
  kNoBlockEndBeforeFirst,  // the end number lies before the first start number
  kNoBlockNoneAsked,       // the run was asked for no block
  kNoBlockEmptyList,       // placeholder 1 takes its values from a list without a line
};

/// Where the page puts a run (cmdgen::PageSink).
enum PageSinkCode {
  kSinkOutputBox,  // the output box, 编辑框2
  kSinkFile,       // a file, 保存为文件
};

/// What becomes of a run (cmdgen::RunDecision, as the page takes it).
enum PageDecisionCode {
  kPageGo,      // make it at once
  kPageAsk,     // ask first, No the default
  kPageRefuse,  // tell why not, and change nothing
};

/// The texts that cmdgen_page_text makes.
enum PageTextCode {
  kTextQuestion,     // the question before a large run
  kTextBoxRefusal,   // the notice of a run too large for the output box
  kTextFileRefusal,  // the notice of a run too large for a file
};

/// How cmdgen_format writes a number.
enum FormatCode {
  kFormatCount,  // a count, its thousands separated by ","
  kFormatBytes,  // an amount of bytes in binary units
};

/// The figures of a control of the run-options panel, as
/// cmdgen_panel_control writes them: PanelControlKind, PanelFieldKind (-1 for
/// a control without a field), the placeholder, 1 for a control in the row
/// area, then its place and size in pixels.
enum PanelControlFigure {
  kPanelControlKind,
  kPanelControlField,
  kPanelControlPlaceholder,
  kPanelControlInRows,
  kPanelControlLeft,
  kPanelControlTop,
  kPanelControlWidth,
  kPanelControlHeight,
  kPanelControlFigures,
};

/// A text that the window core made: UTF-8, valid until the next call that
/// makes one.
struct GlueText {
  const char* data;
  std::size_t size;
};

extern "C" {

/// Plans the run of these texts (UTF-8, the template's lines broken by
/// "\r\n" as a box holds them); nullptr when memory runs out.
/// cmdgen_plan("vlan {1}", 8, "5.7", 3, "7.9", 3) -> a run of 3 blocks
RunHandle cmdgen_plan(const char* template_text, std::size_t template_size, const char* start_list,
                      std::size_t start_size, const char* end_number, std::size_t end_size);

/// Ends the run's life.
void cmdgen_plan_free(RunHandle run);

/// The run's size without making it, kMeasureFigures doubles that stay valid
/// until the next call. Counts are doubles, so that the script reads them as
/// plain numbers.
/// cmdgen_measure(run of "vlan {1}\r\nquit", "8", "11") -> {4, 58, 8, 1, kNoBlockNone}
const double* cmdgen_measure(RunHandle run);

/// Makes the run, each block followed by "\r\n", in pieces of whole blocks of
/// at most `piece_size` bytes (a longer block comes alone; 0 for the pieces
/// the desktop window appends, kAppendPieceBytes), each handed to
/// Module.cmdgenTakePiece as a view of the engine's memory; 1 when every
/// piece was taken, 0 when the script ended the run by returning 0.
/// cmdgen_generate(run of "{1}", "8", "11", 4) -> pieces "8\r\n", "9\r\n", "10\r\n", "11\r\n"
int cmdgen_generate(RunHandle run, std::size_t piece_size);

/// What the page does with the run, put into the sink (a PageSinkCode);
/// a PageDecisionCode.
/// cmdgen_page_decision(run of 50,001 initial blocks, kSinkOutputBox) -> kPageAsk
int cmdgen_page_decision(RunHandle run, int sink);

/// 1 when the run is long enough for the page to show that it is busy.
/// cmdgen_page_busy(run of 23 initial blocks) -> 0
int cmdgen_page_busy(RunHandle run);

/// The question before the run, as the desktop window asks it, or the
/// notice of the run being too large for the box or the file: `text` is a
/// PageTextCode.
/// cmdgen_page_text(run of 2,000,000 blocks, kTextQuestion) -> "本次将生成 2,000,000 个块（约 ..."
const GlueText* cmdgen_page_text(RunHandle run, int text);

/// A number as the window writes it, a count or bytes (a FormatCode).
/// cmdgen_format(1234567, kFormatCount) -> "1,234,567"
const GlueText* cmdgen_format(double value, int format);

/// What pasting the UTF-8 text puts into a box, multi-line (1) or one-line
/// (0), its line breaks "\r\n".
/// cmdgen_pasted_text("a\rb", 3, 1) -> "a\r\nb"
const GlueText* cmdgen_pasted_text(const char* text, std::size_t size, int multi_line);

/// The name of the layout's control at `index` (0 is the topmost), which is
/// the page's id of it; nullptr past the last control.
/// cmdgen_control_name(0) -> "按钮3"
const GlueText* cmdgen_control_name(int index);

/// What a key-down does (cmdgen::KeyAction) given the key (cmdgen::Key), the
/// modifiers held (0 or 1) and the index of the focused control, -1 for none.
/// cmdgen_decide_key(Key::kEnter, 0, 0, 0, index of 按钮1) -> KeyAction::kSwallow
int cmdgen_decide_key(int key, int shift, int ctrl, int alt, int focused);

/// The index of the control that the focus moves to from the control at
/// `index` (-1 for none), forwards or backwards (1).
/// cmdgen_next_in_tab_order(index of 按钮3, 0) -> index of 编辑框1
int cmdgen_next_in_tab_order(int index, int backwards);

/// Plans the run that the window's Generate makes: with the run-options
/// panel's options while it is `shown` (1), the window's plain run when it
/// is not (0). A field that the panel or the plan refuses is kept with the
/// run for cmdgen_run_refusal; nullptr when memory runs out.
/// cmdgen_plan_window("vlan {1}", 8, "1", 1, "5", 1, 1) with {1} 步长 "abc"
///   -> a run whose refusal names {1} 步长
RunHandle cmdgen_plan_window(const char* template_text, std::size_t template_size,
                             const char* start_list, std::size_t start_size, const char* end_number,
                             std::size_t end_size, int shown);

/// The refusal that Generate shows for the run's panel problem; nullptr when
/// the run has none.
/// cmdgen_run_refusal(run of {1} 步长 "abc")
///   -> "{1} 步长：“abc”不是数字。\r\n\r\n已取消，输出框未作改动。"
const GlueText* cmdgen_run_refusal(RunHandle run);

/// The number of the panel's placeholder rows for a start list (UTF-8).
/// cmdgen_panel_rows("1124,1", 6) -> 2
int cmdgen_panel_rows(const char* start_list, std::size_t size);

/// The panel's control at `index` with `rows` rows, kPanelControlFigures
/// numbers (PanelControlFigure) valid until the next call; nullptr past the
/// last control.
/// cmdgen_panel_control(1, index of {1} 步长) -> {kEditBox, kStep, 1, 1, 52, 3, 64, 22}
const int* cmdgen_panel_control(int rows, int index);

/// What the panel's control at `index` shows, or for a field its accessible
/// name; nullptr past the last control.
/// cmdgen_panel_control_text(1, index of {1} 步长) -> "{1} 步长"
const GlueText* cmdgen_panel_control_text(int rows, int index);

/// The field that the focus moves to from the field (a PanelFieldKind and its
/// placeholder) along the tab order of `rows` rows, forwards or backwards
/// (1): its kind and placeholder, two numbers valid until the next call.
/// cmdgen_panel_next_field(1, kCycle, 1, 0) -> {kBlocks, 0}
const int* cmdgen_panel_next_field(int rows, int kind, int placeholder, int backwards);

/// What a key-down in the panel does (cmdgen::KeyAction) given the key
/// (cmdgen::Key) and the modifiers held (0 or 1).
/// cmdgen_decide_panel_key(Key::kF2, 0, 0, 0) -> KeyAction::kCloseWindow
int cmdgen_decide_panel_key(int key, int shift, int ctrl, int alt);

/// Keeps the text (UTF-8) of one of the panel's edit fields, or for a format
/// field the index of the item chosen, by its placeholder, for as long as
/// the page is open.
/// cmdgen_panel_set_field(kStep, 1, "4", 1, 0), then cmdgen_panel_field_text(kStep, 1) -> "4"
void cmdgen_panel_set_field(int kind, int placeholder, const char* text, std::size_t size,
                            int item);

/// The text kept for an edit field; empty for one never typed into.
const GlueText* cmdgen_panel_field_text(int kind, int placeholder);

/// The index of the format item kept for the placeholder.
/// cmdgen_panel_format(7) -> 0, the default
int cmdgen_panel_format(int placeholder);

/// Judges the panel's fields with the window's three texts (UTF-8) as the
/// user leaves a field: the field that keeps a run from being made (its kind
/// and placeholder, two numbers valid until the next call), its message in
/// cmdgen_panel_problem_text; nullptr when there is none.
/// cmdgen_panel_judge(texts of "vlan {1}", "1", "5") with {1} 重复 "0" -> {kEvery, 1}
const int* cmdgen_panel_judge(const char* template_text, std::size_t template_size,
                              const char* start_list, std::size_t start_size,
                              const char* end_number, std::size_t end_size);

/// The message of the problem that cmdgen_panel_judge found last.
/// cmdgen_panel_problem_text() -> "{1} 重复：须为 1 到 2147483648 的整数。"
const GlueText* cmdgen_panel_problem_text();

}  // extern "C"

#endif  // CMDGEN_WEB_GLUE_H_
