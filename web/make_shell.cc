// Makes the page's shell from its template: the window's caption, size and
// controls (their places, sizes, texts and names, and which of them has the
// focus first) and the captions and buttons of the question and the notice
// come from the window core, so that the page shows what the desktop window
// shows without a copy of it. It also writes the numeric codes of the glue
// (web/glue.h) and of the window core's keys as the constants of the page's
// script, which runs after them. Run at build time under Node.js.
//
// Usage: make_shell TEMPLATE OUTPUT CODES
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "web/glue.h"
#include "window/keys.h"
#include "window/layout.h"
#include "window/options_panel.h"
#include "window/run_guard.h"

namespace cmdgen::web {
namespace {

// A text for HTML, inside an element or an attribute; a multi-line text's
// "\r\n" as the one line break that text areas and labels keep.
std::string Escaped(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\r':
        out += '\n';
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        break;
      default:
        out += c;
    }
  }
  return out;
}

// What the page's script finds a box or a button by: what the commands know
// it as.
const char* BoxRole(const ControlLayout& control) {
  switch (control.edit_box.value_or(EditBoxId::kTemplate)) {
    case EditBoxId::kTemplate:
      return "template";
    case EditBoxId::kOutput:
      return "output";
    case EditBoxId::kStartList:
      return "start-list";
    case EditBoxId::kEndNumber:
      return "end-number";
  }
  return "";
}

const char* CommandRole(CommandId command) {
  switch (command) {
    case CommandId::kGenerateIntoOutput:
      return "generate";
    case CommandId::kCopyOutputToClipboard:
      return "copy";
    case CommandId::kClearOutput:
      return "clear";
    case CommandId::kNone:
      break;
  }
  return "";
}

std::string Place(const ControlLayout& control) {
  return " style=\"left:" + std::to_string(control.left) + "px;top:" + std::to_string(control.top) +
         "px;width:" + std::to_string(control.width) +
         "px;height:" + std::to_string(control.height) + "px\"";
}

// An edit box as the page shows it: a text area for several lines, a text
// input for one, each named for assistive technology as the desktop box is.
// `first` marks the control that has the focus when the window opens.
std::string EditBox(const ControlLayout& control, const char* first) {
  const std::string common = " id=\"" + Escaped(control.name) + "\"" + first + " data-box=\"" +
                             BoxRole(control) + "\" aria-label=\"" +
                             Escaped(control.accessible_name) +
                             "\" spellcheck=\"false\" autocomplete=\"off\" autocapitalize=\"off\"";
  if (control.multi_line) {
    const char* scroll = control.vertical_scroll_bar ? " class=\"scroll\"" : "";
    // The parser drops one line break right after the opening tag, so a
    // text that begins with one keeps it.
    return "<textarea" + common + scroll + Place(control) + ">\n" + Escaped(control.initial_text) +
           "</textarea>";
  }
  return "<input type=\"text\"" + common + " value=\"" + Escaped(control.initial_text) + "\"" +
         Place(control) + ">";
}

std::string Control(const ControlLayout& control, bool focused_first) {
  const char* first = focused_first ? " autofocus" : "";
  switch (control.kind) {
    case ControlKind::kEditBox:
      return EditBox(control, first);
    case ControlKind::kButton:
      return "<button id=\"" + Escaped(control.name) + "\"" + first + " data-command=\"" +
             CommandRole(control.click) + "\" type=\"button\"" + Place(control) + ">" +
             Escaped(control.initial_text) + "</button>";
    case ControlKind::kLabel:
      return "<div id=\"" + Escaped(control.name) + "\" class=\"" +
             (control.centre_vertically ? "label" : "note") + "\"" + Place(control) + ">" +
             Escaped(control.initial_text) + "</div>";
  }
  return {};
}

// The controls in the tab order first, so that a browser that moves the
// focus by itself (before the engine is there, or without it) follows the
// window's order; then the labels.
std::string Controls(const WindowLayout& layout) {
  std::string html;
  std::vector<bool> placed(layout.controls.size(), false);
  const std::size_t first = FirstInTabOrder(layout);
  for (const std::size_t index : TabOrder(layout)) {
    html += "    " + Control(layout.controls[index], index == first) + "\n";
    placed[index] = true;
  }
  for (std::size_t index = layout.controls.size(); index-- > 0;) {
    if (!placed[index]) html += "    " + Control(layout.controls[index], false) + "\n";
  }
  return html;
}

// A button of the question or the notice, `value` being the answer it gives
// the page's script; the key after a "&" in its caption chooses it, and
// shows underlined.
std::string DialogButton(std::string_view value, std::string_view caption) {
  const std::size_t mark = caption.find('&');
  if (mark == std::string_view::npos || mark + 1 >= caption.size()) {
    return "<button type=\"button\" value=\"" + std::string(value) + "\">" + Escaped(caption) +
           "</button>";
  }
  const std::string key = Escaped(caption.substr(mark + 1, 1));
  return "<button type=\"button\" value=\"" + std::string(value) + "\" aria-keyshortcuts=\"" + key +
         "\">" + Escaped(caption.substr(0, mark)) + "<u>" + key + "</u>" +
         Escaped(caption.substr(mark + 2)) + "</button>";
}

std::string PanelPlace(const PanelControl& control) {
  return " style=\"left:" + std::to_string(control.left) + "px;top:" + std::to_string(control.top) +
         "px;width:" + std::to_string(control.width) +
         "px;height:" + std::to_string(control.height) + "px\"";
}

// One control of the run-options panel, without its place: a label, an
// edit box, the format drop-down with every item, or the status line. A
// field carries its kind and placeholder as the glue numbers them.
std::string PanelElement(PanelControlKind kind, const std::optional<PanelField>& field,
                         std::string_view text, std::string_view name, const std::string& place) {
  std::string named;
  if (field) {
    named = " data-kind=\"" + std::to_string(static_cast<int>(field->kind)) +
            "\" data-placeholder=\"" + std::to_string(field->placeholder) + "\" aria-label=\"" +
            Escaped(name) + "\"";
  }
  switch (kind) {
    case PanelControlKind::kLabel:
      return "<div class=\"label\"" + place + ">" + Escaped(text) + "</div>";
    case PanelControlKind::kEditBox:
      return "<input type=\"text\"" + named +
             " spellcheck=\"false\" autocomplete=\"off\" autocapitalize=\"off\"" + place + ">";
    case PanelControlKind::kDropDown: {
      std::string html = "<select" + named + place + ">";
      for (const FormatItem& item : FormatItems()) {
        html += "<option>" + Escaped(item.label) + "</option>";
      }
      return html + "</select>";
    }
    case PanelControlKind::kStatusLine:
      return "<div id=\"panel-status\" class=\"note\" role=\"status\" aria-live=\"polite\"" +
             place + "></div>";
  }
  return {};
}

// The panel as the page shows it: its frame and caption, the controls that
// stand outside the rows (the headings, 块数 and the status line) at their
// places, and the row area, which the page's script fills from the glue as
// the start list changes.
std::string PanelWindow() {
  const PanelLayout& panel = OptionsPanelLayout();
  std::string html =
      "<div id=\"panel-client\" style=\"width:" + std::to_string(panel.client_width) +
      "px;height:" + std::to_string(panel.client_height) + "px\">\n";
  for (const PanelControl& control : PanelControls(0)) {
    html += "      " +
            PanelElement(control.kind, control.field, control.text, control.accessible_name,
                         PanelPlace(control)) +
            "\n";
  }
  return html + "      <div id=\"panel-rows\" style=\"left:" + std::to_string(panel.rows_left) +
         "px;top:" + std::to_string(panel.rows_top) +
         "px;width:" + std::to_string(panel.rows_width) +
         "px;height:" + std::to_string(panel.rows_height) + "px\"></div>\n    </div>";
}

// One control of each PanelControlKind, in the enum's order, for the page's
// script to copy into the rows.
std::string PanelKinds() {
  std::string html;
  for (const PanelControlKind kind :
       {PanelControlKind::kLabel, PanelControlKind::kEditBox, PanelControlKind::kDropDown}) {
    html += PanelElement(kind, std::nullopt, {}, {}, {});
  }
  return html;
}

// One constant of the page's script: its name and the code it stands for.
struct Code {
  std::string_view name;
  int value;
};

template <typename Enum>
constexpr Code Of(std::string_view name, Enum value) {
  return {name, static_cast<int>(value)};
}

// The codes of the glue's functions and of the window core's keys, as
// JavaScript constants in the scope of the page's script.
std::string GlueCodes() {
  const Code codes[] = {
      // The figures of cmdgen_measure, and why a run makes no block.
      Of("MEASURE_BLOCKS", kMeasureBlocks),
      Of("MEASURE_BYTES", kMeasureBytes),
      Of("MEASURE_LINE_BREAKS", kMeasureLineBreaks),
      Of("MEASURE_EXACT", kMeasureExact),
      Of("MEASURE_WHY_NO_BLOCK", kMeasureWhyNoBlock),
      Of("NO_BLOCK_NO_START_MEMBER", kNoBlockNoStartMember),
      Of("NO_BLOCK_END_BEFORE_FIRST", kNoBlockEndBeforeFirst),
      // Where a run goes, what becomes of it, its texts and the formats.
      Of("SINK_OUTPUT_BOX", kSinkOutputBox),
      Of("SINK_FILE", kSinkFile),
      Of("PAGE_ASK", kPageAsk),
      Of("PAGE_REFUSE", kPageRefuse),
      Of("TEXT_QUESTION", kTextQuestion),
      Of("TEXT_BOX_REFUSAL", kTextBoxRefusal),
      Of("TEXT_FILE_REFUSAL", kTextFileRefusal),
      Of("FORMAT_COUNT", kFormatCount),
      Of("FORMAT_BYTES", kFormatBytes),
      // The keys and what they do (cmdgen::Key and cmdgen::KeyAction).
      Of("KEY_TAB", Key::kTab),
      Of("KEY_ENTER", Key::kEnter),
      Of("KEY_ESCAPE", Key::kEscape),
      Of("KEY_F1", Key::kF1),
      Of("KEY_CHARACTER", Key::kCharacter),
      Of("KEY_OTHER", Key::kOther),
      Of("KEY_F2", Key::kF2),
      Of("ACTION_FOCUS_NEXT", KeyAction::kFocusNext),
      Of("ACTION_FOCUS_PREVIOUS", KeyAction::kFocusPrevious),
      Of("ACTION_SWALLOW", KeyAction::kSwallow),
      Of("ACTION_CLOSE_WINDOW", KeyAction::kCloseWindow),
      Of("ACTION_OPEN_OPTIONS_PANEL", KeyAction::kOpenOptionsPanel),
      // The places of the figures of cmdgen_panel_control: the place and size
      // are the four from PANEL_CONTROL_LEFT on.
      Of("PANEL_CONTROL_KIND", kPanelControlKind),
      Of("PANEL_CONTROL_FIELD", kPanelControlField),
      Of("PANEL_CONTROL_PLACEHOLDER", kPanelControlPlaceholder),
      Of("PANEL_CONTROL_IN_ROWS", kPanelControlInRows),
      Of("PANEL_CONTROL_LEFT", kPanelControlLeft),
      Of("PANEL_CONTROL_FIGURES", kPanelControlFigures),
  };
  std::string script = "// The codes of web/glue.h and of the window core's keys (make_shell).\n";
  for (const Code& code : codes) {
    script += "const " + std::string(code.name) + " = " + std::to_string(code.value) + ";\n";
  }
  return script;
}

bool Replace(std::string& text, std::string_view marker, const std::string& with) {
  bool found = false;
  for (std::size_t at = 0; (at = text.find(marker, at)) != std::string::npos; at += with.size()) {
    text.replace(at, marker.size(), with);
    found = true;
  }
  return found;
}

bool ReadFile(const char* name, std::string& text) {
  std::FILE* file = std::fopen(name, "rb");
  if (file == nullptr) return false;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
    text.append(buffer, got);
  }
  const bool read = std::ferror(file) == 0;
  std::fclose(file);
  return read;
}

bool WriteFile(const char* name, const std::string& text) {
  std::FILE* file = std::fopen(name, "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace
}  // namespace cmdgen::web

int main(int argc, char** argv) {
  using namespace cmdgen;
  using namespace cmdgen::web;
  if (argc != 4) {
    std::fputs("usage: make_shell TEMPLATE OUTPUT CODES\n", stderr);
    return 2;
  }
  std::string shell;
  if (!ReadFile(argv[1], shell)) {
    std::fprintf(stderr, "make_shell: cannot read %s\n", argv[1]);
    return 1;
  }
  const WindowLayout& layout = MainWindowLayout();
  const std::string least_client = "min-width: " + std::to_string(layout.min_client_width) +
                                   "px; min-height: " + std::to_string(layout.min_client_height) +
                                   "px;";
  const std::string question_buttons = "\n    " + DialogButton("yes", kRunQuestionYes) + "\n    " +
                                       DialogButton("no", kRunQuestionNo) + "\n  ";
  const bool complete =
      Replace(shell, "<!--window:caption-->", Escaped(layout.caption)) &&
      Replace(shell, "/*window:outer-size*/",
              "width: " + std::to_string(layout.outer_width) +
                  "px; height: " + std::to_string(layout.outer_height) + "px;") &&
      Replace(shell, "/*window:outer-width*/",
              "width: " + std::to_string(layout.outer_width) + "px;") &&
      Replace(shell, "/*window:least-client-size*/", least_client) &&
      Replace(shell, "<!--window:controls-->\n", Controls(layout)) &&
      Replace(shell, "<!--window:question-caption-->", Escaped(kRunQuestionCaption)) &&
      Replace(shell, "<!--window:refusal-caption-->", Escaped(kRunRefusalCaption)) &&
      Replace(shell, "<!--window:question-buttons-->", question_buttons) &&
      Replace(shell, "<!--window:refusal-buttons-->", DialogButton("ok", kRunRefusalOk)) &&
      Replace(shell, "<!--panel:caption-->", Escaped(OptionsPanelLayout().caption)) &&
      Replace(shell, "<!--panel:client-->", PanelWindow()) &&
      Replace(shell, "<!--panel:kinds-->", PanelKinds()) &&
      Replace(shell, "<!--panel:menu-item-->", Escaped(kOpenPanelMenuItem)) &&
      Replace(shell, "<!--panel:usage-->", Escaped(kPagePanelNote));
  if (!complete) {
    std::fprintf(stderr, "make_shell: %s lacks a place for the window\n", argv[1]);
    return 1;
  }
  if (!WriteFile(argv[2], shell)) {
    std::fprintf(stderr, "make_shell: cannot write %s\n", argv[2]);
    return 1;
  }
  if (!WriteFile(argv[3], GlueCodes())) {
    std::fprintf(stderr, "make_shell: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
