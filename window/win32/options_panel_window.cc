/*
 * Builds and runs the run-options panel, a top-level window owned by the main window whose fields
 * mirror an OptionsPanelState. Its fixed part holds the 块数 field and a status line; below them a
 * viewport child with a vertical scroll bar holds a taller content child, which carries one row of
 * fields per placeholder counted from the main window's start list box. SyncRows grows or shrinks
 * those rows, OnCommand copies each edit into the state, and Judge reads the main window's
 * template, start list and end number boxes to mark at most one refused field and write the status
 * line. Both window classes reach the same panel object through GWLP_USERDATA, stored at
 * WM_NCCREATE, and messages from the rows are forwarded up to the panel. The message loop calls
 * HandleKey before the focused control sees a key.
 */
#include "window/win32/options_panel_window.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "window/keys.h"
#include "window/win32/accessible_name.h"
#include "window/win32/ansi.h"
#include "window/win32/keyboard.h"
#include "window/win32/main_window.h"

namespace cmdgen::win32 {
namespace {

using enum PanelFieldKind;

// A caption and system menu but no sizing border, so the client area keeps the size set in Create;
// AdjustWindowRectEx and CreateWindowExA must be given this same style for the frame to fit.
constexpr DWORD kPanelStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
// A refused field: dark red on pale red, as a spreadsheet marks a bad cell.
constexpr COLORREF kRefusedText = RGB(0x9C, 0x00, 0x06);
// Both SetBkColor and refused_brush_ use this colour, so the text cells and the brushed rest of a
// refused field match.
constexpr COLORREF kRefusedBackground = RGB(0xFF, 0xC7, 0xCE);
// Items of the format drop-down that its list shows at once.
constexpr int kListedItems = 12;

// Where a field stands in its row: after the row's "{k}".
std::size_t RowSlot(PanelFieldKind kind) {
  // Slot 0 of a row is its label, so RowSlot(kEvery) gives 3 and Field({kEvery, 2}) reads
  // rows_[1][3]; Field handles kBlocks before it reaches this table.
  switch (kind) {
    case kStep:
      return 1;
    case kFormat:
      return 2;
    case kEvery:
      return 3;
    case kCycle:
      return 4;
    case kBlocks:
      break;
  }
  return 0;
}

// A null window or an empty text gives an empty string; the buffer passed is length + 1 because
// GetWindowTextA counts the terminating null, which std::string keeps room for.
std::string TextOf(HWND hwnd) {
  const int length = GetWindowTextLengthA(hwnd);
  if (length <= 0) return {};
  std::string text(static_cast<std::size_t>(length), '\0');
  // The length may overstate the text; the count copied is the true one.
  const int copied = GetWindowTextA(hwnd, text.data(), length + 1);
  text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
  return text;
}

// A class that is already registered counts as success, so a later Create after the panel was
// destroyed registers nothing new; COLOR_BTNFACE + 1 is the system-colour brush convention.
bool RegisterClass(HINSTANCE instance, const char* name, WNDPROC procedure) {
  WNDCLASSEXA window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursor(nullptr, IDC_ARROW);
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window_class.lpszClassName = name;
  if (RegisterClassExA(&window_class) != 0) return true;
  return GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// Only key-downs and Alt-characters are looked at; WM_CHAR and the rest reach the control unseen.
bool IsKeyMessage(UINT message) { return message == WM_KEYDOWN || message == WM_SYSCHAR; }

// Compares the class name case-blind; any other class, or a combo box whose list is closed, gives
// false.
bool IsDroppedList(HWND control) {
  char name[16] = {};
  GetClassNameA(control, name, sizeof name);
  return lstrcmpiA(name, "COMBOBOX") == 0 && SendMessageA(control, CB_GETDROPPEDSTATE, 0, 0) != 0;
}

// Where a control of the row area stands: row k at (k - 1) row heights.
std::size_t RowOf(const PanelControl& control) {
  // control.top and row_height are both layout pixels, so with a row height of 30 a top of 0 is
  // row 1 and a top of 60 is row 3.
  return static_cast<std::size_t>(control.top / OptionsPanelLayout().row_height) + 1;
}

}  // namespace

// Reads an id as PanelFieldId({kStep, 0}) plus eight per placeholder plus the kind's value, so
// base + 8 * 2 + kFormat gives {kFormat, 2}; ids below the base or with a kind value above kBlocks
// give nothing.
std::optional<PanelField> FieldOfId(int id) {
  if (id < PanelFieldId({kStep, 0})) return std::nullopt;
  const int offset = id - PanelFieldId({kStep, 0});
  const auto placeholder = static_cast<std::size_t>(offset / 8);
  const int kind = offset % 8;
  if (kind > static_cast<int>(kBlocks)) return std::nullopt;
  const PanelField field{static_cast<PanelFieldKind>(kind), placeholder};
  // 块数 is the run's own field; every other one belongs to a placeholder.
  if ((field.kind == kBlocks) != (placeholder == 0)) return std::nullopt;
  return field;
}

OptionsPanelWindow::OptionsPanelWindow(MainWindow& owner, OptionsPanelState& state)
    : owner_(owner), state_(state) {}

// The window goes first: its WM_DESTROY writes state_ and it may still paint with refused_brush_,
// which is deleted only after.
OptionsPanelWindow::~OptionsPanelWindow() {
  if (window_ != nullptr) DestroyWindow(window_);
  if (refused_brush_ != nullptr) DeleteObject(refused_brush_);
}

// A panel that was built and then hidden by Close counts as not shown.
bool OptionsPanelWindow::shown() const { return window_ != nullptr && IsWindowVisible(window_); }

// Placeholders beyond the current rows give nullptr, so a PanelField kept from before a SyncRows
// that removed its row finds no control.
HWND OptionsPanelWindow::Field(PanelField field) const {
  if (field.kind == kBlocks) return field.placeholder == 0 ? blocks_ : nullptr;
  if (field.placeholder < 1 || field.placeholder > rows_.size()) return nullptr;
  return rows_[field.placeholder - 1][RowSlot(field.kind)];
}

// Builds the panel only the first time; a panel already on screen is just activated, without
// moving it or syncing its rows.
bool OptionsPanelWindow::Open(HINSTANCE instance) {
  if (window_ == nullptr && !Create(instance)) return false;
  if (shown()) {
    SetActiveWindow(window_);
    return true;
  }
  // Rows are brought up to date before the frame is measured and placed.
  SyncRows();
  // Beside the main window, wherever it stands now.
  RECT main{};
  // The rectangles are in screen coordinates and the work area is that of the monitor nearest the
  // main window, so PanelPosition places the panel on the main window's monitor.
  RECT panel{};
  GetWindowRect(owner_.handle(), &main);
  GetWindowRect(window_, &panel);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoA(MonitorFromWindow(owner_.handle(), MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT& work = monitor.rcWork;
  const Point place =
      PanelPosition({main.left, main.top, main.right - main.left, main.bottom - main.top},
                    {panel.left, panel.top, panel.right - panel.left, panel.bottom - panel.top},
                    {work.left, work.top, work.right - work.left, work.bottom - work.top});
  SetWindowPos(window_, nullptr, place.x, place.y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // Generate follows the panel's options from here on.
  state_.SetShown(true);
  // Activation puts the focus back in the field that had it.
  ShowWindow(window_, SW_SHOW);
  UpdateWindow(window_);
  // Should showing not have put the focus in a field, the remembered or first field takes it.
  if (!FocusedField()) RestoreFocus();
  // Fields kept from before are in effect again: their problem shows at once.
  Judge();
  return true;
}

// A panel that is already hidden is left as it is.
void OptionsPanelWindow::Close() {
  if (!shown()) return;
  state_.SetShown(false);
  const bool active = GetActiveWindow() == window_;
  // The field is remembered only when the panel is active; otherwise the focus is in another
  // window and the old memory is kept.
  if (active) focus_when_deactivated_ = FocusedField();
  ShowWindow(window_, SW_HIDE);
  // Activation goes back to the main window rather than to whatever window the system would pick.
  if (active) SetActiveWindow(owner_.handle());
}

// Does nothing while the panel is hidden; Open syncs the rows when it shows the panel again.
void OptionsPanelWindow::StartListChanged() {
  if (!shown()) return;
  SyncRows();
  JudgeAgainIfShowing();
}

void OptionsPanelWindow::JudgeAgainIfShowing() {
  // A problem on show follows the fields and the boxes as they change, and
  // goes as soon as it is mended; a new one waits until the user leaves
  // the field.
  if (marked_ != nullptr || GetWindowTextLengthA(status_) > 0) Judge();
}

// The window is made at (0, 0) and sized from the scaled client size; Open moves it beside the
// main window.
bool OptionsPanelWindow::Create(HINSTANCE instance) {
  instance_ = instance;
  if (!RegisterClass(instance, kOptionsPanelClass, &OptionsPanelWindow::WindowProcedure) ||
      !RegisterClass(instance, kPanelRowsClass, &OptionsPanelWindow::RowsProcedure)) {
    return false;
  }
  const PanelLayout& layout = OptionsPanelLayout();
  const PixelScale scale = owner_.scale();
  RECT frame{0, 0, scale(layout.client_width), scale(layout.client_height)};
  AdjustWindowRectEx(&frame, kPanelStyle, FALSE, 0);
  const std::string caption = Utf8ToAnsi(layout.caption);
  // Owned by the main window: no taskbar button, above it, gone with it.
  // WM_NCCREATE stores the window in window_.
  if (CreateWindowExA(0, kOptionsPanelClass, caption.c_str(), kPanelStyle, 0, 0,
                      frame.right - frame.left, frame.bottom - frame.top, owner_.handle(), nullptr,
                      instance, this) == nullptr) {
    return false;
  }
  // The client area never changes size; should the frame have come out
  // otherwise, it is made to fit.
  RECT client{};
  GetClientRect(window_, &client);
  if (client.right != scale(layout.client_width) || client.bottom != scale(layout.client_height)) {
    RECT outer{};
    GetWindowRect(window_, &outer);
    SetWindowPos(window_, nullptr, 0, 0,
                 outer.right - outer.left + scale(layout.client_width) - client.right,
                 outer.bottom - outer.top + scale(layout.client_height) - client.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // The main window's icons, which it owns and keeps as long as the panel.
  for (const WPARAM size : {WPARAM{ICON_BIG}, WPARAM{ICON_SMALL}}) {
    const LRESULT icon = SendMessageA(owner_.handle(), WM_GETICON, size, 0);
    SendMessageA(window_, WM_SETICON, size, icon);
  }
  refused_brush_ = CreateSolidBrush(kRefusedBackground);

  // The viewport is the scrolling area; the content inside it starts with height 0 and
  // UpdateScrollBar sizes it to the rows and shifts it up by scroll_. Passing this lets
  // RowsProcedure reach the panel.
  viewport_ =
      CreateWindowExA(0, kPanelRowsClass, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_CLIPCHILDREN,
                      scale(layout.rows_left), scale(layout.rows_top), scale(layout.rows_width),
                      scale(layout.rows_height), window_, nullptr, instance, this);
  content_ =
      viewport_ == nullptr
          ? nullptr
          : CreateWindowExA(0, kPanelRowsClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                            scale(layout.rows_width), 0, viewport_, nullptr, instance, this);
  // A viewport that failed leaves content_ null as well, so one check covers both.
  if (content_ == nullptr) return false;
  // The controls outside the rows, which every number of rows has.
  for (const PanelControl& control : PanelControls(0)) {
    HWND hwnd = MakeControl(control, window_);
    if (hwnd == nullptr) return false;
    if (control.kind == PanelControlKind::kStatusLine) status_ = hwnd;
    if (control.field && control.field->kind == kBlocks) blocks_ = hwnd;
  }
  // Create fails unless the fixed controls included both the status line and the 块数 field.
  UpdateScrollBar();
  return status_ != nullptr && blocks_ != nullptr;
}

// parent is window_ for the fixed controls and content_ for the rows; labels get id 0, which
// FieldOfId never maps to a control of Field.
HWND OptionsPanelWindow::MakeControl(const PanelControl& control, HWND parent) {
  const PixelScale scale = owner_.scale();
  const char* class_name = "STATIC";
  DWORD style = WS_CHILD | WS_VISIBLE;
  DWORD ex_style = 0;
  std::string text;
  int id = 0;
  // For a drop-down of layout height 22 at 96 dpi the window is 22 * 13 = 286 pixels high, room
  // for twelve listed items under the box.
  std::int32_t height = scale(control.height);
  switch (control.kind) {
    case PanelControlKind::kLabel:
      // One line, centred vertically; "{1}" is drawn as it stands.
      style |= SS_LEFT | SS_NOPREFIX | SS_CENTERIMAGE;
      text = Utf8ToAnsi(control.text);
      break;
    case PanelControlKind::kStatusLine:
      style |= SS_LEFT | SS_NOPREFIX;
      id = kPanelStatusId;
      break;
    case PanelControlKind::kEditBox:
      class_name = "EDIT";
      style |= WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL;
      ex_style = WS_EX_CLIENTEDGE;
      text = Utf8ToAnsi(state_.FieldText(*control.field));
      id = PanelFieldId(*control.field);
      break;
    case PanelControlKind::kDropDown:
      class_name = "COMBOBOX";
      style |= WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
      id = PanelFieldId(*control.field);
      // A combo box's height is that of its dropped list as well.
      height = scale(control.height) * (kListedItems + 1);
      break;
  }
  HWND hwnd =
      CreateWindowExA(ex_style, class_name, text.c_str(), style, scale(control.left),
                      scale(control.top), scale(control.width), height, parent,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
  if (hwnd == nullptr) return nullptr;
  SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  if (control.kind == PanelControlKind::kEditBox) ApplyPasteRule(hwnd);
  if (control.kind == PanelControlKind::kDropDown) {
    for (const FormatItem& item : FormatItems()) {
      const std::string label = Utf8ToAnsi(item.label);
      SendMessageA(hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label.c_str()));
    }
    // Selects the format the state holds for this placeholder, so a rebuilt row shows the earlier
    // choice.
    SendMessageA(hwnd, CB_SETCURSEL, state_.Format(control.field->placeholder), 0);
  }
  // Without the memory for its name the field keeps the system's name; the
  // panel works all the same.
  if (!control.accessible_name.empty()) NameForScreenReaders(hwnd, control.accessible_name);
  return hwnd;
}

// Rows kept from before keep their controls and texts; only missing rows are made and only surplus
// rows destroyed, from the last one back.
void OptionsPanelWindow::SyncRows() {
  const HWND start_box = owner_.Box(EditBoxId::kStartList);
  // Counted as Generate counts them, in the boxes' ANSI code page; a missing start list box gives
  // no rows.
  const std::size_t wanted =
      start_box == nullptr ? 0 : PanelRowCount(TextOf(start_box), AnsiEncoding());
  if (wanted == rows_.size() || content_ == nullptr) return;
  // While set, EN_CHANGE and the kill-focus notices sent as controls are made or destroyed neither
  // write the state nor judge.
  syncing_ = true;
  const bool had_focus = FocusedField().has_value();
  while (rows_.size() > wanted) {
    for (HWND hwnd : rows_.back()) {
      // The mark is cleared before its field is destroyed, so marked_ never names a destroyed
      // window.
      if (hwnd == marked_) Mark(hwnd, false);
      if (hwnd != nullptr) DestroyWindow(hwnd);
    }
    rows_.pop_back();
  }
  const std::size_t before = rows_.size();
  rows_.resize(wanted, Row{});
  for (const PanelControl& control : PanelControls(wanted)) {
    if (!control.in_rows) continue;
    const std::size_t k = RowOf(control);
    // Going from 2 rows to 4 makes controls only for rows 3 and 4.
    if (k <= before || k > wanted) continue;
    const std::size_t slot = control.field ? RowSlot(control.field->kind) : 0;
    rows_[k - 1][slot] = MakeControl(control, content_);
  }
  UpdateScrollBar();
  // The field that had the focus went with its row.
  if (had_focus && !FocusedField()) RestoreFocus();
  syncing_ = false;
}

// With a row height of 28 at 96 dpi and 5 rows the content is 140 high; a viewport 100 high then
// clamps scroll_ to 0..40.
void OptionsPanelWindow::UpdateScrollBar() {
  const PixelScale scale = owner_.scale();
  const int height = scale(OptionsPanelLayout().row_height) * static_cast<int>(rows_.size());
  RECT client{};
  GetClientRect(viewport_, &client);
  scroll_ = std::clamp(scroll_, 0, std::max(0, height - static_cast<int>(client.bottom)));
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  info.nMax = std::max(0, height - 1);
  info.nPage = static_cast<UINT>(client.bottom);
  info.nPos = scroll_;
  // The bar shows only while the rows are higher than the area.
  SetScrollInfo(viewport_, SB_VERT, &info, TRUE);
  // Showing or hiding the bar changes the viewport's client width, so it is read again before the
  // content is sized to it.
  GetClientRect(viewport_, &client);
  SetWindowPos(content_, nullptr, 0, -scroll_, client.right, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The content's own height bounds the position, so SB_BOTTOM's nMax or a large wheel turn stops at
// the last row; an unchanged position moves nothing.
void OptionsPanelWindow::ScrollTo(int position) {
  RECT client{};
  GetClientRect(viewport_, &client);
  RECT content{};
  GetClientRect(content_, &content);
  position = std::clamp(position, 0, std::max(0, static_cast<int>(content.bottom - client.bottom)));
  if (position == scroll_) return;
  scroll_ = position;
  SetScrollPos(viewport_, SB_VERT, scroll_, TRUE);
  SetWindowPos(content_, nullptr, 0, -scroll_, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Only row fields scroll; the fixed controls are always in view.
void OptionsPanelWindow::ScrollIntoView(HWND field) {
  if (GetParent(field) != content_) return;
  RECT place{};
  GetWindowRect(field, &place);
  MapWindowPoints(nullptr, content_, reinterpret_cast<POINT*>(&place), 2);
  const int row_height = owner_.scale()(OptionsPanelLayout().row_height);
  // Content coordinates are unscrolled, so with rows 28 high a field at 61 gives row 56; in a
  // viewport 100 high at scroll 0 that row fits, while a field at 90 gives row 84, whose bottom
  // 112 scrolls the view to 12.
  const int row_top = static_cast<int>(place.top) / row_height * row_height;
  RECT client{};
  GetClientRect(viewport_, &client);
  if (row_top < scroll_) {
    ScrollTo(row_top);
  } else if (row_top + row_height > scroll_ + client.bottom) {
    ScrollTo(row_top + row_height - static_cast<int>(client.bottom));
  }
}

// Walks from the focus up through its parents to the panel, and accepts an id only when Field
// gives back that very window, so a control of another window with a matching id is not taken for
// a field.
std::optional<PanelField> OptionsPanelWindow::FocusedField() const {
  if (window_ == nullptr) return std::nullopt;
  for (HWND hwnd = GetFocus(); hwnd != nullptr && hwnd != window_; hwnd = GetParent(hwnd)) {
    const std::optional<PanelField> field = FieldOfId(GetDlgCtrlID(hwnd));
    if (field && Field(*field) == hwnd) return field;
  }
  return std::nullopt;
}

void OptionsPanelWindow::FocusField(PanelField field) {
  if (HWND hwnd = Field(field)) SetFocus(hwnd);
}

// A remembered field whose row has gone gives way to the first field of the tab order for the
// current rows.
void OptionsPanelWindow::RestoreFocus() {
  if (focus_when_deactivated_ && Field(*focus_when_deactivated_) != nullptr) {
    FocusField(*focus_when_deactivated_);
  } else {
    FocusField(PanelTabOrder(rows_.size()).front());
  }
}

// Hidden panels are not judged; a missing box reads as empty text.
void OptionsPanelWindow::Judge() {
  if (!shown()) return;
  const Text template_text = TextOf(owner_.Box(EditBoxId::kTemplate));
  const Text start_list = TextOf(owner_.Box(EditBoxId::kStartList));
  const Text end_number = TextOf(owner_.Box(EditBoxId::kEndNumber));
  // Judged as Generate judges them, in the boxes' own code page.
  const PanelOptions judged =
      JudgePanel(state_, template_text, start_list, end_number, AnsiEncoding());
  HWND refused = judged.problem ? Field(judged.problem->field) : nullptr;
  // At most one field is marked: the old mark goes when the problem has moved to another field or
  // gone.
  if (marked_ != nullptr && marked_ != refused) Mark(marked_, false);
  if (refused != nullptr) Mark(refused, true);
  const std::string status = judged.problem ? Utf8ToAnsi(judged.problem->message) : std::string();
  // The status line is set only when its text differs, which spares a repaint on each keystroke.
  if (TextOf(status_) != status) SetWindowTextA(status_, status.c_str());
}

// The window property is the flag the colour messages look for; invalidating makes the field
// repaint in its new colours at once.
void OptionsPanelWindow::Mark(HWND field, bool refused) {
  if (refused) {
    SetPropA(field, kRefusedProperty, reinterpret_cast<HANDLE>(1));
    marked_ = field;
  } else {
    RemovePropA(field, kRefusedProperty);
    if (marked_ == field) marked_ = nullptr;
  }
  InvalidateRect(field, nullptr, TRUE);
}

// Ignores notices from labels, the status line, and any id that no longer names the control
// sending it.
void OptionsPanelWindow::OnCommand(HWND control, int id, int code) {
  const std::optional<PanelField> field = FieldOfId(id);
  if (!field || Field(*field) != control) return;
  switch (code) {
    case EN_CHANGE:
      if (syncing_) break;
      state_.SetFieldText(*field, AnsiToUtf8(TextOf(control)));
      JudgeAgainIfShowing();
      break;
    case CBN_SELCHANGE: {
      const LRESULT item = SendMessageA(control, CB_GETCURSEL, 0, 0);
      // CB_ERR, when nothing is selected, leaves the state's format as it was.
      if (item >= 0) state_.SetFormat(field->placeholder, static_cast<std::size_t>(item));
      JudgeAgainIfShowing();
      break;
    }
    case EN_SETFOCUS:
    case CBN_SETFOCUS:
      ScrollIntoView(control);
      break;
    case EN_KILLFOCUS:
    case CBN_KILLFOCUS:
      // The user leaves the field: its problem, if any, shows now.
      if (!syncing_) Judge();
      break;
    default:
      break;
  }
}

// Only key messages aimed at the panel or a window inside it are looked at; the rest go on
// unchanged.
bool OptionsPanelWindow::HandleKey(const MSG& message, bool shift, bool ctrl, bool alt) {
  if (window_ == nullptr || !IsKeyMessage(message.message)) return false;
  if (message.hwnd != window_ && !IsChild(window_, message.hwnd)) return false;
  // As in the main window: Alt+Space and the like are the system's.
  const bool alt_character = message.message == WM_SYSCHAR;
  // Alt with space, a control character or DEL is left to the system, which opens the system menu
  // for Alt+Space.
  if (alt_character && (message.wParam <= L' ' || message.wParam == 0x7F)) return false;
  const Key key = alt_character ? Key::kCharacter : KeyFromVirtualKey(message.wParam);
  // A dropped list takes Enter and Esc itself: they pick an item or put
  // the list away.
  if ((key == Key::kEnter || key == Key::kEscape) && IsDroppedList(GetFocus())) return false;
  switch (DecidePanelKey(key, shift, ctrl, alt || alt_character)) {
    case KeyAction::kPassToControl:
      return false;
    case KeyAction::kFocusNext:
    case KeyAction::kFocusPrevious: {
      // A field outside the tab order, 块数 of a placeholder, stands for none.
      const PanelField current = FocusedField().value_or(PanelField{kBlocks, 1});
      // NextPanelField works out the next or previous field from the current row count, backwards
      // when Shift is held.
      FocusField(NextPanelField(rows_.size(), current, shift));
      return true;
    }
    case KeyAction::kCloseWindow:
      Close();
      return true;
    // F2 and the like are swallowed here: the panel is already open.
    case KeyAction::kOpenOptionsPanel:
    case KeyAction::kSwallow:
      return true;
  }
  return false;
}

// WM_NCCREATE is the first message that carries the create parameter; anything earlier goes to
// DefWindowProcA. Setting window_ here lets messages sent during CreateWindowExA reach
// HandleMessage with a valid window.
LRESULT CALLBACK OptionsPanelWindow::WindowProcedure(HWND hwnd, UINT message, WPARAM wparam,
                                                     LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* self =
        static_cast<OptionsPanelWindow*>(reinterpret_cast<CREATESTRUCTA*>(lparam)->lpCreateParams);
    self->window_ = hwnd;
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<OptionsPanelWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcA(hwnd, message, wparam, lparam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    // The children died with the panel, so every handle and the rows are cleared; Field then gives
    // nullptr and a later Open builds it again.
    self->window_ = self->viewport_ = self->content_ = nullptr;
    self->blocks_ = self->status_ = self->marked_ = nullptr;
    self->rows_.clear();
    self->scroll_ = 0;
    return DefWindowProcA(hwnd, message, wparam, lparam);
  }
  return self->HandleMessage(message, wparam, lparam);
}

// The viewport and the content share this procedure and both point at the panel.
LRESULT CALLBACK OptionsPanelWindow::RowsProcedure(HWND hwnd, UINT message, WPARAM wparam,
                                                   LPARAM lparam) {
  if (message == WM_NCCREATE) {
    SetWindowLongPtrA(
        hwnd, GWLP_USERDATA,
        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lparam)->lpCreateParams));
  }
  auto* self = reinterpret_cast<OptionsPanelWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (self == nullptr || message == WM_NCDESTROY) {
    if (message == WM_NCDESTROY) SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    return DefWindowProcA(hwnd, message, wparam, lparam);
  }
  return self->HandleRowsMessage(hwnd, message, wparam, lparam);
}

LRESULT OptionsPanelWindow::HandleRowsMessage(HWND hwnd, UINT message, WPARAM wparam,
                                              LPARAM lparam) {
  switch (message) {
    // The fields' notices and colours are the panel's business.
    case WM_COMMAND:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
      // From the content this goes to the viewport, which forwards again to the panel, so row
      // fields are handled like the fixed ones.
      return SendMessageA(GetParent(hwnd), message, wparam, lparam);
    case WM_VSCROLL: {
      if (hwnd != viewport_) break;
      const int row_height = owner_.scale()(OptionsPanelLayout().row_height);
      SCROLLINFO info{};
      info.cbSize = sizeof info;
      info.fMask = SIF_ALL;
      GetScrollInfo(viewport_, SB_VERT, &info);
      int position = scroll_;
      switch (LOWORD(wparam)) {
        case SB_LINEUP:
          position -= row_height;
          break;
        case SB_LINEDOWN:
          position += row_height;
          break;
        case SB_PAGEUP:
          position -= static_cast<int>(info.nPage);
          break;
        case SB_PAGEDOWN:
          position += static_cast<int>(info.nPage);
          break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
          // nTrackPos is used because the position in wparam's high word holds only 16 bits.
          position = info.nTrackPos;
          break;
        case SB_TOP:
          position = 0;
          break;
        case SB_BOTTOM:
          position = info.nMax;
          break;
        default:
          break;
      }
      ScrollTo(position);
      return 0;
    }
    case WM_MOUSEWHEEL: {
      if (hwnd != viewport_) break;
      // Three rows a notch, as lists scroll three lines.
      const int row_height = owner_.scale()(OptionsPanelLayout().row_height);
      const int delta = GET_WHEEL_DELTA_WPARAM(wparam);
      // One notch of 120 moves three rows: up for positive deltas, down for negative ones.
      ScrollTo(scroll_ - delta * 3 * row_height / WHEEL_DELTA);
      return 0;
    }
    default:
      break;
  }
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

LRESULT OptionsPanelWindow::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      // Only notices from controls carry a window in lparam; menu and accelerator commands go to
      // DefWindowProcA.
      if (lparam != 0) {
        OnCommand(reinterpret_cast<HWND>(lparam), LOWORD(wparam), HIWORD(wparam));
        return 0;
      }
      break;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: {
      const auto control = reinterpret_cast<HWND>(lparam);
      // Only fields carrying the refused property get the refusal colours; the rest keep the
      // system's.
      if (GetPropA(control, kRefusedProperty) == nullptr) break;
      const auto dc = reinterpret_cast<HDC>(wparam);
      SetTextColor(dc, kRefusedText);
      SetBkColor(dc, kRefusedBackground);
      return reinterpret_cast<LRESULT>(refused_brush_);
    }
    case WM_CTLCOLORSTATIC:
      // The status line speaks of a problem: in the refusal's text colour.
      if (reinterpret_cast<HWND>(lparam) == status_) {
        const auto dc = reinterpret_cast<HDC>(wparam);
        SetTextColor(dc, kRefusedText);
        // The background stays the button face the panel's class paints with.
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
      }
      break;
    case WM_CLOSE:
      // The close button and Alt+F4 put the panel away; it is built once.
      Close();
      return 0;
    case WM_ACTIVATE:
      // Returning 0 rather than passing WM_ACTIVATE on keeps DefWindowProcA from moving the focus
      // to the panel itself after RestoreFocus has chosen a field.
      if (LOWORD(wparam) == WA_INACTIVE) {
        if (const std::optional<PanelField> field = FocusedField()) focus_when_deactivated_ = field;
      } else {
        RestoreFocus();
      }
      return 0;
    case WM_SETFOCUS:
      // Focus given to the panel window itself passes on to a field.
      RestoreFocus();
      return 0;
    case WM_DESTROY:
      // A destroyed panel no longer counts as shown, so Generate stops following it.
      state_.SetShown(false);
      return 0;
    default:
      break;
  }
  return DefWindowProcA(window_, message, wparam, lparam);
}

}  // namespace cmdgen::win32
