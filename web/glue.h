// The C functions that the page's script calls: plan a run from three UTF-8
// texts, measure it and have its pieces handed to the script; and the window
// core's rules as the page needs them (the run guard's decisions and texts,
// the paste rule, the keys and the tab order), so that the page's script
// holds none of its own.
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

}  // extern "C"

#endif  // CMDGEN_WEB_GLUE_H_
