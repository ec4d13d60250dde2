// The Windows layer's own tests, run under Wine with the ANSI code page 936:
// the text conversions at the Win32 border, the window built from the layout
// table, its key handling and focus, the port's boxes and clipboard, the
// routing of clicks and the fatal error report.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "app/dispatch.h"
#include "app/fatal_error.h"
#include "app/stopping.h"
#include "app/win32/fatal_report_box.h"
#include "app/win32/message_loop.h"
#include "window/allocation.h"
#include "window/box_memory.h"
#include "window/commands.h"
#include "window/layout.h"
#include "window/run_guard.h"
#include "window/win32/ansi.h"
#include "window/win32/keyboard.h"
#include "window/win32/main_window.h"
#include "window/win32/win32_window_port.h"

namespace cmdgen::win32 {
namespace {

using enum EditBoxId;

// Code page 936 is the one the whole program must run under, as the first AnsiTest asserts. A
// converts into it, and the conversion cases name it directly.
constexpr unsigned kChinese = 936;

// The boxes' control names, for the tests that treat every control alike.
const std::string_view kTemplateBox = EditBoxName(kTemplate);
const std::string_view kOutputBox = EditBoxName(kOutput);
const std::string_view kStartBox = EditBoxName(kStartList);
const std::string_view kEndBox = EditBoxName(kEndNumber);
// When one of these flags is the only argument, main runs the matching child-process body below
// instead of the tests. StartChild passes the flag when it relaunches this executable.
constexpr char kReportFlag[] = "--report-fatal-error";
constexpr char kLoopFlag[] = "--run-message-loop";

// A UTF-8 literal as the bytes of code page 936.
std::string A(std::string_view utf8) { return Utf8ToAnsi(utf8, kChinese); }

// Dispatches every queued message of this thread until the queue is empty. WM_QUIT is dropped
// rather than ending the pump. A test that looks for the quit message must therefore peek before
// any Pump, as the Esc test does.
void Pump() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

// The buffer gets one byte more than the reported length, for the terminator GetWindowTextA
// writes. It is then cut to the count actually copied. The length is in ANSI bytes, so a character
// of code page 936 counts twice.
std::string WindowTextOf(HWND hwnd) {
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(hwnd)) + 1, '\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

// GetClassNameA cuts longer names to the 63 bytes that fit. The tests compare the result
// case-insensitively, because the system may report the class in a different case than it was
// registered with.
std::string ClassOf(HWND hwnd) {
  char name[64] = {};
  GetClassNameA(hwnd, name, sizeof name);
  return name;
}

// The CF_TEXT block on the clipboard, NUL included, or nothing.
std::optional<std::string> ClipboardBlock() {
  // Tries to open the clipboard up to 50 times, 20 ms apart, so a clipboard still held briefly
  // elsewhere delays the read by at most a second.
  for (int i = 0; i < 50 && !OpenClipboard(nullptr); ++i) Sleep(20);
  std::optional<std::string> block;
  if (HANDLE data = GetClipboardData(CF_TEXT)) {
    if (const char* bytes = static_cast<const char*>(GlobalLock(data))) {
      // The +1 keeps the terminating NUL. An empty CF_TEXT block therefore reads back as
      // std::string(1, '\0') rather than as an empty string, and the tests compare against exactly
      // that.
      block.emplace(bytes, std::strlen(bytes) + 1);
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return block;
}

void PutOnClipboard(std::string_view text) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  // The movable block is locked, filled with the text and a NUL, and unlocked. It is then handed
  // to SetClipboardData, after which the clipboard owns it and it is not freed here.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  char* bytes = static_cast<char*>(GlobalLock(block));
  std::memcpy(bytes, text.data(), text.size());
  bytes[text.size()] = '\0';
  GlobalUnlock(block);
  SetClipboardData(CF_TEXT, block);
  CloseClipboard();
}

// The output of one Generate with the window's initial boxes.
std::string InitialBlocks() {
  std::string blocks;
  // Rebuilds the 23 blocks that Generate writes from the template "vlan {1}\r\nport
  // Ethernet0/0/{2}\r\nquit". Placeholder 1 counts from 1124 and placeholder 2 from 1. Step 0, for
  // example, gives "vlan 1124\r\nport Ethernet0/0/1\r\nquit\r\n", and step 22 ends with 1146 and
  // 23.
  for (int step = 0; step < 23; ++step) {
    blocks += "vlan " + std::to_string(1124 + step) + "\r\nport Ethernet0/0/" +
              std::to_string(1 + step) + "\r\nquit\r\n";
  }
  return blocks;
}

TEST(AnsiTest, TheTestsRunInTheChineseCodePage) {
  // ASSERT rather than EXPECT: under any other code page the byte expectations below cannot hold.
  ASSERT_EQ(GetACP(), kChinese) << "run under Wine with LC_ALL=zh_CN.UTF-8";
  EXPECT_EQ(AnsiEncoding(), Encoding::kDoubleByte);
}

TEST(AnsiTest, EncodingFollowsTheCodePage) {
  struct Case {
    unsigned code_page, max_char_size;
    Encoding expected;
  };
  // Code pages whose characters take two bytes at most map to kDoubleByte, and so does 54936 with
  // its four. UTF-8 and the one-byte pages 1252 and 437 map to kUtf8.
  const Case cases[] = {
      {936, 2, Encoding::kDoubleByte},   {950, 2, Encoding::kDoubleByte},
      {932, 2, Encoding::kDoubleByte},   {949, 2, Encoding::kDoubleByte},
      {54936, 4, Encoding::kDoubleByte}, {65001, 4, Encoding::kUtf8},
      {1252, 1, Encoding::kUtf8},        {437, 1, Encoding::kUtf8},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EncodingForCodePage(c.code_page, c.max_char_size), c.expected) << c.code_page;
  }
}

TEST(AnsiTest, ConvertsBetweenUtf8AndTheCodePage) {
  struct Case {
    std::string_view utf8;
    unsigned code_page;
    std::string_view ansi;
  };
  const Case cases[] = {
      {"", kChinese, ""},
      {"vlan {1}\r\nquit", kChinese, "vlan {1}\r\nquit"},
      {"生成", kChinese, "\xC9\xFA\xB3\xC9"},
      {"Tarnwick——Oselmar", kChinese, "Tarnwick\xA1\xAA\xA1\xAAOselmar"},
      // A character whose second byte is "{", and a full-width digit.
      {"亄", kChinese, "\x81\x7B"},
      {"１", kChinese, "\xA3\xB1"},
      {"é", 1252, "\xE9"},
  };
  // Each case is checked in both directions. Among them, the character whose second byte is "{"
  // must convert back whole, not split at the brace.
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToAnsi(c.utf8, c.code_page), c.ansi) << c.utf8;
    EXPECT_EQ(AnsiToUtf8(c.ansi, c.code_page), c.utf8) << c.utf8;
  }
  // Without a code page the ANSI one is meant.
  EXPECT_EQ(Utf8ToAnsi("生成"), "\xC9\xFA\xB3\xC9");
  // A character that the code page lacks becomes its default character.
  EXPECT_EQ(Utf8ToAnsi("生", 1252), "?");
}

TEST(KeyboardTest, MapsVirtualKeys) {
  // Only Tab, Enter, Esc, F1 and F2 have keys of their own. F4, Shift, Backspace, letters and
  // Space all fall to kOther.
  const std::pair<std::uintptr_t, Key> cases[] = {
      {VK_TAB, Key::kTab},    {VK_RETURN, Key::kEnter}, {VK_ESCAPE, Key::kEscape},
      {VK_F1, Key::kF1},      {VK_F2, Key::kF2},        {VK_SPACE, Key::kOther},
      {'A', Key::kOther},     {VK_F4, Key::kOther},     {VK_SHIFT, Key::kOther},
      {VK_BACK, Key::kOther},
  };
  for (const auto& [virtual_key, key] : cases) {
    EXPECT_EQ(KeyFromVirtualKey(virtual_key), key) << virtual_key;
  }
}

TEST(FatalReportTest, TheReportReachesTheMessageBoxInTheCodePage) {
  // The expected value is the report as raw code-page-936 bytes, so a change in the wording or in
  // the conversion shows up here. The caption is checked the same way.
  EXPECT_EQ(A(FatalReportText(0, kWindowLoadFailed)),
            "\xD4\xCB\xD0\xD0\xCA\xB1\xB3\xF6\xB4\xED!\r\n\r\n"
            "\xB4\xED\xCE\xF3\xD0\xC5\xCF\xA2\xA3\xBA"
            "\xD4\xD8\xC8\xEB\xC6\xF4\xB6\xAF\xB4\xB0\xBF\xDA\xCA\xA7\xB0\xDC\r\n");
  EXPECT_EQ(A(kFatalReportCaption), "\xB4\xED\xCE\xF3");
}

// The tests share one window, put back to its initial state before each
// test and built anew only after a test has closed it: under Wine without a
// window manager every window takes two seconds to go away.
class MainWindowTest : public testing::Test {
 protected:
  // The port is destroyed before the window it refers to. The last Pump then lets the window's
  // destruction messages run before the process ends.
  static void TearDownTestSuite() {
    shared_port_.reset();
    shared_.reset();
    Pump();
  }

  // A new window is built the first time, and again after a test has closed it (Esc leaves
  // handle() null). Otherwise the existing window is put back to its starting state, which is much
  // cheaper under Wine.
  void SetUp() override {
    if (shared_ == nullptr || shared_->handle() == nullptr) {
      // The old port refers to the window that is about to be replaced, so it goes first. Without
      // this, it would briefly outlive its window.
      shared_port_.reset();
      shared_ = std::make_unique<MainWindow>();
      shared_port_ = std::make_unique<Win32WindowPort>(*shared_);
      // The binding of the program's entry.
      shared_->SetClickHandler(
          [port = shared_port_.get()](CommandId command) { RouteClick(command, *port); });
      // Create comes after the click handler is set, matching how the program's entry binds it.
      // The handler captures the port's raw pointer, which stays valid while shared_port_ holds
      // it.
      ASSERT_TRUE(shared_->Create(GetModuleHandleA(nullptr)));
    } else {
      // Only the edit boxes have initial text to restore. They are reset through the port, so the
      // text reaches them in code page 936, and each caret goes back to position 0.
      for (const ControlLayout& control : MainWindowLayout().controls) {
        if (control.edit_box) {
          shared_port_->SetContent(*control.edit_box, A(control.initial_text));
          SendMessageA(shared_->Control(control.name), EM_SETSEL, 0, 0);
        }
      }
      // Activation and focus are restored to the template box, the state
      // StartsWithTheCaretAtTheStartOfTheTemplate checks. The Pump below lets the messages these
      // calls queued run before the test begins.
      SetActiveWindow(shared_->handle());
      SetFocus(shared_->Control(kTemplateBox));
    }
    window_ = shared_.get();
    port_ = shared_port_.get();
    Pump();
  }

  HWND Box(std::string_view name) const { return window_->Control(name); }

  // IndexOf gives the focused window's place in the layout list. Any index past the end, such as
  // when the focus is outside the controls, is shown as "(none)" in failure messages.
  std::string_view FocusedName() const {
    const std::size_t index = window_->IndexOf(GetFocus());
    const auto& controls = MainWindowLayout().controls;
    return index < controls.size() ? controls[index].name : std::string_view("(none)");
  }

  // Builds the WM_KEYDOWN the message loop would see for the focused control and offers it to
  // HandleKey without dispatching it. The result is whether the window consumed the key.
  bool PressKey(UINT virtual_key, bool shift = false, bool ctrl = false, bool alt = false) {
    MSG message{};
    message.hwnd = GetFocus();
    message.message = WM_KEYDOWN;
    message.wParam = virtual_key;
    return window_->HandleKey(message, shift, ctrl, alt);
  }

  // BM_CLICK is sent directly. The Pump then runs whatever the click handler posted.
  void Click(std::string_view button) {
    SendMessageA(Box(button), BM_CLICK, 0, 0);
    Pump();
  }

  // EM_GETSEL writes the start and end of the selection through the two pointers. The tests
  // compare them as a pair.
  std::pair<DWORD, DWORD> Selection(std::string_view box) const {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageA(Box(box), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    return {start, end};
  }

  static inline std::unique_ptr<MainWindow> shared_;
  static inline std::unique_ptr<Win32WindowPort> shared_port_;
  MainWindow* window_ = nullptr;
  Win32WindowPort* port_ = nullptr;
};

TEST_F(MainWindowTest, WindowHasTheFixedFrameSizeAndPlace) {
  HWND hwnd = window_->handle();
  RECT outer{};
  GetWindowRect(hwnd, &outer);
  const Point centre = CentredPosition(MainWindowLayout(), GetSystemMetrics(SM_CXSCREEN),
                                       GetSystemMetrics(SM_CYSCREEN));
  EXPECT_EQ(outer.left, centre.x);
  EXPECT_EQ(outer.top, centre.y);
  // The outer frame is fixed at 566 x 459 at 96 dpi. The client area is only required to be at
  // least 552 x 408, since the caption and border sizes vary with the system.
  EXPECT_EQ(outer.right - outer.left, 566);
  EXPECT_EQ(outer.bottom - outer.top, 459);
  RECT client{};
  GetClientRect(hwnd, &client);
  EXPECT_GE(client.right, 552);
  EXPECT_GE(client.bottom, 408);

  const auto style = static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_STYLE));
  // A caption and system menu are required, while resizing, minimize and maximize are forbidden,
  // so the frame size stays fixed.
  EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU), static_cast<DWORD>(WS_CAPTION | WS_SYSMENU));
  EXPECT_EQ(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0u);
  // A taskbar button of its own, and not always on top.
  const auto ex_style = static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_EXSTYLE));
  EXPECT_EQ(ex_style & (WS_EX_TOOLWINDOW | WS_EX_TOPMOST), 0u);
  EXPECT_EQ(GetWindow(hwnd, GW_OWNER), nullptr);
  EXPECT_TRUE(IsWindowVisible(hwnd));
  EXPECT_FALSE(IsIconic(hwnd));
  EXPECT_FALSE(IsZoomed(hwnd));
  EXPECT_EQ(GetActiveWindow(), hwnd);
  EXPECT_EQ(WindowTextOf(hwnd), "Tarnwick\xA1\xAA\xA1\xAAOselmar");
  // A class brush of COLOR_BTNFACE + 1 is the Win32 way of naming that system colour as a
  // background.
  EXPECT_EQ(GetClassLongPtrA(hwnd, GCLP_HBRBACKGROUND), COLOR_BTNFACE + 1);
}

// The layout of RT_GROUP_ICON data, which no Windows header declares.
#pragma pack(push, 2)
struct IconGroupEntry {
  // Packing to 2 gives the 14-byte entry and 6-byte header of the resource format. Natural
  // alignment would pad the entries and misplace every entry after the first.
  BYTE width, height, colours, reserved;
  WORD planes, bit_count;
  DWORD bytes;
  WORD id;
};
struct IconGroupHeader {
  WORD reserved, type, count;
};
#pragma pack(pop)

TEST(IconResourceTest, GroupHoldsEightSizesOf32Bits) {
  HMODULE module = GetModuleHandleA(nullptr);
  HRSRC resource = FindResourceA(module, "DEFAULT_ICON", MAKEINTRESOURCEA(14));  // RT_GROUP_ICON
  ASSERT_NE(resource, nullptr);
  const auto* header =
      static_cast<const IconGroupHeader*>(LockResource(LoadResource(module, resource)));
  ASSERT_NE(header, nullptr);
  ASSERT_EQ(header->count, 8);
  // The entries follow the 6-byte header directly, so they start one header past its address.
  const auto* entries = reinterpret_cast<const IconGroupEntry*>(header + 1);
  std::vector<int> sizes;
  for (int i = 0; i < header->count; ++i) {
    // A width byte of 0 stands for 256.
    sizes.push_back(entries[i].width == 0 ? 256 : entries[i].width);
    EXPECT_EQ(entries[i].width, entries[i].height);
    EXPECT_EQ(entries[i].bit_count, 32) << sizes.back();
  }
  std::sort(sizes.begin(), sizes.end());
  EXPECT_EQ(sizes, (std::vector<int>{16, 24, 32, 48, 64, 72, 96, 128}));
}

TEST_F(MainWindowTest, WindowCarriesTheIconsOfTheResource) {
  struct Case {
    WPARAM which;
    LONG size;
  };
  // ICON_BIG must be a 32-pixel icon and ICON_SMALL a 16-pixel one, both with 32 bits per pixel.
  for (const Case c : {Case{ICON_BIG, 32}, Case{ICON_SMALL, 16}}) {
    auto icon = reinterpret_cast<HICON>(SendMessageA(window_->handle(), WM_GETICON, c.which, 0));
    ASSERT_NE(icon, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP bitmap{};
    GetObjectA(info.hbmColor, sizeof bitmap, &bitmap);
    EXPECT_EQ(bitmap.bmWidth, c.size);
    EXPECT_EQ(bitmap.bmHeight, c.size);
    EXPECT_EQ(bitmap.bmBitsPixel, 32);
    // GetIconInfo creates copies of the colour and mask bitmaps that the caller must delete, once
    // per case.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
  }
}

TEST_F(MainWindowTest, ControlsHaveTheirClassStylePlaceAndText) {
  struct Expected {
    std::string_view name;
    const char* class_name;
    DWORD required, forbidden, ex_style;
  };
  // Any edit option a box does not require is forbidden to it. kEditOptions minus the required
  // bits therefore lists exactly what must be absent, for instance WS_VSCROLL on the template but
  // not on the output box.
  constexpr DWORD kEditOptions = ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | ES_AUTOHSCROLL |
                                 WS_VSCROLL | WS_HSCROLL | ES_READONLY | ES_PASSWORD | ES_NUMBER |
                                 ES_UPPERCASE | ES_LOWERCASE | ES_NOHIDESEL | ES_CENTER | ES_RIGHT;
  constexpr DWORD kMultiLine = ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
  constexpr DWORD kButton = BS_MULTILINE | BS_CENTER | BS_VCENTER | WS_TABSTOP;
  const Expected expected[] = {
      {kTemplateBox, "Edit", kMultiLine | WS_TABSTOP, kEditOptions & ~kMultiLine, WS_EX_CLIENTEDGE},
      {kOutputBox, "Edit", kMultiLine | WS_VSCROLL | WS_TABSTOP,
       kEditOptions & ~(kMultiLine | WS_VSCROLL), WS_EX_CLIENTEDGE},
      {kStartBox, "Edit", ES_AUTOHSCROLL | WS_TABSTOP, kEditOptions & ~DWORD{ES_AUTOHSCROLL},
       WS_EX_CLIENTEDGE},
      {kEndBox, "Edit", ES_AUTOHSCROLL | WS_TABSTOP, kEditOptions & ~DWORD{ES_AUTOHSCROLL},
       WS_EX_CLIENTEDGE},
      {kGenerateButton, "Button", kButton, BS_DEFPUSHBUTTON | BS_BITMAP | BS_ICON, 0},
      {kCopyButton, "Button", kButton, BS_DEFPUSHBUTTON | BS_BITMAP | BS_ICON, 0},
      {kClearButton, "Button", kButton, BS_DEFPUSHBUTTON | BS_BITMAP | BS_ICON, 0},
      {kTemplateLabel, "Static", SS_LEFTNOWORDWRAP | SS_CENTERIMAGE | SS_NOPREFIX,
       WS_TABSTOP | WS_BORDER | SS_SUNKEN, 0},
      {kStartLabel, "Static", SS_LEFTNOWORDWRAP | SS_CENTERIMAGE | SS_NOPREFIX,
       WS_TABSTOP | WS_BORDER | SS_SUNKEN, 0},
      {kEndLabel, "Static", SS_LEFTNOWORDWRAP | SS_CENTERIMAGE | SS_NOPREFIX,
       WS_TABSTOP | WS_BORDER | SS_SUNKEN, 0},
      {kNoteLabel, "Static", SS_NOPREFIX,
       SS_TYPEMASK | SS_CENTERIMAGE | WS_TABSTOP | WS_BORDER | SS_SUNKEN, 0},
  };
  const auto font = reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT));
  for (const Expected& e : expected) {
    SCOPED_TRACE(std::string(e.name));
    const ControlLayout* control = FindControl(MainWindowLayout(), e.name);
    ASSERT_NE(control, nullptr);
    HWND hwnd = Box(e.name);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_STRCASEEQ(ClassOf(hwnd).c_str(), e.class_name);
    const auto style = static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_STYLE));
    const auto ex_style = static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_EXSTYLE));
    // Required bits must all be set and forbidden bits all clear. Bits in neither group, such as
    // WS_CHILD, are not checked.
    EXPECT_EQ(style & e.required, e.required);
    EXPECT_EQ(style & e.forbidden, 0u);
    EXPECT_EQ(ex_style & WS_EX_CLIENTEDGE, e.ex_style);
    EXPECT_TRUE(IsWindowVisible(hwnd));
    EXPECT_TRUE(IsWindowEnabled(hwnd));
    EXPECT_EQ(SendMessageA(hwnd, WM_GETFONT, 0, 0), static_cast<LRESULT>(font));
    EXPECT_EQ(WindowTextOf(hwnd), A(control->initial_text));

    RECT rect{};
    GetWindowRect(hwnd, &rect);
    // Mapping the two corners from screen coordinates into the main window's client area makes the
    // rectangle comparable with the layout's positions.
    MapWindowPoints(nullptr, window_->handle(), reinterpret_cast<POINT*>(&rect), 2);
    EXPECT_EQ(rect.left, control->left);
    EXPECT_EQ(rect.top, control->top);
    EXPECT_EQ(rect.right - rect.left, control->width);
    // With this font the one-line boxes are high enough as they are.
    EXPECT_EQ(rect.bottom - rect.top, control->height);
    if (control->kind == ControlKind::kEditBox) {
      // 0x7FFFFFFE or more is the limit an edit box reports after EM_SETLIMITTEXT 0.
      // BoxesHaveNoLengthLimit depends on this.
      EXPECT_GE(static_cast<unsigned long>(SendMessageA(hwnd, EM_GETLIMITTEXT, 0, 0)),
                0x7FFFFFFEul);
    }
  }
}

TEST_F(MainWindowTest, OneLineBoxesHoldTheFontAndTheEdges) {
  // The cases fit the larger of the given height and the font height plus two edges. For example,
  // 17 + 2 * 2 = 21 exceeds 20, while 16 + 4 = 20 leaves 20.
  EXPECT_EQ(OneLineBoxHeight(20, 16, 2), 20);
  EXPECT_EQ(OneLineBoxHeight(20, 17, 2), 21);
  EXPECT_EQ(OneLineBoxHeight(10, 30, 2), 34);
  // Measures one CJK character in the default GUI font on the start box's own DC. The real box
  // must be at least that high plus its two system edges.
  HDC dc = GetDC(Box(kStartBox));
  HGDIOBJ previous = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SIZE size{};
  GetTextExtentPoint32W(dc, L"\u5434", 1, &size);
  // The previous font goes back into the DC before it is released, as GDI requires.
  SelectObject(dc, previous);
  ReleaseDC(Box(kStartBox), dc);
  RECT rect{};
  GetWindowRect(Box(kStartBox), &rect);
  EXPECT_GE(rect.bottom - rect.top, size.cy + 2 * GetSystemMetrics(SM_CYEDGE));
}

TEST(GeometryTest, PixelsScaleFrom96DotsPerInch) {
  struct Case {
    std::int32_t dpi, pixels, expected;
  };
  // The cases round half away from zero. For example, 459 * 120 / 96 = 573.75 gives 574, 2 * 120 /
  // 96 = 2.5 gives 3, and -33 * 144 / 96 = -49.5 gives -50.
  const Case cases[] = {
      {96, 566, 566},  {144, 566, 849}, {120, 459, 574},  // 573.75
      {120, 2, 3},     {120, 6, 8},     {144, 1, 2},      // halves away from zero
      {144, -33, -50}, {96, -33, -33},  {192, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PixelScale{c.dpi}(c.pixels), c.expected) << c.dpi << " " << c.pixels;
  }
}

TEST(GeometryTest, FrameIsCentredAndKeepsItsSizeOnAnyDisplay) {
  struct Case {
    PixelScale scale;
    std::int32_t screen_width, screen_height;
    FrameRect expected;
  };
  // Positions are half the spare screen, truncated toward zero. For example, (768 - 459) / 2 =
  // 154.5 gives 154, and (400 - 459) / 2 = -29.5 gives -29. At 144 dpi the frame grows to 849 x
  // 689 and (1920 - 849) / 2 = 535.5 gives 535.
  const Case cases[] = {
      {{}, 1024, 768, {229, 154, 566, 459}},
      // Smaller than the window: negative, truncated toward zero.
      {{}, 500, 400, {-33, -29, 566, 459}},
      {{}, 566, 459, {0, 0, 566, 459}},
      {{}, 567, 460, {0, 0, 566, 459}},
      {{144}, 1920, 1080, {535, 195, 849, 689}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FrameRectangle(MainWindowLayout(), c.scale, c.screen_width, c.screen_height),
              c.expected)
        << c.screen_width << "x" << c.screen_height;
  }
}

TEST_F(MainWindowTest, SizeLimitsNeverShrinkTheFrame) {
  struct Case {
    POINT max_track, max_size, expected_track, expected_size;
  };
  // The system's limits on a 500 x 400 display, and on a large one.
  const Case cases[] = {
      {{512, 412}, {512, 412}, {566, 459}, {566, 459}},
      {{1292, 1036}, {1292, 1036}, {1292, 1036}, {1292, 1036}},
  };
  // WM_GETMINMAXINFO is sent directly with the system's proposed limits. Limits below the frame
  // are raised to 566 x 459, and larger ones are left as they are.
  for (const Case& c : cases) {
    MINMAXINFO limits{};
    limits.ptMaxTrackSize = c.max_track;
    limits.ptMaxSize = c.max_size;
    SendMessageA(window_->handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    EXPECT_EQ(limits.ptMaxTrackSize.x, c.expected_track.x);
    EXPECT_EQ(limits.ptMaxTrackSize.y, c.expected_track.y);
    EXPECT_EQ(limits.ptMaxSize.x, c.expected_size.x);
    EXPECT_EQ(limits.ptMaxSize.y, c.expected_size.y);
  }
}

TEST_F(MainWindowTest, StackingFollowsTheListAndCreationItsReverse) {
  const auto& controls = MainWindowLayout().controls;
  std::size_t i = 0;
  // GW_CHILD starts at the top of the z-order and GW_HWNDNEXT walks down. Each step must meet the
  // next control of the layout list, with the matching control identifier.
  for (HWND child = GetWindow(window_->handle(), GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT), ++i) {
    ASSERT_LT(i, controls.size());
    EXPECT_EQ(child, Box(controls[i].name)) << i;
    // Identifiers follow the list too, so that GetDlgItem reaches a control.
    EXPECT_EQ(GetDlgCtrlID(child), ControlId(i));
  }
  EXPECT_EQ(i, controls.size());
  // Identifiers start at 1000 for the first control, so GetDlgItem with 1000 reaches it.
  EXPECT_EQ(GetDlgItem(window_->handle(), 1000), Box(controls.front().name));
  EXPECT_EQ(ControlId(0), 1000);
}

TEST_F(MainWindowTest, StartsWithTheCaretAtTheStartOfTheTemplate) {
  // This holds after a fresh build and after SetUp's reset alike.
  EXPECT_EQ(FocusedName(), kTemplateBox);
  EXPECT_EQ(Selection(kTemplateBox), std::make_pair(DWORD{0}, DWORD{0}));
}

TEST_F(MainWindowTest, TabAndShiftTabWalkTheTabOrder) {
  // The tab order differs from the layout list: Generate comes between the output box and the
  // start box, and the walk wraps from Clear back to the template.
  const std::string_view forward[] = {kOutputBox,  kGenerateButton, kStartBox,   kEndBox,
                                      kCopyButton, kClearButton,    kTemplateBox};
  for (std::string_view name : forward) {
    EXPECT_TRUE(PressKey(VK_TAB));
    EXPECT_EQ(FocusedName(), name);
  }
  EXPECT_TRUE(PressKey(VK_TAB, /*shift=*/true));
  EXPECT_EQ(FocusedName(), kClearButton);
  EXPECT_TRUE(PressKey(VK_TAB, /*shift=*/true));
  EXPECT_EQ(FocusedName(), kCopyButton);
  // Ctrl+Tab and Alt+Tab move nothing and reach no box.
  EXPECT_TRUE(PressKey(VK_TAB, false, /*ctrl=*/true));
  EXPECT_TRUE(PressKey(VK_TAB, false, false, /*alt=*/true));
  EXPECT_EQ(FocusedName(), kCopyButton);
  // With the focus on the window itself, Tab goes to the first control.
  SetFocus(window_->handle());
  SetFocus(nullptr);
  MSG message{};
  message.hwnd = window_->handle();
  message.message = WM_KEYDOWN;
  message.wParam = VK_TAB;
  EXPECT_TRUE(window_->HandleKey(message, false, false, false));
  EXPECT_EQ(FocusedName(), kTemplateBox);
}

TEST_F(MainWindowTest, TabInTheTemplateInsertsNothing) {
  MSG message{};
  message.hwnd = Box(kTemplateBox);
  message.message = WM_KEYDOWN;
  message.wParam = VK_TAB;
  // A Tab addressed to the template box is consumed by the window. The box never sees it, so its
  // text keeps no tab character, while the focus moves on to the output box.
  EXPECT_TRUE(window_->HandleKey(message, false, false, false));
  Pump();
  EXPECT_EQ(port_->GetContent(kTemplate), "vlan {1}\r\nport Ethernet0/0/{2}\r\nquit");
  EXPECT_EQ(FocusedName(), kOutputBox);
}

TEST_F(MainWindowTest, EnterReachesOnlyTheMultiLineBoxes) {
  struct Case {
    std::string_view focus;
    bool handled_by_window;
  };
  // Enter is left to the two multi-line boxes, which take it as a new line. It is consumed
  // everywhere else, including on the buttons, so Enter never presses one.
  const Case cases[] = {{kTemplateBox, false}, {kOutputBox, false},     {kStartBox, true},
                        {kEndBox, true},       {kGenerateButton, true}, {kClearButton, true}};
  for (const Case& c : cases) {
    SetFocus(Box(c.focus));
    EXPECT_EQ(PressKey(VK_RETURN), c.handled_by_window) << std::string(c.focus);
  }
  // Pumping lets any click that Enter might have caused run. An empty output box then proves
  // Generate did not.
  Pump();
  // No button was clicked.
  EXPECT_EQ(port_->GetContent(kOutput), "");
}

TEST_F(MainWindowTest, F1IsSwallowedAndOtherKeysPass) {
  // F1 is consumed and nothing happens. Ordinary typing keys are left to the focused control.
  EXPECT_TRUE(PressKey(VK_F1));
  EXPECT_FALSE(PressKey('A'));
  EXPECT_FALSE(PressKey(VK_SPACE));
  // Keys meant for another window are not looked at.
  HWND other = CreateWindowExA(0, "EDIT", "", WS_OVERLAPPED, 0, 0, 50, 20, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
  MSG message{};
  message.hwnd = other;
  message.message = WM_KEYDOWN;
  message.wParam = VK_ESCAPE;
  // A key addressed to a window outside the main window is not handled, even Esc, which would
  // otherwise close it.
  EXPECT_FALSE(window_->HandleKey(message, false, false, false));
  DestroyWindow(other);
  // Alt+Esc and the like come as WM_SYSKEYDOWN and are the system's.
  message.hwnd = GetFocus();
  message.message = WM_SYSKEYDOWN;
  // WM_SYSKEYDOWN is left alone, and the window must still exist afterwards.
  EXPECT_FALSE(window_->HandleKey(message, false, false, /*alt=*/true));
  EXPECT_NE(window_->handle(), nullptr);
}

TEST_F(MainWindowTest, AltWithAPrintableKeyGoesNoFurther) {
  struct Case {
    WPARAM character;
    bool swallowed;
  };
  // Alt+Space opens the system menu; Alt+Enter and the like are no text.
  const Case cases[] = {{'g', true}, {'G', true},  {'1', true},  {',', true},
                        {'~', true}, {0xA1, true}, {' ', false}, {'\r', false}};
  // The same WM_SYSCHAR rules hold whichever control has the focus, edit box or button.
  for (std::string_view focus : {kTemplateBox, kStartBox, kOutputBox, kGenerateButton}) {
    SetFocus(Box(focus));
    for (const Case& c : cases) {
      MSG message{};
      message.hwnd = GetFocus();
      message.message = WM_SYSCHAR;
      message.wParam = c.character;
      EXPECT_EQ(window_->HandleKey(message, false, false, true), c.swallowed)
          << std::string(focus) << " " << c.character;
    }
  }
  // Typed without Alt, or with AltGr, a character comes as WM_CHAR and is
  // the box's.
  MSG message{};
  message.hwnd = Box(kTemplateBox);
  message.message = WM_CHAR;
  message.wParam = 'g';
  // WM_CHAR passes even with Ctrl and Alt both down, the combination AltGr produces.
  EXPECT_FALSE(window_->HandleKey(message, false, true, true));
  EXPECT_EQ(port_->GetContent(kTemplate), "vlan {1}\r\nport Ethernet0/0/{2}\r\nquit");
}

TEST_F(MainWindowTest, EscClosesTheWindowFromAnyBoxAndPostsQuit) {
  // Earlier messages are drained first, so that the only WM_QUIT in the queue afterwards is the
  // one the close posts.
  Pump();
  SetFocus(Box(kOutputBox));
  HWND hwnd = window_->handle();
  // Esc is consumed and destroys the window at once, without a pump. handle() must read null
  // afterwards, which is what makes the next SetUp build a new window.
  EXPECT_TRUE(PressKey(VK_ESCAPE));
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(window_->handle(), nullptr);
  MSG message{};
  // The quit message must carry exit code 0.
  ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(message.wParam, 0u);
}

TEST_F(MainWindowTest, ActivationRestoresTheFocusOfTheLastDeactivation) {
  HWND other = CreateWindowExA(0, "STATIC", "other", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 0, 0,
                               100, 60, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(other, nullptr);
  // The end box's focus is the one in force when another window becomes active. The Pumps let
  // activation messages run both ways before the focus is checked.
  SetFocus(Box(kEndBox));
  SetActiveWindow(other);
  Pump();
  EXPECT_EQ(GetActiveWindow(), other);
  SetActiveWindow(window_->handle());
  Pump();
  EXPECT_EQ(FocusedName(), kEndBox);
  DestroyWindow(other);
}

TEST_F(MainWindowTest, ContentRoundTripsInTheCodePage) {
  // The text includes the character whose second byte is "{" and a CRLF. Both must come back byte
  // for byte, and an empty text must too.
  const std::string text = A("接口 {1}\r\n亄1}\r\n");
  port_->SetContent(kTemplate, text);
  EXPECT_EQ(port_->GetContent(kTemplate), text);
  port_->SetContent(kTemplate, "");
  EXPECT_EQ(port_->GetContent(kTemplate), "");
}

TEST_F(MainWindowTest, AppendGoesToTheEndAndGivesUpTheSelection) {
  port_->SetContent(kOutput, "abc");
  SendMessageA(Box(kOutputBox), EM_SETSEL, 0, 2);
  port_->AppendText(kOutput, "x");
  port_->AppendText(kOutput, "\r\n");
  EXPECT_EQ(port_->GetContent(kOutput), "abcx\r\n");
  // The caret ends after the 6 bytes of "abcx\r\n", so the earlier selection of 0 to 2 is gone,
  // not extended.
  EXPECT_EQ(Selection(kOutputBox), std::make_pair(DWORD{6}, DWORD{6}));
  // The insertion is not recorded for undo.
  EXPECT_EQ(SendMessageA(Box(kOutputBox), EM_CANUNDO, 0, 0), FALSE);
}

TEST_F(MainWindowTest, BoxesHaveNoLengthLimit) {
  // Without EM_SETLIMITTEXT 0 an edit box stops at 30000 characters.
  const std::string line(98, 'x');
  std::string piece;
  // Each line is 98 bytes plus CRLF, 100 in all, so a piece is 20,000 bytes. Two appends make
  // 40,000, past the 30,000-character default, and the start list is filled to 40,000 as well.
  for (int i = 0; i < 200; ++i) piece += line + "\r\n";
  port_->AppendText(kOutput, piece);
  port_->AppendText(kOutput, piece);
  EXPECT_EQ(port_->GetContent(kOutput).size(), 2 * piece.size());
  port_->SetContent(kStartList, std::string(40000, '1'));
  EXPECT_EQ(port_->GetContent(kStartList).size(), 40000u);
}

TEST_F(MainWindowTest, AppendThatTheBoxCannotHoldFailsLoudly) {
  // A limit of 10 holds "12345". The second append would bring the box to 15 bytes, so it must
  // throw rather than be cut.
  SendMessageA(Box(kOutputBox), EM_SETLIMITTEXT, 10, 0);
  port_->AppendText(kOutput, "12345");
  try {
    port_->AppendText(kOutput, "6789abcdef");
    ADD_FAILURE() << "the box cut the text without a word";
  } catch (const AllocationFailure& failure) {
    // bytes() reports the 10 bytes of the refused append, not the limit or the total.
    EXPECT_EQ(failure.bytes(), 10u);
  }
  // The shared window outlives this test, so the limit is lifted again (0 means as much as the box
  // allows). Later tests rely on this.
  SendMessageA(Box(kOutputBox), EM_SETLIMITTEXT, 0, 0);
}

TEST_F(MainWindowTest, ClipboardGetsThePlainTextBlock) {
  const std::string text = A("vlan 1\r\n端口\r\n");
  ASSERT_TRUE(port_->SetClipboardText(text));
  // The clipboard block must be the text plus one NUL, and an empty text gives a block of just the
  // NUL.
  EXPECT_EQ(ClipboardBlock(), text + '\0');
  ASSERT_TRUE(port_->SetClipboardText(""));
  EXPECT_EQ(ClipboardBlock(), std::string(1, '\0'));
}

TEST_F(MainWindowTest, ClipboardHeldByAnotherThreadIsLeftAlone) {
  PutOnClipboard("before");
  std::mutex mutex;
  std::condition_variable changed;
  bool ready = false;
  bool opened = false;
  bool done = false;
  // The holder opens the clipboard for a window of its own, as another
  // program would.
  std::thread holder([&] {
    // A message-only window on the holder's own thread owns the clipboard. The same thread must
    // later close the clipboard and destroy the window, since both belong to it.
    HWND owner = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    // The result is published under the mutex together with ready. The main thread then waits on
    // the condition variable until the holder has tried.
    const bool got = OpenClipboard(owner) != FALSE;
    {
      std::lock_guard lock(mutex);
      ready = true;
      opened = got;
    }
    changed.notify_all();
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return done; });
    // The holder closes only a clipboard it actually opened, and only after the main thread sets
    // done. The port's attempt therefore always falls while the clipboard is held.
    if (got) CloseClipboard();
    DestroyWindow(owner);
  });
  bool holder_has_it = false;
  {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return ready; });
    holder_has_it = opened;
  }
  EXPECT_TRUE(holder_has_it);
  // While another thread holds the clipboard, SetClipboardText gives up and reports failure
  // instead of waiting.
  EXPECT_FALSE(port_->SetClipboardText("after"));
  {
    std::lock_guard lock(mutex);
    done = true;
  }
  changed.notify_all();
  holder.join();
  // The 7 bytes are "before" and its NUL: the failed attempt left the clipboard as PutOnClipboard
  // set it.
  EXPECT_EQ(ClipboardBlock(), std::string("before", 7));
}

TEST_F(MainWindowTest, ButtonsRunTheirCommands) {
  Click(kGenerateButton);
  // One Generate appends the 23 initial blocks, and the caret ends after the last byte appended.
  EXPECT_EQ(port_->GetContent(kOutput), InitialBlocks());
  const auto end = static_cast<DWORD>(InitialBlocks().size());
  EXPECT_EQ(Selection(kOutputBox), std::make_pair(end, end));
  Click(kGenerateButton);
  EXPECT_EQ(port_->GetContent(kOutput), InitialBlocks() + InitialBlocks());
  Click(kCopyButton);
  // Copy puts the whole output, both runs, on the clipboard with its NUL. After Clear, a Copy
  // gives a block of just the NUL.
  EXPECT_EQ(ClipboardBlock(), InitialBlocks() + InitialBlocks() + '\0');
  Click(kClearButton);
  EXPECT_EQ(port_->GetContent(kOutput), "");
  Click(kCopyButton);
  EXPECT_EQ(ClipboardBlock(), std::string(1, '\0'));
}

TEST_F(MainWindowTest, GenerateWalksTheCodePageByCharacters) {
  // "亄" is 0x81 0x7B: its second byte is a "{" that begins no placeholder.
  port_->SetContent(kTemplate, A("亄1} 亄{1}"));
  // The start list, led by a full-width space and written in full-width digits, must still read as
  // 1124, and the end as 1125. That gives the two blocks expected below.
  port_->SetContent(kStartList, A("　１１２４"));
  port_->SetContent(kEndNumber, A("１１２５"));
  Click(kGenerateButton);
  // Only the true "{1}" is replaced. The "{" inside the double-byte character stays as it was in
  // both blocks.
  EXPECT_EQ(port_->GetContent(kOutput), A("亄1} 亄1124\r\n亄1} 亄1125\r\n"));
}

// The child processes of the tests below, each with a main window bound as
// the program's entry binds it. This one shows the report (FatalReportTest).
int ReportFromChild() {
  // The child's presenter is the real message box, which the parent finds by its caption and then
  // closes.
  SetFatalReportPresenter(&ShowFatalReportBox);
  MainWindow window;
  Win32WindowPort port(window);
  window.SetClickHandler([&port](CommandId command) { RouteClick(command, port); });
  // Exit code 3 marks a window that could not be built. The parent expects 0xFFFFFFFF, so this
  // value shows up in its failure message.
  if (!window.Create(GetModuleHandleA(nullptr))) return 3;
  ReportFatalError(0, kWindowLoadFailed);
}

// Exit codes of the message loop's child other than the quit code.
constexpr int kLoopNotStopping = 100;
// Each check of RunLoopInChild has its own code. The parent only compares with the quit code 7, so
// the failing check's number appears as the actual value.
constexpr int kLoopKeyNotHandled = 101;
constexpr int kLoopClickNotRouted = 102;
constexpr int kLoopAltTyped = 103;

int RunLoopInChild() {
  MainWindow window;
  Win32WindowPort port(window);
  window.SetClickHandler([&port](CommandId command) { RouteClick(command, port); });
  if (!window.Create(GetModuleHandleA(nullptr))) return 3;
  const HWND template_box = window.Control(kTemplateBox);
  const HWND generate = window.Control(kGenerateButton);
  // Queued as the user's input would be: Alt+G typed in the template, a
  // click on Generate, which takes the focus, and Tab; then the quit
  // request, which comes last.
  PostMessageA(template_box, WM_SYSCHAR, 'g', 0);
  PostMessageA(generate, BM_CLICK, 0, 0);
  PostMessageA(generate, WM_KEYDOWN, VK_TAB, 0);
  // Three messages are posted first. The loop only receives WM_QUIT once the queue holds nothing
  // else, so the click and keys are processed before it.
  PostQuitMessage(7);
  // The loop's return value is the quit message's code, 7, when all went well.
  const int code = RunMessageLoop(window);
  if (!IsStopping()) return kLoopNotStopping;
  // Tab from Generate, the button the click focused, must land on the start box. The loop
  // therefore offered the key to the window rather than to the button.
  if (GetFocus() != window.Control(kStartBox)) return kLoopKeyNotHandled;
  // Exactly one Generate ran, so the click was routed once. The template still holding its initial
  // text shows that Alt+G typed nothing.
  if (port.GetContent(kOutput) != InitialBlocks()) return kLoopClickNotRouted;
  if (port.GetContent(kTemplate) !=
      A(FindControl(MainWindowLayout(), kTemplateBox)->initial_text)) {
    return kLoopAltTyped;
  }
  return code;
}

// Runs this test program again with the flag and returns the child process.
PROCESS_INFORMATION StartChild(const char* flag) {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  // The executable's path is quoted in the command line, as a path with spaces requires, followed
  // by the flag.
  std::string command_line = std::string("\"") + path + "\" " + flag;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child{};
  // CreateProcessA may write into the command line, which is why a mutable string buffer is
  // passed. On failure child stays zeroed, and its null hProcess is what the callers assert on.
  if (!CreateProcessA(path, command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &child)) {
    ADD_FAILURE() << "could not start " << path;
  }
  return child;
}

// Waits for the child to end and returns its exit code; ends it after 20 s.
DWORD ExitCodeOf(PROCESS_INFORMATION& child) {
  DWORD exit_code = STILL_ACTIVE;
  // The child gets 20 s. After that it is terminated, and the function returns STILL_ACTIVE, which
  // no test expects, so the timeout fails the comparison.
  if (WaitForSingleObject(child.hProcess, 20000) == WAIT_OBJECT_0) {
    GetExitCodeProcess(child.hProcess, &exit_code);
  } else {
    TerminateProcess(child.hProcess, 1);
  }
  CloseHandle(child.hThread);
  CloseHandle(child.hProcess);
  // Both handles are closed here, so the PROCESS_INFORMATION must not be used after this call.
  return exit_code;
}

TEST(MessageLoopTest, OffersKeysToTheWindowRoutesClicksAndEndsWithTheQuitCode) {
  PROCESS_INFORMATION child = StartChild(kLoopFlag);
  ASSERT_NE(child.hProcess, nullptr);
  // 7 is the code RunLoopInChild passes to PostQuitMessage. Any other value is one of its failure
  // codes, 3, or the timeout's STILL_ACTIVE.
  EXPECT_EQ(ExitCodeOf(child), 7u);
}

struct MessageBoxParts {
  std::string text;
  int buttons = 0;
  int ok_buttons = 0;
  bool icon = false;
};

// Called once for each child window of a message box, hidden ones skipped. It counts buttons and
// OK buttons, notes whether an icon static holds an icon, and keeps the last non-empty text static
// as the message. It returns TRUE so the enumeration always goes on.
BOOL CALLBACK CollectPart(HWND child, LPARAM parts_address) {
  auto& parts = *reinterpret_cast<MessageBoxParts*>(parts_address);
  if (!IsWindowVisible(child)) return TRUE;
  const std::string class_name = ClassOf(child);
  const auto style = static_cast<DWORD>(GetWindowLongPtrA(child, GWL_STYLE));
  if (lstrcmpiA(class_name.c_str(), "Button") == 0) {
    ++parts.buttons;
    if (GetDlgCtrlID(child) == IDOK) ++parts.ok_buttons;
  } else if (lstrcmpiA(class_name.c_str(), "Static") == 0) {
    if ((style & SS_TYPEMASK) == SS_ICON) {
      parts.icon = SendMessageA(child, STM_GETICON, 0, 0) != 0;
    } else if (GetWindowTextLengthA(child) > 0) {
      parts.text = WindowTextOf(child);
    }
  }
  return TRUE;
}

HWND FindOwnedWindow(DWORD process, const char* class_name, const char* caption) {
  // Polls the top-level windows of the class and caption up to 200 times, 50 ms apart, about 10 s.
  // It returns the first visible one whose process is the given one.
  for (int i = 0; i < 200; ++i) {
    for (HWND hwnd = FindWindowExA(nullptr, nullptr, class_name, caption); hwnd != nullptr;
         hwnd = FindWindowExA(nullptr, hwnd, class_name, caption)) {
      DWORD owner = 0;
      GetWindowThreadProcessId(hwnd, &owner);
      if (owner == process && IsWindowVisible(hwnd)) return hwnd;
    }
    Sleep(50);
  }
  return nullptr;
}

TEST(FatalReportTest, ShowsTheReportWithButtonsInertAndEndsWithMinusOne) {
  PROCESS_INFORMATION child = StartChild(kReportFlag);
  ASSERT_NE(child.hProcess, nullptr);
  // The caption is searched for in code page 936, the form the child's message box carries.
  // "#32770" is the dialog class message boxes use.
  const std::string caption = A("错误");
  HWND box = FindOwnedWindow(child.dwProcessId, "#32770", caption.c_str());
  HWND main_window = FindOwnedWindow(child.dwProcessId, kMainWindowClass, nullptr);
  // Both windows must have been found before they are inspected. The EXPECTs after the block
  // report whichever is missing, and the child is still waited for.
  if (box != nullptr && main_window != nullptr) {
    MessageBoxParts parts;
    EnumChildWindows(box, &CollectPart, reinterpret_cast<LPARAM>(&parts));
    EXPECT_EQ(parts.text, A("运行时出错!\r\n\r\n错误信息：载入启动窗口失败\r\n"));
    EXPECT_EQ(parts.buttons, 1);
    EXPECT_EQ(parts.ok_buttons, 1);
    EXPECT_TRUE(parts.icon);
    // The report box has no owner, so it is not tied to the main window.
    EXPECT_EQ(GetWindow(box, GW_OWNER), nullptr);

    // While the report is shown the main window's buttons run nothing.
    const auto& controls = MainWindowLayout().controls;
    for (std::size_t i = 0; i < controls.size(); ++i) {
      if (controls[i].name != kGenerateButton) continue;
      DWORD_PTR ignored = 0;
      // The click is sent to the child's Generate button through its control identifier. The 5 s
      // timeout keeps a busy child from blocking the test.
      SendMessageTimeoutA(GetDlgItem(main_window, ControlId(i)), BM_CLICK, 0, 0, SMTO_NORMAL, 5000,
                          &ignored);
    }
    for (std::size_t i = 0; i < controls.size(); ++i) {
      if (controls[i].name == kOutputBox) {
        // An output box still empty after the click shows that Generate did not run while the
        // report was up.
        EXPECT_EQ(GetWindowTextLengthA(GetDlgItem(main_window, ControlId(i))), 0);
      }
    }
    // Posting IDOK closes the report. The child must then end with -1, read as the unsigned
    // 0xFFFFFFFF.
    PostMessageA(box, WM_COMMAND, IDOK, 0);
  }
  EXPECT_NE(box, nullptr);
  EXPECT_NE(main_window, nullptr);
  EXPECT_EQ(ExitCodeOf(child), 0xFFFFFFFFu);
}

// Waits, in a thread of its own, for this process's message box of the
// caption, notes what it shows and then closes it with `close`.
class BoxWatch {
 public:
  // The watching thread starts in the constructor, because the message box is modal on the test's
  // own thread. It records owner, default button and parts, then calls close. If no box appears
  // within FindOwnedWindow's wait, it records nothing.
  BoxWatch(std::string_view caption, std::function<void(HWND)> close)
      : thread_([this, caption = A(caption), close = std::move(close)] {
          HWND box = FindOwnedWindow(GetCurrentProcessId(), "#32770", caption.c_str());
          if (box == nullptr) return;
          found_ = true;
          owner_ = GetWindow(box, GW_OWNER);
          // The default button is drawn as such, and Enter chooses it.
          for (int id : {IDOK, IDCANCEL, IDYES, IDNO}) {
            HWND button = GetDlgItem(box, id);
            const auto style = static_cast<DWORD>(GetWindowLongPtrA(button, GWL_STYLE));
            // The default button is taken to be the one among OK, Cancel, Yes and No whose button
            // type is BS_DEFPUSHBUTTON.
            if (button != nullptr && (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) default_id_ = id;
          }
          EnumChildWindows(box, &CollectPart, reinterpret_cast<LPARAM>(&parts_));
          close(box);
        }) {}
  // A watch not joined by the test is still joined here, so the thread never outlives the fields
  // it writes.
  ~BoxWatch() {
    if (thread_.joinable()) thread_.join();
  }

  // Joins the watch; what it saw may be read after this.
  void Join() { thread_.join(); }
  bool found() const { return found_; }
  HWND owner() const { return owner_; }
  int default_id() const { return default_id_; }
  const MessageBoxParts& parts() const { return parts_; }

 private:
  // These fields are written by the watch thread and read only after Join, which orders the writes
  // before the reads.
  bool found_ = false;
  HWND owner_ = nullptr;
  int default_id_ = 0;
  MessageBoxParts parts_;
  // thread_ is declared last, so every field above is initialized before the thread starts and
  // writes to them.
  std::thread thread_;
};

// Enter, as a user would press it in the box: the dialog's default button.
void PressEnter(HWND box) {
  // Key down and up are posted to the dialog itself, so Enter picks the dialog's default button
  // just as typing it would.
  PostMessageA(box, WM_KEYDOWN, VK_RETURN, 0);
  PostMessageA(box, WM_KEYUP, VK_RETURN, 0);
}

TEST_F(MainWindowTest, QuestionHasNoAsItsDefaultAndYesAnswersYes) {
  const std::string question = "本次将生成 1,000,001 个块。\r\n\r\n是否继续？";
  {
    // Enter picks the default, No, so AskToContinue must answer false. The box must have the main
    // window as its owner, two buttons, and the question in code page 936.
    BoxWatch watch("确认", &PressEnter);
    EXPECT_FALSE(port_->AskToContinue(question));
    watch.Join();
    ASSERT_TRUE(watch.found());
    EXPECT_EQ(watch.default_id(), IDNO);
    EXPECT_EQ(watch.owner(), window_->handle());
    EXPECT_EQ(watch.parts().text, A(question));
    EXPECT_EQ(watch.parts().buttons, 2);
    EXPECT_TRUE(watch.parts().icon);
  }
  // The second watch answers Yes by posting the command directly, and AskToContinue must then
  // return true.
  BoxWatch watch("确认", [](HWND box) { PostMessageA(box, WM_COMMAND, IDYES, 0); });
  EXPECT_TRUE(port_->AskToContinue(question));
  watch.Join();
  EXPECT_TRUE(watch.found());
}

TEST_F(MainWindowTest, RefusalShowsItsTextWithOneOkButton) {
  const std::string message = "已取消，输出框未作改动。";
  // OK is posted to close the box. The refusal must show its text in code page 936 with a single
  // OK button and an icon.
  BoxWatch watch("提示", [](HWND box) { PostMessageA(box, WM_COMMAND, IDOK, 0); });
  port_->ShowRefusal(message);
  watch.Join();
  ASSERT_TRUE(watch.found());
  EXPECT_EQ(watch.owner(), window_->handle());
  EXPECT_EQ(watch.parts().text, A(message));
  EXPECT_EQ(watch.parts().buttons, 1);
  EXPECT_EQ(watch.parts().ok_buttons, 1);
  EXPECT_TRUE(watch.parts().icon);
}

TEST_F(MainWindowTest, RunawayGenerateAsksAndEnterLeavesTheBox) {
  port_->SetContent(kOutput, "kept");
  // One block more than a million.
  port_->SetContent(kEndNumber, "1001124");
  // The end number 1001124 with start 1124 gives 1001124 - 1124 + 1 = 1,000,001 blocks. That is
  // one block too many, so the run guard asks first, and Enter picks its default, No.
  BoxWatch watch("确认", &PressEnter);
  Click(kGenerateButton);
  watch.Join();
  ASSERT_TRUE(watch.found());
  // The run guard's question of the run's own size.
  const RunMeasure size = RunPlan(port_->GetContent(kTemplate), port_->GetContent(kStartList),
                                  "1001124", port_->TextEncoding())
                              .Measure(kOutputLineEnd);
  // The expected question is rebuilt from the same plan and measure the run guard uses, so the
  // text must match it exactly.
  EXPECT_EQ(watch.parts().text, A(RunQuestion(size)));
  // Answering No leaves the output box exactly as it was before the run.
  EXPECT_EQ(port_->GetContent(kOutput), "kept");
}

TEST_F(MainWindowTest, OutputMemoryCountsWhatTheBoxHoldsUpToItsLimit) {
  // The reckoning is the window core's; the port adds what the box holds.
  EXPECT_EQ(port_->OutputMemoryFor(1000, 10), Win32EditMemory(0, 1000, 10));
  // An empty box accepts up to kWin32EditMostCharacters one-byte characters more, and one more
  // than that gets no figure.
  EXPECT_TRUE(port_->OutputMemoryFor(kWin32EditMostCharacters, 1).has_value());
  EXPECT_FALSE(port_->OutputMemoryFor(kWin32EditMostCharacters + 1, 1).has_value());
  // These bytes take 6 bytes in code page 936: two double-byte characters plus CRLF. The
  // characters the box already holds count against its limit, so the bound drops by exactly 6.
  port_->SetContent(kOutput, A("端口\r\n"));
  EXPECT_EQ(port_->OutputMemoryFor(1000, 10), Win32EditMemory(6, 1000, 10));
  EXPECT_TRUE(port_->OutputMemoryFor(kWin32EditMostCharacters - 6, 1).has_value());
  EXPECT_FALSE(port_->OutputMemoryFor(kWin32EditMostCharacters - 5, 1).has_value());

  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  ASSERT_TRUE(GlobalMemoryStatusEx(&status));
  // The available figure must be positive and no larger than the machine's total physical memory.
  const std::optional<std::uint64_t> available = port_->AvailableMemoryBytes();
  ASSERT_TRUE(available.has_value());
  EXPECT_GT(*available, 0u);
  EXPECT_LE(*available, status.ullTotalPhys);
}

TEST_F(MainWindowTest, BusyPointerIsTheWaitCursorUntilTakenBack) {
  HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
  SetCursor(arrow);
  // ShowBusy(true) sets the wait cursor, and ShowBusy(false) restores the cursor that was in place
  // before, here the arrow.
  port_->ShowBusy(true);
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_WAIT));
  port_->ShowBusy(false);
  EXPECT_EQ(GetCursor(), arrow);
}

}  // namespace
}  // namespace cmdgen::win32

int main(int argc, char** argv) {
  // The child flags are checked before InitGoogleTest, so a child process runs only its own body
  // and never the tests.
  if (argc == 2 && std::string_view(argv[1]) == cmdgen::win32::kReportFlag) {
    return cmdgen::win32::ReportFromChild();
  }
  if (argc == 2 && std::string_view(argv[1]) == cmdgen::win32::kLoopFlag) {
    return cmdgen::win32::RunLoopInChild();
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
