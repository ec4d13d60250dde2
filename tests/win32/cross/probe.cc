// Looks at a running cmdgen.exe from another process, for the end-to-end
// tests: waits for its window, prints its geometry, caption and focus, and
// reads or sets the text of a box. Box texts cross as raw ANSI bytes (get) or
// as UTF-8 files that are converted to the ANSI code page (set).
//
//   cmdgen_probe wait                  the window's outer and client rectangles
//   cmdgen_probe layout                every control's place and the room its text needs
//   cmdgen_probe caption               the caption's bytes
//   cmdgen_probe focus                 the short name of the focused control
//   cmdgen_probe menu                  whether a menu is open: open or closed
//   cmdgen_probe clipboard             the bytes of the clipboard's CF_TEXT
//   cmdgen_probe get NAME              the box's bytes
//   cmdgen_probe set NAME UTF8-FILE    replaces the box's text
//   cmdgen_probe names                 each named control's name, as a screen
//                                      reader hears it, beside the layout's;
//                                      fails when one differs
//   cmdgen_probe panel                 "hidden", or the run-options panel's
//                                      outer and client rectangles, where the
//                                      panel's layout puts it beside the main
//                                      window, its rows and its scroll bar
//   cmdgen_probe panel-names           panel-names does for the panel's fields
//                                      what names does for the boxes
//   cmdgen_probe panel-focus           the focused field of the panel, or none
//   cmdgen_probe panel-get FIELD       the field's bytes (a drop-down's item)
//   cmdgen_probe panel-field FIELD     the field's screen rectangle, whether
//                                      it lies in the row area's view, and
//                                      whether it is marked as refused
//   cmdgen_probe dialog                the caption and text of the program's
//                                      message box, one line each
//
// NAME is one of template, output, start, end, generate, copy, clear; FIELD
// is KIND:PLACEHOLDER, KIND one of step, format, every, cycle, blocks (as
// window_facts names them; blocks:0), or status for the status line.
#include <windows.h>

// WIN32_LEAN_AND_MEAN leaves COM out of windows.h.
#include <ole2.h>
#include <oleacc.h>

// _setmode and _fileno, for binary standard output.
#include <fcntl.h>
#include <io.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "window/layout.h"
#include "window/options_panel.h"
#include "window/win32/ansi.h"
#include "window/win32/main_window.h"
#include "window/win32/options_panel_window.h"

namespace {

using cmdgen::MainWindowLayout;
using cmdgen::PanelField;
using cmdgen::PanelFieldKind;
using cmdgen::win32::ControlId;
using cmdgen::win32::kMainWindowClass;

struct ShortName {
  std::string_view alias;
  std::string_view control;
};

const std::array<ShortName, 7> kShortNames = {{
    {"template", cmdgen::EditBoxName(cmdgen::EditBoxId::kTemplate)},
    {"output", cmdgen::EditBoxName(cmdgen::EditBoxId::kOutput)},
    {"start", cmdgen::EditBoxName(cmdgen::EditBoxId::kStartList)},
    {"end", cmdgen::EditBoxName(cmdgen::EditBoxId::kEndNumber)},
    {"generate", cmdgen::kGenerateButton},
    {"copy", cmdgen::kCopyButton},
    {"clear", cmdgen::kClearButton},
}};

int Fail(const char* what) {
  std::fprintf(stderr, "cmdgen_probe: %s\n", what);
  return 2;
}

HWND FindMainWindow() { return FindWindowA(kMainWindowClass, nullptr); }

HWND WaitForMainWindow() {
  for (int i = 0; i < 200; ++i) {
    HWND hwnd = FindMainWindow();
    if (hwnd != nullptr && IsWindowVisible(hwnd)) return hwnd;
    Sleep(100);
  }
  return nullptr;
}

HWND FindControl(HWND window, std::string_view alias) {
  const auto& controls = MainWindowLayout().controls;
  for (const ShortName& name : kShortNames) {
    if (name.alias != alias) continue;
    for (std::size_t i = 0; i < controls.size(); ++i) {
      if (controls[i].name == name.control) return GetDlgItem(window, ControlId(i));
    }
  }
  return nullptr;
}

std::string_view AliasOf(HWND window, HWND control) {
  for (const ShortName& name : kShortNames) {
    if (control != nullptr && FindControl(window, name.alias) == control) return name.alias;
  }
  return "none";
}

std::string WindowText(HWND hwnd) {
  const auto length = SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0);
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  const auto copied =
      SendMessageA(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(copied));
  return text;
}

void Print(std::string_view bytes) { std::fwrite(bytes.data(), 1, bytes.size(), stdout); }

// One line per control of the layout's list: its index, its rectangle in the
// client area, its client rectangle's size, and the size that its text needs
// in the window's font. A label or button measures its text as the control
// draws it (wrapped to its width where it wraps, on one line elsewhere); an
// edit box measures its initial number of lines.
void PrintLayout(HWND window) {
  const auto& controls = MainWindowLayout().controls;
  HDC dc = GetDC(window);
  HGDIOBJ previous = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const cmdgen::ControlLayout& control = controls[i];
    HWND hwnd = GetDlgItem(window, ControlId(i));
    RECT place{};
    RECT client{};
    GetWindowRect(hwnd, &place);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
    GetClientRect(hwnd, &client);
    const std::string text = WindowText(hwnd);
    RECT need{0, 0, client.right, 0};
    if (control.kind == cmdgen::ControlKind::kEditBox) {
      TEXTMETRICA metrics{};
      GetTextMetricsA(dc, &metrics);
      const auto lines = SendMessageA(hwnd, EM_GETLINECOUNT, 0, 0);
      need.bottom = static_cast<LONG>(lines) * metrics.tmHeight;
    } else {
      const bool wraps = control.kind == cmdgen::ControlKind::kLabel && control.word_wrap;
      const UINT format = DT_CALCRECT | DT_NOPREFIX | (wraps ? DT_WORDBREAK : DT_SINGLELINE);
      DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &need, format);
    }
    std::printf("%zu %ld %ld %ld %ld %ld %ld %ld %ld\n", i, place.left, place.top,
                place.right - place.left, place.bottom - place.top, client.right, client.bottom,
                need.right - need.left, need.bottom - need.top);
  }
  SelectObject(dc, previous);
  ReleaseDC(window, dc);
}

// The name of the control's accessible object, as a screen reader asks for
// it, in UTF-8; "(none)" when there is no object or no name.
std::string AccessibleName(HWND control) {
  IAccessible* object = nullptr;
  if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT),
                                        __uuidof(IAccessible),
                                        reinterpret_cast<void**>(&object)))) {
    return "(none)";
  }
  VARIANT self{};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  std::string utf8 = "(none)";
  if (object->get_accName(self, &name) == S_OK && name != nullptr) {
    const int length = static_cast<int>(SysStringLen(name));
    const int size = WideCharToMultiByte(CP_UTF8, 0, name, length, nullptr, 0, nullptr, nullptr);
    utf8.assign(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, name, length, utf8.data(), size, nullptr, nullptr);
  }
  SysFreeString(name);
  object->Release();
  return utf8;
}

// Prints "NAME<TAB>LAYOUT'S NAME<TAB>NAME HEARD" per named control; 0 when
// every one is heard by its layout's name.
int PrintNames(HWND window) {
  const auto& controls = MainWindowLayout().controls;
  int status = 0;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (controls[i].accessible_name.empty()) continue;
    const std::string heard = AccessibleName(GetDlgItem(window, ControlId(i)));
    std::printf("%.*s\t%.*s\t%s\n", static_cast<int>(controls[i].name.size()),
                controls[i].name.data(), static_cast<int>(controls[i].accessible_name.size()),
                controls[i].accessible_name.data(), heard.c_str());
    if (heard != controls[i].accessible_name) status = 1;
  }
  return status;
}

// The panel's fields by the names window_facts gives their kinds.
constexpr std::array<std::pair<std::string_view, PanelFieldKind>, 5> kFieldKinds = {{
    {"step", PanelFieldKind::kStep},
    {"format", PanelFieldKind::kFormat},
    {"every", PanelFieldKind::kEvery},
    {"cycle", PanelFieldKind::kCycle},
    {"blocks", PanelFieldKind::kBlocks},
}};

std::string FieldName(PanelField field) {
  for (const auto& [name, kind] : kFieldKinds) {
    if (kind == field.kind) return std::string(name) + ":" + std::to_string(field.placeholder);
  }
  return "none";
}

std::optional<PanelField> ParseField(std::string_view text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  for (const auto& [name, kind] : kFieldKinds) {
    if (name == text.substr(0, colon)) {
      return PanelField{kind, static_cast<std::size_t>(std::strtoul(
                                  std::string(text.substr(colon + 1)).c_str(), nullptr, 10))};
    }
  }
  return std::nullopt;
}

HWND FindPanel() {
  HWND panel = FindWindowA(cmdgen::win32::kOptionsPanelClass, nullptr);
  return panel != nullptr && IsWindowVisible(panel) ? panel : nullptr;
}

struct ChildSearch {
  int id;
  HWND found;
};

BOOL CALLBACK MatchId(HWND child, LPARAM data) {
  auto* search = reinterpret_cast<ChildSearch*>(data);
  if (GetDlgCtrlID(child) != search->id) return TRUE;
  search->found = child;
  return FALSE;
}

// The panel's control of that identifier, in the row area or not.
HWND PanelControl(HWND panel, int id) {
  ChildSearch search{id, nullptr};
  EnumChildWindows(panel, &MatchId, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The row area: the panel's own child of the rows' class.
HWND RowArea(HWND panel) {
  return FindWindowExA(panel, nullptr, cmdgen::win32::kPanelRowsClass, nullptr);
}

std::size_t PanelRows(HWND panel) {
  std::size_t rows = 0;
  while (PanelControl(panel, cmdgen::win32::PanelFieldId({PanelFieldKind::kStep, rows + 1}))) {
    ++rows;
  }
  return rows;
}

int PrintPanel(HWND panel, HWND window) {
  RECT outer{};
  RECT client{};
  RECT main{};
  GetWindowRect(panel, &outer);
  GetClientRect(panel, &client);
  MapWindowPoints(panel, nullptr, reinterpret_cast<POINT*>(&client), 2);
  GetWindowRect(window, &main);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT& work = monitor.rcWork;
  const cmdgen::Point beside = cmdgen::PanelPosition(
      {main.left, main.top, main.right - main.left, main.bottom - main.top},
      {outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top},
      {work.left, work.top, work.right - work.left, work.bottom - work.top});
  HWND rows = RowArea(panel);
  // The system shows the bar by the style, and takes it away with it.
  const bool scroll_bar = rows != nullptr && (GetWindowLongPtrA(rows, GWL_STYLE) & WS_VSCROLL) != 0;
  std::printf(
      "outer %ld %ld %ld %ld\nclient %ld %ld %ld %ld\nbeside %d %d\nrows %zu\n"
      "scroll-bar %s\n",
      outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top, client.left,
      client.top, client.right - client.left, client.bottom - client.top, beside.x, beside.y,
      PanelRows(panel), scroll_bar ? "yes" : "no");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2)
    return Fail(
        "usage: cmdgen_probe wait|layout|caption|focus|menu|clipboard|names|dialog|get NAME|"
        "set NAME FILE|panel|panel-names|panel-focus|panel-get FIELD|panel-field FIELD");
  const std::string_view command = argv[1];
  // Coordinates in the display's pixels, as the program sees them.
  SetProcessDPIAware();
  // Bytes as they are: no "\r" before each "\n".
  _setmode(_fileno(stdout), _O_BINARY);
  HWND window = WaitForMainWindow();
  if (window == nullptr) return Fail("no visible main window");

  if (command == "wait") {
    RECT outer{};
    RECT client{};
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    std::printf("outer %ld %ld %ld %ld\nclient %ld %ld %ld %ld\nscreen %d %d\n", outer.left,
                outer.top, outer.right - outer.left, outer.bottom - outer.top, client.left,
                client.top, client.right - client.left, client.bottom - client.top,
                GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    return 0;
  }
  if (command == "layout") {
    PrintLayout(window);
    return 0;
  }
  if (command == "names") {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const int status = PrintNames(window);
    CoUninitialize();
    return status;
  }
  if (command == "dialog") {
    // A message box of the program: a dialog of its thread, with a caption.
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    for (HWND box = FindWindowExA(nullptr, nullptr, "#32770", nullptr); box != nullptr;
         box = FindWindowExA(nullptr, box, "#32770", nullptr)) {
      DWORD owner_process = 0;
      GetWindowThreadProcessId(box, &owner_process);
      if (owner_process != process || !IsWindowVisible(box)) continue;
      Print(WindowText(box));
      Print("\n");
      // The message is the box's one static control that shows text.
      for (HWND part = GetWindow(box, GW_CHILD); part != nullptr;
           part = GetWindow(part, GW_HWNDNEXT)) {
        char name[16] = {};
        GetClassNameA(part, name, sizeof name);
        const auto style = static_cast<DWORD>(GetWindowLongPtrA(part, GWL_STYLE));
        if (lstrcmpiA(name, "Static") == 0 && (style & SS_TYPEMASK) != SS_ICON &&
            GetWindowTextLengthA(part) > 0) {
          Print(WindowText(part));
        }
      }
      Print("\n");
      return 0;
    }
    return Fail("no message box");
  }
  if (command.starts_with("panel")) {
    HWND panel = FindPanel();
    if (command == "panel" && panel == nullptr) {
      Print("hidden\n");
      return 0;
    }
    if (panel == nullptr) return Fail("the panel is not shown");
    if (command == "panel") return PrintPanel(panel, window);
    if (command == "panel-names") {
      CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
      int status = 0;
      for (const cmdgen::PanelControl& control : cmdgen::PanelControls(PanelRows(panel))) {
        if (!control.field) continue;
        HWND field = PanelControl(panel, cmdgen::win32::PanelFieldId(*control.field));
        const std::string heard = field == nullptr ? "(no control)" : AccessibleName(field);
        std::printf("%s\t%s\t%s\n", FieldName(*control.field).c_str(),
                    control.accessible_name.c_str(), heard.c_str());
        if (heard != control.accessible_name) status = 1;
      }
      CoUninitialize();
      return status;
    }
    if (command == "panel-focus") {
      GUITHREADINFO info{};
      info.cbSize = sizeof info;
      if (!GetGUIThreadInfo(GetWindowThreadProcessId(panel, nullptr), &info)) {
        return Fail("no thread information");
      }
      const std::optional<PanelField> field =
          IsChild(panel, info.hwndFocus) ? cmdgen::win32::FieldOfId(GetDlgCtrlID(info.hwndFocus))
                                         : std::nullopt;
      Print(field ? FieldName(*field) : "none");
      return 0;
    }
    if (argc < 3) return Fail("a field name is missing");
    const std::string_view name = argv[2];
    const std::optional<PanelField> field = ParseField(name);
    HWND control = name == "status" ? PanelControl(panel, cmdgen::win32::kPanelStatusId)
                   : field          ? PanelControl(panel, cmdgen::win32::PanelFieldId(*field))
                                    : nullptr;
    if (control == nullptr) return Fail("no such field");
    if (command == "panel-get") {
      Print(WindowText(control));
      return 0;
    }
    if (command == "panel-field") {
      RECT place{};
      GetWindowRect(control, &place);
      // A combo box's window takes in its dropped list: its field is the
      // height of its closed part.
      const LONG height = field && field->kind == PanelFieldKind::kFormat
                              ? static_cast<LONG>(SendMessageA(control, CB_GETITEMHEIGHT,
                                                               static_cast<WPARAM>(-1), 0)) +
                                    6
                              : place.bottom - place.top;
      RECT view{};
      HWND rows = RowArea(panel);
      bool in_view = true;
      if (rows != nullptr && IsChild(rows, control)) {
        GetClientRect(rows, &view);
        MapWindowPoints(rows, nullptr, reinterpret_cast<POINT*>(&view), 2);
        in_view = place.top >= view.top && place.top + height <= view.bottom;
      }
      std::printf(
          "%ld %ld %ld %ld %s %s\n", place.left, place.top, place.right - place.left, height,
          in_view ? "in-view" : "out-of-view",
          GetPropA(control, cmdgen::win32::kRefusedProperty) != nullptr ? "marked" : "plain");
      return 0;
    }
    return Fail("unknown command");
  }
  if (command == "caption") {
    Print(WindowText(window));
    return 0;
  }
  if (command == "focus") {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) {
      return Fail("no thread information");
    }
    Print(AliasOf(window, info.hwndFocus));
    return 0;
  }
  if (command == "menu") {
    // A menu shown by the system menu or a menu bar is a window of this class.
    HWND menu = FindWindowA("#32768", nullptr);
    Print(menu != nullptr && IsWindowVisible(menu) ? "open" : "closed");
    return 0;
  }
  if (command == "clipboard") {
    // Another program may hold the clipboard open for a moment.
    for (int i = 0; i < 100 && !OpenClipboard(nullptr); ++i) Sleep(20);
    std::string text;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
      if (const char* bytes = static_cast<const char*>(GlobalLock(data))) {
        text = bytes;
        GlobalUnlock(data);
      }
    }
    CloseClipboard();
    Print(text);
    return 0;
  }
  if (argc < 3) return Fail("a box name is missing");
  HWND control = FindControl(window, argv[2]);
  if (control == nullptr) return Fail("no such control");
  if (command == "get") {
    Print(WindowText(control));
    return 0;
  }
  if (command == "set" && argc >= 4) {
    std::ifstream file(argv[3], std::ios::binary);
    if (!file) return Fail("cannot read the text file");
    const std::string utf8{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const std::string ansi = cmdgen::win32::Utf8ToAnsi(utf8);
    SendMessageA(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(ansi.c_str()));
    return WindowText(control) == ansi ? 0 : Fail("the box did not take the text");
  }
  return Fail("unknown command");
}
