// The engine as the page's script sees it: a few C functions over one planned
// run, with the pieces of the run handed to the script as they are made.
#include "web/glue.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "generation/run_plan.h"
#include "window/commands.h"
#include "window/keys.h"
#include "window/layout.h"
#include "window/options_panel.h"
#include "window/paste.h"
#include "window/run_guard.h"

// The script's piece handler: copies or decodes the bytes at once, since they
// are valid only during the call; 0 ends the run, anything else goes on.
EM_JS(int, cmdgen_take_piece, (const char* data, std::size_t size),
      { return Module["cmdgenTakePiece"](HEAPU8.subarray(data, data + size)); });

namespace cmdgen::web {
namespace {

// The start list and the end number are read once, when the plan is made.
// A run of the window's Generate keeps the panel's problem, if any, in place
// of being made.
struct Run {
  RunPlan plan;
  std::optional<PanelProblem> problem;
};

// Where cmdgen_measure writes its figures for the script to read.
double measure_figures[kMeasureFigures];

Run* AsRun(RunHandle handle) { return static_cast<Run*>(handle); }

// What the window measures before a Generate: every block with its CR LF.
cmdgen::RunMeasure MeasureOf(RunHandle run) {
  return AsRun(run)->plan.Measure(cmdgen::kOutputLineEnd);
}

cmdgen::PageSink SinkOf(int sink) {
  return sink == kSinkFile ? cmdgen::PageSink::kFile : cmdgen::PageSink::kOutputBox;
}

// The last text made for the script, which reads it before its next call.
std::string made_text;
GlueText made;

const GlueText* Made(std::string text) {
  made_text = std::move(text);
  made = {made_text.data(), made_text.size()};
  return &made;
}

// A control index from the script, -1 or out of range meaning none.
const cmdgen::ControlLayout* ControlAt(int index) {
  const auto& controls = cmdgen::MainWindowLayout().controls;
  if (index < 0 || static_cast<std::size_t>(index) >= controls.size()) return nullptr;
  return &controls[static_cast<std::size_t>(index)];
}

// The run-options panel's fields, kept by placeholder for the page's life.
OptionsPanelState panel;

// The panel's controls for the row count asked last, made once per count.
std::vector<PanelControl> panel_controls;
std::size_t panel_controls_rows = static_cast<std::size_t>(-1);
int panel_figures[kPanelControlFigures];

const PanelControl* PanelControlAt(int rows, int index) {
  const auto count = static_cast<std::size_t>(rows < 0 ? 0 : rows);
  if (count != panel_controls_rows) {
    panel_controls = PanelControls(count);
    panel_controls_rows = count;
  }
  if (index < 0 || static_cast<std::size_t>(index) >= panel_controls.size()) return nullptr;
  return &panel_controls[static_cast<std::size_t>(index)];
}

// A field from the script's two numbers; a kind out of range reads as 块数.
PanelField FieldOf(int kind, int placeholder) {
  if (kind < static_cast<int>(PanelFieldKind::kStep) ||
      kind > static_cast<int>(PanelFieldKind::kBlocks)) {
    kind = static_cast<int>(PanelFieldKind::kBlocks);
  }
  return {static_cast<PanelFieldKind>(kind),
          static_cast<std::size_t>(placeholder < 0 ? 0 : placeholder)};
}

// A field handed back to the script as its kind and placeholder.
int field_figures[2];
const int* FieldFigures(PanelField field) {
  field_figures[0] = static_cast<int>(field.kind);
  field_figures[1] = static_cast<int>(field.placeholder);
  return field_figures;
}

Key KeyOf(int key) {
  if (key < static_cast<int>(Key::kTab) || key > static_cast<int>(Key::kF2)) return Key::kOther;
  return static_cast<Key>(key);
}

// The problem that cmdgen_panel_judge found last.
Text panel_problem;

}  // namespace
}  // namespace cmdgen::web

using cmdgen::web::AsRun;
using cmdgen::web::ControlAt;
using cmdgen::web::FieldFigures;
using cmdgen::web::FieldOf;
using cmdgen::web::KeyOf;
using cmdgen::web::Made;
using cmdgen::web::MeasureOf;
using cmdgen::web::PanelControlAt;
using cmdgen::web::Run;
using cmdgen::web::SinkOf;

extern "C" {

EMSCRIPTEN_KEEPALIVE RunHandle cmdgen_plan(const char* template_text, std::size_t template_size,
                                           const char* start_list, std::size_t start_size,
                                           const char* end_number, std::size_t end_size) {
  // Built without exceptions: where memory runs out the handle is null, or
  // deeper in the engine the module stops; the page reports either and keeps
  // the boxes as they are.
  return new (std::nothrow) Run{cmdgen::RunPlan({template_text, template_size},
                                                {start_list, start_size}, {end_number, end_size}),
                                std::nullopt};
}

EMSCRIPTEN_KEEPALIVE void cmdgen_plan_free(RunHandle run) { delete AsRun(run); }

EMSCRIPTEN_KEEPALIVE const double* cmdgen_measure(RunHandle run) {
  using cmdgen::web::measure_figures;
  const cmdgen::RunPlan& plan = AsRun(run)->plan;
  const cmdgen::RunMeasure measure = MeasureOf(run);
  measure_figures[kMeasureBlocks] = static_cast<double>(measure.blocks);
  measure_figures[kMeasureBytes] = static_cast<double>(measure.bytes);
  measure_figures[kMeasureLineBreaks] = static_cast<double>(measure.line_breaks);
  measure_figures[kMeasureExact] = measure.exact ? 1.0 : 0.0;
  double why = kNoBlockNone;
  if (const std::optional<cmdgen::NoBlock> no_block = plan.why_no_block()) {
    switch (no_block->cause) {
      case cmdgen::NoBlock::Cause::kNoStartMember:
        why = kNoBlockNoStartMember;
        break;
      case cmdgen::NoBlock::Cause::kEndBeforeFirst:
        why = kNoBlockEndBeforeFirst;
        break;
      case cmdgen::NoBlock::Cause::kNoneAsked:
        why = kNoBlockNoneAsked;
        break;
      case cmdgen::NoBlock::Cause::kEmptyList:
        why = kNoBlockEmptyList;
        break;
    }
  }
  measure_figures[kMeasureWhyNoBlock] = why;
  return measure_figures;
}

EMSCRIPTEN_KEEPALIVE int cmdgen_generate(RunHandle run, std::size_t piece_size) {
  bool finished = true;
  AsRun(run)->plan.GeneratePieces(
      cmdgen::kOutputLineEnd,
      [&finished](std::string_view piece) {
        if (cmdgen_take_piece(piece.data(), piece.size()) != 0) return true;
        finished = false;
        return false;
      },
      piece_size == 0 ? cmdgen::kAppendPieceBytes : piece_size);
  return finished ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int cmdgen_page_decision(RunHandle run, int sink) {
  switch (cmdgen::DecidePageRun(MeasureOf(run), SinkOf(sink))) {
    case cmdgen::RunDecision::kGo:
      return kPageGo;
    case cmdgen::RunDecision::kAsk:
      return kPageAsk;
    case cmdgen::RunDecision::kRefuseMemory:
    case cmdgen::RunDecision::kRefuseCapacity:
      break;
  }
  return kPageRefuse;
}

EMSCRIPTEN_KEEPALIVE int cmdgen_page_busy(RunHandle run) {
  return cmdgen::ShowsPageBusy(MeasureOf(run)) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const GlueText* cmdgen_page_text(RunHandle run, int text) {
  const cmdgen::RunMeasure size = MeasureOf(run);
  switch (text) {
    case kTextBoxRefusal:
      return Made(cmdgen::PageRunRefusal(size, cmdgen::PageSink::kOutputBox));
    case kTextFileRefusal:
      return Made(cmdgen::PageRunRefusal(size, cmdgen::PageSink::kFile));
    default:
      return Made(cmdgen::RunQuestion(size));
  }
}

EMSCRIPTEN_KEEPALIVE const GlueText* cmdgen_format(double value, int format) {
  const auto number = static_cast<std::uint64_t>(value);
  return Made(format == kFormatBytes ? cmdgen::FormatBytes(number) : cmdgen::FormatCount(number));
}

EMSCRIPTEN_KEEPALIVE const GlueText* cmdgen_pasted_text(const char* text, std::size_t size,
                                                        int multi_line) {
  return Made(cmdgen::PastedText({text, size}, multi_line != 0 ? cmdgen::PasteTarget::kMultiLineBox
                                                               : cmdgen::PasteTarget::kOneLineBox));
}

EMSCRIPTEN_KEEPALIVE const GlueText* cmdgen_control_name(int index) {
  const cmdgen::ControlLayout* control = ControlAt(index);
  return control != nullptr ? Made(std::string(control->name)) : nullptr;
}

EMSCRIPTEN_KEEPALIVE int cmdgen_decide_key(int key, int shift, int ctrl, int alt, int focused) {
  return static_cast<int>(
      cmdgen::DecideKey(KeyOf(key), shift != 0, ctrl != 0, alt != 0, ControlAt(focused)));
}

EMSCRIPTEN_KEEPALIVE int cmdgen_next_in_tab_order(int index, int backwards) {
  const cmdgen::WindowLayout& layout = cmdgen::MainWindowLayout();
  // An index outside the layout moves the focus to the first (or last) control.
  const std::size_t from =
      ControlAt(index) != nullptr ? static_cast<std::size_t>(index) : layout.controls.size();
  return static_cast<int>(cmdgen::NextInTabOrder(layout, from, backwards != 0));
}

EMSCRIPTEN_KEEPALIVE RunHandle cmdgen_plan_window(const char* template_text,
                                                  std::size_t template_size, const char* start_list,
                                                  std::size_t start_size, const char* end_number,
                                                  std::size_t end_size, int shown) {
  const std::string_view texts[] = {
      {template_text, template_size}, {start_list, start_size}, {end_number, end_size}};
  // The panel's options apply exactly while it is shown.
  cmdgen::PanelOptions judged;
  if (shown != 0) {
    judged = cmdgen::JudgePanel(cmdgen::web::panel, texts[0], texts[1], texts[2]);
  }
  if (judged.problem) judged.options = {};
  return new (std::nothrow)
      Run{cmdgen::RunPlan(texts[0], texts[1], texts[2], cmdgen::Encoding::kUtf8, judged.options),
          std::move(judged.problem)};
}

EMSCRIPTEN_KEEPALIVE const GlueText* cmdgen_run_refusal(RunHandle run) {
  const std::optional<cmdgen::PanelProblem>& problem = AsRun(run)->problem;
  return problem ? Made(cmdgen::PanelRefusal(*problem)) : nullptr;
}

EMSCRIPTEN_KEEPALIVE int cmdgen_panel_rows(const char* start_list, std::size_t size) {
  return static_cast<int>(cmdgen::PanelRowCount({start_list, size}));
}

EMSCRIPTEN_KEEPALIVE const int* cmdgen_panel_control(int rows, int index) {
  const cmdgen::PanelControl* control = PanelControlAt(rows, index);
  if (control == nullptr) return nullptr;
  int* figures = cmdgen::web::panel_figures;
  figures[kPanelControlKind] = static_cast<int>(control->kind);
  figures[kPanelControlField] = control->field ? static_cast<int>(control->field->kind) : -1;
  figures[kPanelControlPlaceholder] =
      control->field ? static_cast<int>(control->field->placeholder) : 0;
  figures[kPanelControlInRows] = control->in_rows ? 1 : 0;
  figures[kPanelControlLeft] = control->left;
  figures[kPanelControlTop] = control->top;
  figures[kPanelControlWidth] = control->width;
  figures[kPanelControlHeight] = control->height;
  return figures;
}

EMSCRIPTEN_KEEPALIVE const GlueText* cmdgen_panel_control_text(int rows, int index) {
  const cmdgen::PanelControl* control = PanelControlAt(rows, index);
  if (control == nullptr) return nullptr;
  return Made(control->field ? control->accessible_name : control->text);
}

EMSCRIPTEN_KEEPALIVE const int* cmdgen_panel_next_field(int rows, int kind, int placeholder,
                                                        int backwards) {
  return FieldFigures(cmdgen::NextPanelField(static_cast<std::size_t>(rows < 0 ? 0 : rows),
                                             FieldOf(kind, placeholder), backwards != 0));
}

EMSCRIPTEN_KEEPALIVE int cmdgen_decide_panel_key(int key, int shift, int ctrl, int alt) {
  return static_cast<int>(cmdgen::DecidePanelKey(KeyOf(key), shift != 0, ctrl != 0, alt != 0));
}

EMSCRIPTEN_KEEPALIVE void cmdgen_panel_set_field(int kind, int placeholder, const char* text,
                                                 std::size_t size, int item) {
  const cmdgen::PanelField field = FieldOf(kind, placeholder);
  if (field.kind == cmdgen::PanelFieldKind::kFormat) {
    cmdgen::web::panel.SetFormat(field.placeholder, static_cast<std::size_t>(item < 0 ? 0 : item));
  } else {
    cmdgen::web::panel.SetFieldText(field, {text, size});
  }
}

EMSCRIPTEN_KEEPALIVE const GlueText* cmdgen_panel_field_text(int kind, int placeholder) {
  return Made(cmdgen::web::panel.FieldText(FieldOf(kind, placeholder)));
}

EMSCRIPTEN_KEEPALIVE int cmdgen_panel_format(int placeholder) {
  return static_cast<int>(
      cmdgen::web::panel.Format(static_cast<std::size_t>(placeholder < 0 ? 0 : placeholder)));
}

EMSCRIPTEN_KEEPALIVE const int* cmdgen_panel_judge(const char* template_text,
                                                   std::size_t template_size,
                                                   const char* start_list, std::size_t start_size,
                                                   const char* end_number, std::size_t end_size) {
  const cmdgen::PanelOptions judged =
      cmdgen::JudgePanel(cmdgen::web::panel, {template_text, template_size},
                         {start_list, start_size}, {end_number, end_size});
  if (!judged.problem) return nullptr;
  cmdgen::web::panel_problem = judged.problem->message;
  return FieldFigures(judged.problem->field);
}

EMSCRIPTEN_KEEPALIVE const GlueText* cmdgen_panel_problem_text() {
  return Made(cmdgen::web::panel_problem);
}

}  // extern "C"
