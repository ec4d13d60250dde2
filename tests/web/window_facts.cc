// Writes, as JSON, what the browser page must show as the desktop window
// does: the window's layout and tab order, the captions and buttons of the
// question and the notice, and for one run the desktop window's question and
// refusal texts and the page's refusal, so that the page's tests compare it
// with the window's own tables instead of copies of them. The session tests
// (tests/session) take their controls, places, tab order and texts from it.
// The run-options panel is described under "panel", with the rows that the
// initial start list makes.
//
// Usage: window_facts [--screen WIDTH HEIGHT] [TEMPLATE START END]
// With --screen, "x" and "y" give the window's centred place on a screen of
// that size, for the shell tests of the Qt and the Windows program
// (tests/support/window_facts.sh).
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "generation/run_plan.h"
#include "window/layout.h"
#include "window/options_panel.h"
#include "window/run_guard.h"

namespace cmdgen {
namespace {

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

const char* KindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::kEditBox:
      return "edit";
    case ControlKind::kButton:
      return "button";
    case ControlKind::kLabel:
      return "label";
  }
  return "";
}

// The short names by which the tests know the boxes and buttons that the
// commands address (as cmdgen_probe does); null for every other control.
std::string EditBoxRole(const ControlLayout& control) {
  if (!control.edit_box) return "null";
  switch (*control.edit_box) {
    case EditBoxId::kTemplate:
      return "\"template\"";
    case EditBoxId::kOutput:
      return "\"output\"";
    case EditBoxId::kStartList:
      return "\"start\"";
    case EditBoxId::kEndNumber:
      return "\"end\"";
  }
  return "null";
}

std::string CommandRole(CommandId command) {
  switch (command) {
    case CommandId::kNone:
      return "null";
    case CommandId::kGenerateIntoOutput:
      return "\"generate\"";
    case CommandId::kCopyOutputToClipboard:
      return "\"copy\"";
    case CommandId::kClearOutput:
      return "\"clear\"";
  }
  return "null";
}

const char* PanelKindName(PanelControlKind kind) {
  switch (kind) {
    case PanelControlKind::kLabel:
      return "label";
    case PanelControlKind::kEditBox:
      return "edit";
    case PanelControlKind::kDropDown:
      return "drop_down";
    case PanelControlKind::kStatusLine:
      return "status";
  }
  return "";
}

const char* FieldKindName(PanelFieldKind kind) {
  switch (kind) {
    case PanelFieldKind::kStep:
      return "step";
    case PanelFieldKind::kFormat:
      return "format";
    case PanelFieldKind::kEvery:
      return "every";
    case PanelFieldKind::kCycle:
      return "cycle";
    case PanelFieldKind::kBlocks:
      return "blocks";
  }
  return "";
}

std::string FieldJson(const std::optional<PanelField>& field) {
  if (!field) return "null";
  return std::string("{\"kind\":\"") + FieldKindName(field->kind) +
         "\",\"placeholder\":" + std::to_string(field->placeholder) + "}";
}

// The panel: its window, its controls and tab order for the rows of `start`,
// the format items, the field labels and the menu item that opens it.
std::string PanelJson(std::string_view start) {
  const PanelLayout& panel = OptionsPanelLayout();
  const std::size_t rows = PanelRowCount(start);
  std::string json = "{\"caption\":" + Quoted(panel.caption) +
                     ",\"client_width\":" + std::to_string(panel.client_width) +
                     ",\"client_height\":" + std::to_string(panel.client_height) +
                     ",\"rows_left\":" + std::to_string(panel.rows_left) +
                     ",\"rows_top\":" + std::to_string(panel.rows_top) +
                     ",\"rows_width\":" + std::to_string(panel.rows_width) +
                     ",\"rows_height\":" + std::to_string(panel.rows_height) +
                     ",\"row_height\":" + std::to_string(panel.row_height) +
                     ",\"max_rows\":" + std::to_string(kMaxPanelRows) +
                     ",\"menu_item\":" + Quoted(kOpenPanelMenuItem) +
                     ",\"rows\":" + std::to_string(rows) + ",\"controls\":[";
  bool first = true;
  for (const PanelControl& control : PanelControls(rows)) {
    if (!first) json += ",";
    first = false;
    json += std::string("{\"kind\":\"") + PanelKindName(control.kind) +
            "\",\"field\":" + FieldJson(control.field) +
            ",\"in_rows\":" + (control.in_rows ? "true" : "false") +
            ",\"left\":" + std::to_string(control.left) +
            ",\"top\":" + std::to_string(control.top) +
            ",\"width\":" + std::to_string(control.width) +
            ",\"height\":" + std::to_string(control.height) + ",\"text\":" + Quoted(control.text) +
            ",\"accessible_name\":" + Quoted(control.accessible_name) + "}";
  }
  json += "],\"tab_order\":[";
  first = true;
  for (const PanelField& field : PanelTabOrder(rows)) {
    if (!first) json += ",";
    first = false;
    json += Quoted(PanelAccessibleName(field));
  }
  json += "],\"format_items\":[";
  first = true;
  for (const FormatItem& item : FormatItems()) {
    if (!first) json += ",";
    first = false;
    json += Quoted(item.label);
  }
  json += "],\"labels\":{";
  first = true;
  for (const PanelFieldKind kind :
       {PanelFieldKind::kStep, PanelFieldKind::kFormat, PanelFieldKind::kEvery,
        PanelFieldKind::kCycle, PanelFieldKind::kBlocks}) {
    if (!first) json += ",";
    first = false;
    json += std::string("\"") + FieldKindName(kind) + "\":" + Quoted(PanelFieldLabel(kind));
  }
  return json + "}}";
}

}  // namespace
}  // namespace cmdgen

int main(int argc, char** argv) {
  using namespace cmdgen;
  const WindowLayout& layout = MainWindowLayout();
  // The place of the window's outer top-left corner on a screen of this size.
  std::optional<Point> place;
  if (argc >= 4 && std::string_view(argv[1]) == "--screen") {
    place = CentredPosition(layout, std::stoi(argv[2]), std::stoi(argv[3]));
    argc -= 3;
    argv += 3;
  }
  std::string json = "{\"caption\":" + Quoted(layout.caption) +
                     ",\"outer_width\":" + std::to_string(layout.outer_width) +
                     ",\"outer_height\":" + std::to_string(layout.outer_height) +
                     ",\"min_client_width\":" + std::to_string(layout.min_client_width) +
                     ",\"min_client_height\":" + std::to_string(layout.min_client_height) +
                     ",\"controls\":[";
  bool first = true;
  for (const ControlLayout& control : layout.controls) {
    if (!first) json += ",";
    first = false;
    json += "{\"name\":" + Quoted(control.name) + ",\"kind\":\"" + KindName(control.kind) +
            "\",\"left\":" + std::to_string(control.left) +
            ",\"top\":" + std::to_string(control.top) +
            ",\"width\":" + std::to_string(control.width) +
            ",\"height\":" + std::to_string(control.height) +
            ",\"text\":" + Quoted(control.initial_text) +
            ",\"multi_line\":" + (control.multi_line ? "true" : "false") +
            ",\"word_wrap\":" + (control.word_wrap ? "true" : "false") +
            ",\"accessible_name\":" + Quoted(control.accessible_name) +
            ",\"edit_box\":" + EditBoxRole(control) + ",\"command\":" + CommandRole(control.click) +
            "}";
  }
  json += "],\"tab_order\":[";
  first = true;
  for (const std::size_t index : TabOrder(layout)) {
    if (!first) json += ",";
    first = false;
    json += Quoted(layout.controls[index].name);
  }
  json += "],\"question_caption\":" + Quoted(kRunQuestionCaption) +
          ",\"question_yes\":" + Quoted(kRunQuestionYes) +
          ",\"question_no\":" + Quoted(kRunQuestionNo) +
          ",\"refusal_caption\":" + Quoted(kRunRefusalCaption) +
          ",\"refusal_ok\":" + Quoted(kRunRefusalOk);
  const ControlLayout* start_box = FindEditBox(layout, EditBoxId::kStartList);
  json += ",\"panel\":" + PanelJson(argc == 4              ? std::string_view(argv[2])
                                    : start_box != nullptr ? start_box->initial_text
                                                           : std::string_view());
  if (argc == 4) {
    // Measured as the window's Generate measures it: every block with its CR LF.
    const std::string_view template_text = argv[1];
    const RunMeasure size =
        RunPlan(template_text, argv[2], argv[3], Encoding::kUtf8).Measure(LineEnd::kCrLf);
    json += ",\"question\":" + Quoted(RunQuestion(size)) + ",\"refusal\":" +
            Quoted(RunRefusal(size, RunDecision::kRefuseCapacity, std::nullopt, std::nullopt)) +
            ",\"page_box_refusal\":" + Quoted(PageRunRefusal(size, PageSink::kOutputBox)) +
            ",\"page_file_refusal\":" + Quoted(PageRunRefusal(size, PageSink::kFile));
  }
  if (place) {
    json += ",\"x\":" + std::to_string(place->x) + ",\"y\":" + std::to_string(place->y);
  }
  json += "}\n";
  std::fputs(json.c_str(), stdout);
  return 0;
}
