#include "window/win32/main_window.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "window/keys.h"
#include "window/paste.h"
#include "window/win32/accessible_name.h"
#include "window/win32/ansi.h"
#include "window/win32/keyboard.h"
#include "window/win32/options_panel_window.h"

namespace cmdgen::win32 {
namespace {

constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;

struct ControlClass {
  const char* class_name;
  DWORD style;
  DWORD ex_style;
};

ControlClass ClassOf(const ControlLayout& control) {
  DWORD style = WS_CHILD;
  if (control.tab_stop) style |= WS_TABSTOP;
  if (!control.enabled) style |= WS_DISABLED;
  switch (control.kind) {
    case ControlKind::kEditBox:
      style |= ES_LEFT;
      if (control.multi_line) {
        style |= ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
        // Without horizontal scrolling a multi-line box wraps its lines.
        if (!control.word_wrap) style |= ES_AUTOHSCROLL | WS_HSCROLL;
      } else {
        style |= ES_AUTOHSCROLL;
      }
      if (control.vertical_scroll_bar) style |= WS_VSCROLL;
      return {"EDIT", style, WS_EX_CLIENTEDGE};
    case ControlKind::kButton:
      // BS_PUSHBUTTON, not BS_DEFPUSHBUTTON: no button is the default one.
      return {"BUTTON", style | BS_PUSHBUTTON | BS_MULTILINE | BS_CENTER | BS_VCENTER, 0};
    case ControlKind::kLabel:
      // Captions carry no mnemonics, so "&" is drawn as it stands.
      style |= SS_NOPREFIX;
      style |= control.word_wrap ? SS_LEFT : SS_LEFTNOWORDWRAP;
      // On a text label SS_CENTERIMAGE draws one line, centred vertically.
      if (control.centre_vertically) style |= SS_CENTERIMAGE;
      return {"STATIC", style, 0};
  }
  return {"STATIC", style, 0};
}

// The height of "吴" in the font, which the one-line boxes must hold. The
// character is measured with the wide function so that the measure does not
// depend on the ANSI code page having it.
std::int32_t FontHeight(HWND hwnd, HFONT font) {
  HDC dc = GetDC(hwnd);
  if (dc == nullptr) return 0;
  HGDIOBJ previous = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32W(dc, L"\u5434", 1, &size);
  SelectObject(dc, previous);
  ReleaseDC(hwnd, dc);
  return size.cy;
}

// The resolution of the primary display that the system lays windows out
// for. The program declares itself aware of it in its manifest, so the
// system neither stretches its window nor tells it 96 when it is more.
std::int32_t SystemDpi() {
  HDC screen = GetDC(nullptr);
  if (screen == nullptr) return 96;
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

HICON LoadIconResource(HINSTANCE instance, std::string_view name, int size) {
  const std::string resource(name);
  return static_cast<HICON>(LoadImageA(instance, resource.c_str(), IMAGE_ICON, size, size, 0));
}

// The icons go to each window with WM_SETICON rather than to the class, so
// that each window owns and frees its own.
bool RegisterWindowClass(HINSTANCE instance, WNDPROC procedure) {
  WNDCLASSEXA window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursor(nullptr, IDC_ARROW);
  // The standard face colour of three-dimensional elements, as dialogs have.
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window_class.lpszClassName = kMainWindowClass;
  if (RegisterClassExA(&window_class) != 0) return true;
  // A second window of the same process (the tests build several) reuses it.
  return GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// Where an edit box keeps its own window procedure, which EditBoxProcedure
// hands every message but a paste.
constexpr char kEditProcedure[] = "cmdgen.edit-procedure";

// The clipboard's text as the box should take it (PastedText, the paste
// rule of every window), in the ANSI code page; nothing when the clipboard
// holds no text or cannot be opened. The edit control alone would keep a
// lone CR as it is, and a one-line box would take what follows it too.
std::optional<std::string> PasteForBox(HWND box) {
  if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(box)) return std::nullopt;
  std::optional<std::string> result;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
      const int length = lstrlenW(text);
      const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
      std::string utf8(static_cast<std::size_t>(std::max(size, 0)), '\0');
      WideCharToMultiByte(CP_UTF8, 0, text, length, utf8.data(), size, nullptr, nullptr);
      GlobalUnlock(data);
      const bool multi_line = (GetWindowLongPtrA(box, GWL_STYLE) & ES_MULTILINE) != 0;
      result = Utf8ToAnsi(
          PastedText(utf8, multi_line ? PasteTarget::kMultiLineBox : PasteTarget::kOneLineBox));
    }
  }
  CloseClipboard();
  return result;
}

// The edit boxes' window procedure: a paste goes in as PastedText makes it,
// replacing the selection as the control's own paste does, undo included;
// every other message goes to the control.
LRESULT CALLBACK EditBoxProcedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  const auto own = reinterpret_cast<WNDPROC>(GetPropA(hwnd, kEditProcedure));
  if (message == WM_PASTE && (GetWindowLongPtrA(hwnd, GWL_STYLE) & ES_READONLY) == 0) {
    if (const std::optional<std::string> text = PasteForBox(hwnd)) {
      SendMessageA(hwnd, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text->c_str()));
      return 0;
    }
  }
  if (message == WM_NCDESTROY) RemovePropA(hwnd, kEditProcedure);
  return CallWindowProcA(own, hwnd, message, wparam, lparam);
}

// The key messages that the window looks at: key-downs, and the characters
// typed with Alt held.
bool IsKeyMessage(UINT message) { return message == WM_KEYDOWN || message == WM_SYSCHAR; }

}  // namespace

void ApplyPasteRule(HWND box) {
  // The control's own procedure is kept before the box's takes over, so
  // that no message finds it missing.
  SetPropA(box, kEditProcedure, reinterpret_cast<HANDLE>(GetWindowLongPtrA(box, GWLP_WNDPROC)));
  SetWindowLongPtrA(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EditBoxProcedure));
}

FrameRect FrameRectangle(const WindowLayout& layout, PixelScale scale, std::int32_t screen_width,
                         std::int32_t screen_height) {
  WindowLayout scaled = layout;
  scaled.outer_width = scale(layout.outer_width);
  scaled.outer_height = scale(layout.outer_height);
  const Point position = CentredPosition(scaled, screen_width, screen_height);
  return {position.x, position.y, scaled.outer_width, scaled.outer_height};
}

MainWindow::MainWindow(const WindowLayout& layout) : layout_(layout) {}

MainWindow::~MainWindow() {
  // The panel, owned by the window, goes with it.
  if (window_ != nullptr) DestroyWindow(window_);
  panel_.reset();
  if (large_icon_ != nullptr) DestroyIcon(large_icon_);
  if (small_icon_ != nullptr) DestroyIcon(small_icon_);
}

bool MainWindow::Create(HINSTANCE instance) {
  instance_ = instance;
  if (!RegisterWindowClass(instance, &MainWindow::WindowProcedure)) return false;
  // 32 and 16 pixels at 96 DPI; the icon group has the larger sizes that
  // higher resolutions ask for (48 and 24 at 144 DPI).
  large_icon_ = LoadIconResource(instance, layout_.icon_resource, GetSystemMetrics(SM_CXICON));
  small_icon_ = LoadIconResource(instance, layout_.icon_resource, GetSystemMetrics(SM_CXSMICON));
  // The stock font already has the system's resolution; the layout's pixels
  // are scaled to match it, so that every text keeps its room.
  font_ = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  scale_ = PixelScale{SystemDpi()};

  const FrameRect frame =
      FrameRectangle(layout_, scale_, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  const std::string caption = Utf8ToAnsi(layout_.caption);
  // WM_NCCREATE stores the window in window_.
  if (CreateWindowExA(0, kMainWindowClass, caption.c_str(), kWindowStyle, frame.left, frame.top,
                      frame.width, frame.height, nullptr, nullptr, instance, this) == nullptr) {
    return false;
  }
  // Creation asks WM_GETMINMAXINFO before the window procedure knows the
  // window, so on a display smaller than the window the system may have
  // shrunk it; from here on the procedure lets it keep its size.
  RECT outer{};
  GetWindowRect(window_, &outer);
  if (outer.left != frame.left || outer.top != frame.top ||
      outer.right - outer.left != frame.width || outer.bottom - outer.top != frame.height) {
    SetWindowPos(window_, nullptr, frame.left, frame.top, frame.width, frame.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  SendMessageA(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(large_icon_));
  SendMessageA(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small_icon_));

  if (!CreateControls(instance)) return false;
  // The system menu's item that opens the run-options panel, above "关闭"
  // and set apart from it.
  if (HMENU system_menu = GetSystemMenu(window_, FALSE)) {
    const std::string item = Utf8ToAnsi(kOpenPanelMenuItem);
    InsertMenuA(system_menu, SC_CLOSE, MF_BYCOMMAND | MF_STRING, kOpenPanelCommand, item.c_str());
    InsertMenuA(system_menu, SC_CLOSE, MF_BYCOMMAND | MF_SEPARATOR, 0, nullptr);
  }

  ShowWindow(window_, SW_SHOWNORMAL);
  UpdateWindow(window_);
  // Activation gives the focus to the first control; should the system have
  // kept another program in front, the focus is put there all the same.
  if (IndexOf(GetFocus()) == controls_.size()) FocusFirstControl();
  return true;
}

bool MainWindow::CreateControls(HINSTANCE instance) {
  const std::size_t count = layout_.controls.size();
  controls_.assign(count, nullptr);
  first_control_ = FirstInTabOrder(layout_);
  const int edge = GetSystemMetrics(SM_CYEDGE);
  // Created in the reverse of the list order, the last control first.
  for (std::size_t i = count; i-- > 0;) {
    const ControlLayout& control = layout_.controls[i];
    const ControlClass control_class = ClassOf(control);
    const std::string text = Utf8ToAnsi(control.initial_text);
    HWND hwnd = CreateWindowExA(
        control_class.ex_style, control_class.class_name, text.c_str(), control_class.style,
        scale_(control.left), scale_(control.top), scale_(control.width), scale_(control.height),
        window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(ControlId(i))), instance, nullptr);
    if (hwnd == nullptr) return false;
    controls_[i] = hwnd;
    SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    if (control.kind == ControlKind::kEditBox) {
      // 0 lifts the limit to the largest the control can hold.
      SendMessageA(hwnd, EM_SETLIMITTEXT, 0, 0);
      ApplyPasteRule(hwnd);
      if (!control.multi_line) {
        const std::int32_t height =
            OneLineBoxHeight(scale_(control.height), FontHeight(hwnd, font_), edge);
        if (height != scale_(control.height)) {
          SetWindowPos(hwnd, nullptr, 0, 0, scale_(control.width), height,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
      }
    }
  }
  // Stacking order: the first control of the list on top, each following one
  // directly below the one before it.
  for (std::size_t i = 0; i < count; ++i) {
    SetWindowPos(controls_[i], i == 0 ? HWND_TOP : controls_[i - 1], 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  // A screen reader calls each box by its own name, not by the label that
  // happens to come before it in the creation order.
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view name = layout_.controls[i].accessible_name;
    if (!name.empty() && !NameForScreenReaders(controls_[i], name)) return false;
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (layout_.controls[i].visible) ShowWindow(controls_[i], SW_SHOWNA);
  }
  return true;
}

HWND MainWindow::Control(std::string_view name) const {
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    if (layout_.controls[i].name == name) return controls_[i];
  }
  return nullptr;
}

HWND MainWindow::Box(EditBoxId box) const {
  const ControlLayout* control = FindEditBox(layout_, box);
  if (control == nullptr) return nullptr;
  const auto index = static_cast<std::size_t>(control - layout_.controls.data());
  return index < controls_.size() ? controls_[index] : nullptr;
}

std::size_t MainWindow::IndexOf(HWND hwnd) const {
  for (; hwnd != nullptr && hwnd != window_; hwnd = GetParent(hwnd)) {
    for (std::size_t i = 0; i < controls_.size(); ++i) {
      if (controls_[i] == hwnd) return i;
    }
  }
  return controls_.size();
}

void MainWindow::FocusFirstControl() const {
  if (first_control_ < controls_.size()) SetFocus(controls_[first_control_]);
}

void MainWindow::RestoreFocus() const {
  HWND previous = focus_when_deactivated_;
  if (previous != nullptr && IsWindow(previous) && IsChild(window_, previous)) {
    SetFocus(previous);
  } else {
    FocusFirstControl();
  }
}

bool MainWindow::HandleKey(const MSG& message, bool shift, bool ctrl, bool alt) {
  if (!IsKeyMessage(message.message)) return false;
  if (panel_ != nullptr && panel_->HandleKey(message, shift, ctrl, alt)) return true;
  if (window_ == nullptr || (message.hwnd != window_ && !IsChild(window_, message.hwnd))) {
    return false;
  }
  // Alt with a key arrives as WM_SYSCHAR with the character it stands for.
  // Alt+Space (the system menu) goes on to the system, as do Alt+F4 and
  // Alt+Esc, which come as WM_SYSKEYDOWN; AltGr characters come as WM_CHAR.
  const bool alt_character = message.message == WM_SYSCHAR;
  if (alt_character && (message.wParam <= L' ' || message.wParam == 0x7F)) return false;
  const std::size_t focused = IndexOf(GetFocus());
  const ControlLayout* focused_layout =
      focused < controls_.size() ? &layout_.controls[focused] : nullptr;
  const Key key = alt_character ? Key::kCharacter : KeyFromVirtualKey(message.wParam);
  const KeyAction action = DecideKey(key, shift, ctrl, alt || alt_character, focused_layout);
  switch (action) {
    case KeyAction::kPassToControl:
      return false;
    case KeyAction::kFocusNext:
    case KeyAction::kFocusPrevious: {
      const std::size_t next =
          NextInTabOrder(layout_, focused, action == KeyAction::kFocusPrevious);
      if (next < controls_.size()) SetFocus(controls_[next]);
      return true;
    }
    case KeyAction::kCloseWindow:
      // The same request as the close button's.
      SendMessageA(window_, WM_SYSCOMMAND, SC_CLOSE, 0);
      return true;
    case KeyAction::kOpenOptionsPanel:
      OpenOptionsPanel();
      return true;
    case KeyAction::kSwallow:
      return true;
  }
  return false;
}

bool MainWindow::OpenOptionsPanel() {
  if (window_ == nullptr) return false;
  if (panel_ == nullptr) panel_ = std::make_unique<OptionsPanelWindow>(*this, panel_state_);
  return panel_->Open(instance_);
}

bool MainWindow::ShowBackgroundMenu(LPARAM where) {
  POINT point{static_cast<short>(LOWORD(where)), static_cast<short>(HIWORD(where))};
  // Only the client area's background: the caption bar's menu is the
  // system's, and a box or a button is no background. The labels let the
  // mouse through to the window, so they count as background.
  POINT client = point;
  ScreenToClient(window_, &client);
  RECT area{};
  GetClientRect(window_, &area);
  if (!PtInRect(&area, client)) return false;
  const std::size_t index = IndexOf(ChildWindowFromPointEx(window_, client, CWP_SKIPINVISIBLE));
  if (index < controls_.size() && layout_.controls[index].kind != ControlKind::kLabel) return true;
  HMENU menu = CreatePopupMenu();
  if (menu == nullptr) return true;
  const std::string item = Utf8ToAnsi(kOpenPanelMenuItem);
  AppendMenuA(menu, MF_STRING, kOpenPanelCommand, item.c_str());
  const BOOL chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, point.x,
                                     point.y, 0, window_, nullptr);
  DestroyMenu(menu);
  if (chosen == static_cast<BOOL>(kOpenPanelCommand)) OpenOptionsPanel();
  return true;
}

bool MainWindow::TakeInsertionRefused() { return std::exchange(insertion_refused_, false); }

bool MainWindow::PreTranslateMessage(const MSG& message) {
  return HandleKey(message, GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0,
                   GetKeyState(VK_MENU) < 0);
}

void MainWindow::OnClicked(HWND button) {
  const std::size_t index = IndexOf(button);
  if (index >= controls_.size() || controls_[index] != button) return;
  // The handler must not throw: nothing may unwind through the window
  // system's frames.
  if (click_handler_) click_handler_(layout_.controls[index].click);
}

LRESULT CALLBACK MainWindow::WindowProcedure(HWND hwnd, UINT message, WPARAM wparam,
                                             LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTA*>(lparam)->lpCreateParams);
    self->window_ = hwnd;
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcA(hwnd, message, wparam, lparam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    self->window_ = nullptr;
    self->controls_.clear();
    self->focus_when_deactivated_ = nullptr;
    return DefWindowProcA(hwnd, message, wparam, lparam);
  }
  return self->HandleMessage(message, wparam, lparam);
}

LRESULT MainWindow::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      if (HIWORD(wparam) == BN_CLICKED && lparam != 0) {
        OnClicked(reinterpret_cast<HWND>(lparam));
        return 0;
      }
      if (HIWORD(wparam) == EN_MAXTEXT || HIWORD(wparam) == EN_ERRSPACE) {
        insertion_refused_ = true;
        return 0;
      }
      // The panel's rows follow the start list as it is typed.
      if (HIWORD(wparam) == EN_CHANGE && panel_ != nullptr &&
          reinterpret_cast<HWND>(lparam) == Box(EditBoxId::kStartList)) {
        panel_->StartListChanged();
        return 0;
      }
      break;
    case WM_SYSCOMMAND:
      if ((wparam & 0xFFF0) == kOpenPanelCommand) {
        OpenOptionsPanel();
        return 0;
      }
      break;
    case WM_CONTEXTMENU:
      // A box shows its own menu; a button passes the request on with its
      // own handle, and gets none; the caption bar's is the system menu.
      if (reinterpret_cast<HWND>(wparam) == window_ && static_cast<DWORD>(lparam) != 0xFFFFFFFF &&
          ShowBackgroundMenu(lparam)) {
        return 0;
      }
      break;
    case WM_GETMINMAXINFO: {
      // The default limits are those of the display; on a display smaller
      // than the window they would shrink it, and the buttons at its
      // bottom right could no longer be reached. The frame keeps its size.
      auto& limits = *reinterpret_cast<MINMAXINFO*>(lparam);
      const LONG width = scale_(layout_.outer_width);
      const LONG height = scale_(layout_.outer_height);
      limits.ptMaxSize = {std::max(limits.ptMaxSize.x, width),
                          std::max(limits.ptMaxSize.y, height)};
      limits.ptMaxTrackSize = {std::max(limits.ptMaxTrackSize.x, width),
                               std::max(limits.ptMaxTrackSize.y, height)};
      return 0;
    }
    case WM_ACTIVATE:
      if (LOWORD(wparam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (IndexOf(focus) < controls_.size()) focus_when_deactivated_ = focus;
      } else {
        RestoreFocus();
      }
      return 0;
    case WM_SETFOCUS:
      RestoreFocus();
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcA(window_, message, wparam, lparam);
}

}  // namespace cmdgen::win32
