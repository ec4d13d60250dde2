// The run-options panel of the Win32 window, run under Wine with the ANSI
// code page 936: its fields named for a screen reader as the panel's layout
// names them, its place beside the main window, the system menu's item, its
// keys, and the problems that quote what was typed.
#include <windows.h>

// WIN32_LEAN_AND_MEAN leaves COM out of windows.h.
#include <ole2.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "window/options_panel.h"
#include "window/win32/ansi.h"
#include "window/win32/main_window.h"
#include "window/win32/options_panel_window.h"
#include "window/win32/win32_window_port.h"

namespace cmdgen::win32 {
namespace {

using enum PanelFieldKind;

// Converts UTF-8 to bytes of code page 936, the page the window runs under, so expectations
// compare byte for byte with what the ANSI calls return.
std::string A(std::string_view utf8) { return Utf8ToAnsi(utf8, 936); }

// Drains every message queued for this thread without waiting. The tests call it after each change
// so the window's handlers have run before anything is checked. A WM_QUIT is removed and dropped,
// not dispatched, and draining goes on.
void Pump() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

std::string TextOf(HWND hwnd) {
  // One byte more than the length leaves room for the terminator. The resize then keeps only the
  // count GetWindowTextA copied, so an empty control yields "".
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(hwnd)) + 1, '\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::string ClassOf(HWND hwnd) {
  // A class name longer than the zeroed 32-byte buffer is cut short; a failed call leaves "".
  char name[32] = {};
  GetClassNameA(hwnd, name, sizeof name);
  return name;
}

// The name a screen reader hears for the control, in UTF-8.
std::string HeardName(HWND control) {
  // Asks the way an accessibility client does: the client object, then accName of CHILDID_SELF.
  // The BSTR is converted with two WideCharToMultiByte passes, the first for the size and the
  // second to fill. Either failure leaves a placeholder text that no layout name matches.
  IAccessible* object = nullptr;
  if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT),
                                        __uuidof(IAccessible),
                                        reinterpret_cast<void**>(&object)))) {
    return "(no object)";
  }
  VARIANT self{};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  std::string utf8 = "(no name)";
  if (object->get_accName(self, &name) == S_OK && name != nullptr) {
    const auto length = static_cast<int>(SysStringLen(name));
    const int size = WideCharToMultiByte(CP_UTF8, 0, name, length, nullptr, 0, nullptr, nullptr);
    utf8.assign(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, name, length, utf8.data(), size, nullptr, nullptr);
  }
  // SysFreeString accepts null, so this runs whether or not a name came back.
  SysFreeString(name);
  object->Release();
  return utf8;
}

// One window for the suite: under Wine without a window manager every
// window takes two seconds to go away.
class OptionsPanelWindowTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // COM is set up before the window exists so that accessible objects can be asked for in every
    // test.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    window_ = std::make_unique<MainWindow>();
    ASSERT_TRUE(window_->Create(GetModuleHandleA(nullptr)));
    port_ = std::make_unique<Win32WindowPort>(*window_);
  }
  static void TearDownTestSuite() {
    // Reset in the reverse order of creation, since port_ was built from *window_. The pump lets
    // destruction messages run before COM is shut down.
    port_.reset();
    window_.reset();
    Pump();
    CoUninitialize();
  }

  void SetUp() override {
    ASSERT_NE(window_->handle(), nullptr);
    // Each test starts from a two-entry start list, so the panel has two rows unless the test sets
    // another list.
    SetStartList("1124,1");
    ASSERT_TRUE(window_->OpenOptionsPanel());
    panel_ = window_->options_panel();
    Pump();
  }
  void TearDown() override {
    // Only the panel is closed; the shared main window lives on, and the next SetUp opens the
    // panel again.
    panel_->Close();
    Pump();
  }

  static void SetStartList(std::string_view text) {
    SetWindowTextA(window_->Box(EditBoxId::kStartList), std::string(text).c_str());
    Pump();
  }

  // A key-down for the focused control, as the message loop offers it.
  static bool PressKey(UINT virtual_key, bool shift = false) {
    // Only hwnd, message and wParam are filled in; the two other flags passed to HandleKey stay
    // false. The result is whether HandleKey took the key.
    MSG message{};
    message.hwnd = GetFocus();
    message.message = WM_KEYDOWN;
    message.wParam = virtual_key;
    const bool handled = window_->HandleKey(message, shift, false, false);
    Pump();
    return handled;
  }

  // nullopt when focus rests on anything other than a panel field, including the status line.
  std::optional<PanelField> Focused() const { return FieldOfId(GetDlgCtrlID(GetFocus())); }

  static inline std::unique_ptr<MainWindow> window_;
  static inline std::unique_ptr<Win32WindowPort> port_;
  // Not owned. It is fetched again in each SetUp.
  OptionsPanelWindow* panel_ = nullptr;
};

// Round trip for every field at the largest row count. The status line's id maps to no field,
// blocks exists only for placeholder 0, and step placeholders start at 1.
TEST(PanelFieldIdTest, EveryFieldHasAnIdOfItsOwnThatLeadsBackToIt) {
  for (const PanelField field : PanelTabOrder(kMaxPanelRows)) {
    EXPECT_EQ(FieldOfId(PanelFieldId(field)), field) << PanelAccessibleName(field);
  }
  EXPECT_EQ(FieldOfId(kPanelStatusId), std::nullopt);
  EXPECT_EQ(FieldOfId(PanelFieldId({kBlocks, 1})), std::nullopt);
  EXPECT_EQ(FieldOfId(PanelFieldId({kStep, 0})), std::nullopt);
}

TEST_F(OptionsPanelWindowTest, EachFieldIsCalledByTheNameOfTheLayout) {
  // Three entries give three rows. The count check at the end ties the named fields to the tab
  // order's length.
  SetStartList("1124,1,7");
  ASSERT_EQ(panel_->rows(), 3u);
  std::size_t fields = 0;
  for (const PanelControl& control : PanelControls(panel_->rows())) {
    if (!control.field) continue;
    ++fields;
    HWND hwnd = panel_->Field(*control.field);
    ASSERT_NE(hwnd, nullptr) << control.accessible_name;
    EXPECT_EQ(HeardName(hwnd), control.accessible_name);
    const bool drop_down = control.kind == PanelControlKind::kDropDown;
    EXPECT_STRCASEEQ(ClassOf(hwnd).c_str(), drop_down ? "ComboBox" : "Edit")
        << control.accessible_name;
    if (drop_down) {
      // The low two style bits hold the combo box type. CBS_DROPDOWNLIST means the user picks from
      // the list and cannot type.
      EXPECT_EQ(GetWindowLongPtrA(hwnd, GWL_STYLE) & 3, CBS_DROPDOWNLIST);
      ASSERT_EQ(SendMessageA(hwnd, CB_GETCOUNT, 0, 0), static_cast<LRESULT>(FormatItems().size()));
      EXPECT_EQ(TextOf(hwnd), A(FormatItems()[kDefaultFormat].label));
    }
  }
  EXPECT_EQ(fields, PanelTabOrder(3).size());
}

TEST_F(OptionsPanelWindowTest, OwnedByTheMainWindowBesideItWithTheLayoutsClientArea) {
  HWND hwnd = panel_->handle();
  EXPECT_EQ(GetWindow(hwnd, GW_OWNER), window_->handle());
  // An owned window without WS_EX_APPWINDOW gets no taskbar button of its own.
  EXPECT_EQ(GetWindowLongPtrA(hwnd, GWL_EXSTYLE) & WS_EX_APPWINDOW, 0);
  EXPECT_EQ(TextOf(hwnd), A(OptionsPanelLayout().caption));
  RECT client{};
  GetClientRect(hwnd, &client);
  const PixelScale scale = window_->scale();
  EXPECT_EQ(client.right, scale(OptionsPanelLayout().client_width));
  EXPECT_EQ(client.bottom, scale(OptionsPanelLayout().client_height));
  RECT main{};
  RECT frame{};
  GetWindowRect(window_->handle(), &main);
  GetWindowRect(hwnd, &frame);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoA(MonitorFromWindow(window_->handle(), MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT& work = monitor.rcWork;
  // Each RECT is turned into left, top, width and height. PanelPosition then gets the main window,
  // the panel's frame and the monitor's work area.
  const Point beside =
      PanelPosition({main.left, main.top, main.right - main.left, main.bottom - main.top},
                    {frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top},
                    {work.left, work.top, work.right - work.left, work.bottom - work.top});
  EXPECT_EQ(frame.left, beside.x);
  EXPECT_EQ(frame.top, beside.y);
}

TEST_F(OptionsPanelWindowTest, SystemMenuItemStandsAboveCloseAndOpensThePanel) {
  HMENU menu = GetSystemMenu(window_->handle(), FALSE);
  const int count = GetMenuItemCount(menu);
  int close = -1;
  for (int i = 0; i < count; ++i) {
    if (GetMenuItemID(menu, i) == SC_CLOSE) close = i;
  }
  // At least two items must sit above Close: the panel's item and the separator between them.
  ASSERT_GE(close, 2);
  EXPECT_EQ(GetMenuItemID(menu, close - 2), kOpenPanelCommand);
  char text[64] = {};
  GetMenuStringA(menu, static_cast<UINT>(close - 2), text, sizeof text, MF_BYPOSITION);
  EXPECT_EQ(std::string(text), A(kOpenPanelMenuItem));
  EXPECT_TRUE((GetMenuState(menu, static_cast<UINT>(close - 1), MF_BYPOSITION) & MF_SEPARATOR) !=
              0);

  // Closed first so that the system command alone must show it again; TearDown closes it
  // afterwards.
  panel_->Close();
  EXPECT_FALSE(panel_->shown());
  SendMessageA(window_->handle(), WM_SYSCOMMAND, kOpenPanelCommand, 0);
  Pump();
  EXPECT_TRUE(panel_->shown());
}

TEST_F(OptionsPanelWindowTest, TheStateIsShownExactlyWhileThePanelIs) {
  ASSERT_NE(port_->RunOptionsPanel(), nullptr);
  // The port hands out the main window's own state object, not a copy of its own.
  EXPECT_EQ(port_->RunOptionsPanel(), &window_->options_panel_state());
  EXPECT_TRUE(port_->RunOptionsPanel()->shown());
  // The close button's request puts the panel away; the program goes on.
  SendMessageA(panel_->handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
  Pump();
  EXPECT_FALSE(port_->RunOptionsPanel()->shown());
  EXPECT_NE(panel_->handle(), nullptr);
  EXPECT_NE(window_->handle(), nullptr);
  EXPECT_FALSE(IsWindowVisible(panel_->handle()));
}

TEST_F(OptionsPanelWindowTest, KeysWalkTheTabOrderAndF2OrEscCloseOnlyThePanel) {
  const std::vector<PanelField> order = PanelTabOrder(panel_->rows());
  SetFocus(panel_->Field(order.front()));
  // Running i up to the order's size wraps the last Tab back to the front. With five fields, for
  // instance, the fifth Tab lands on order[0] again.
  for (std::size_t i = 1; i <= order.size(); ++i) {
    EXPECT_TRUE(PressKey(VK_TAB));
    EXPECT_EQ(Focused(), order[i % order.size()]) << i;
  }
  // Shift+Tab from the front wraps backwards to the last field.
  EXPECT_TRUE(PressKey(VK_TAB, /*shift=*/true));
  EXPECT_EQ(Focused(), order.back());
  // Enter moves nothing and types nothing.
  EXPECT_TRUE(PressKey(VK_RETURN));
  EXPECT_EQ(Focused(), order.back());
  // The last field is not a drop-down, so an empty text shows Enter typed nothing.
  EXPECT_EQ(TextOf(panel_->Field(order.back())), "");
  for (const UINT key : {UINT{VK_F2}, UINT{VK_ESCAPE}}) {
    SetFocus(panel_->Field(order.front()));
    EXPECT_TRUE(PressKey(key));
    EXPECT_FALSE(panel_->shown()) << key;
    EXPECT_NE(window_->handle(), nullptr) << key;
    // F2 in the main window opens it again.
    SetFocus(window_->Box(EditBoxId::kEndNumber));
    // Reopening here leaves the panel shown for the next key of the loop and for TearDown.
    EXPECT_TRUE(PressKey(VK_F2));
    EXPECT_TRUE(panel_->shown()) << key;
  }
}

TEST_F(OptionsPanelWindowTest, RowsFollowTheStartListAndKeepTheirTexts) {
  SetStartList("1,2,3");
  ASSERT_EQ(panel_->rows(), 3u);
  // Field {kEvery, 3} exists only while there are three rows.
  SetWindowTextA(panel_->Field({kEvery, 3}), "5");
  Pump();
  // The text reaches the shared state, which is why it outlives the row's control.
  EXPECT_EQ(window_->options_panel_state().FieldText({kEvery, 3}), "5");
  SetStartList("1");
  EXPECT_EQ(panel_->rows(), 1u);
  EXPECT_EQ(panel_->Field({kEvery, 3}), nullptr);
  SetStartList("1,2,3");
  ASSERT_EQ(panel_->rows(), 3u);
  EXPECT_EQ(TextOf(panel_->Field({kEvery, 3})), "5");
  // Cleared because the main window and its state are shared with the tests that follow.
  SetWindowTextA(panel_->Field({kEvery, 3}), "");
  Pump();
}

// The problem quotes the field as typed, in the code page, whatever it holds.
TEST_F(OptionsPanelWindowTest, LeavingARefusedFieldMarksItAndQuotesItsText) {
  HWND step = panel_->Field({kStep, 1});
  SetFocus(step);
  SetWindowTextA(step, A("四").c_str());
  Pump();
  // No problem is shown while the focus is still in the field; the check comes on leaving it.
  EXPECT_EQ(TextOf(panel_->StatusLine()), "");
  SetFocus(panel_->Field({kFormat, 1}));
  Pump();
  // The expected message is worked out from a fresh state holding the same UTF-8 text, so the test
  // does not spell out the wording.
  OptionsPanelState typed;
  typed.SetFieldText({kStep, 1}, "四");
  const std::optional<PanelProblem> problem = PanelRunOptions(typed, 1).problem;
  ASSERT_TRUE(problem.has_value());
  EXPECT_EQ(TextOf(panel_->StatusLine()), A(problem->message));
  EXPECT_NE(GetPropA(step, kRefusedProperty), nullptr);
  // Mended, the problem and the mark go at once.
  SetWindowTextA(step, "4");
  Pump();
  EXPECT_EQ(TextOf(panel_->StatusLine()), "");
  EXPECT_EQ(GetPropA(step, kRefusedProperty), nullptr);
  // Emptied so that later tests sharing the window start with a blank step field.
  SetWindowTextA(step, "");
  Pump();
}

}  // namespace
}  // namespace cmdgen::win32
