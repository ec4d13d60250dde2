// The main window built with the Win32 API from the shared layout table.
#ifndef CMDGEN_WINDOW_WIN32_MAIN_WINDOW_H_
#define CMDGEN_WINDOW_WIN32_MAIN_WINDOW_H_

// The HWND, MSG and HINSTANCE types of the interface.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "window/layout.h"
#include "window/options_panel.h"

namespace cmdgen::win32 {

/// The identifier of the child control at `index` of the layout's list, so
/// that GetDlgItem finds it.
/// ControlId(0) -> 1000
constexpr int ControlId(std::size_t index) { return 1000 + static_cast<int>(index); }

/// The window class of the main window.
inline constexpr char kMainWindowClass[] = "CmdgenMainWindow";

/// The layout's pixel values are given for 96 dots per inch. Every one of
/// them reaches the window system through a PixelScale, which turns it into
/// pixels of the display's resolution, rounding halves away from zero.
/// PixelScale{144}(566) -> 849
struct PixelScale {
  std::int32_t dpi = 96;

  constexpr std::int32_t operator()(std::int32_t pixels) const {
    const std::int64_t scaled = std::int64_t{pixels} * dpi;
    const std::int64_t half = scaled < 0 ? -48 : 48;
    return static_cast<std::int32_t>((scaled + half) / 96);
  }
};

/// The least height of a one-line edit box: the font's height, taken as the
/// height of "吴", plus the three-dimensional edge above and below. A lower
/// box is made that high.
/// OneLineBoxHeight(20, 17, 2) -> 21
constexpr std::int32_t OneLineBoxHeight(std::int32_t height, std::int32_t font_height,
                                        std::int32_t edge) {
  const std::int32_t least = font_height + 2 * edge;
  return height < least ? least : height;
}

/// Makes the one-line or multi-line edit box take a paste by the paste rule
/// of every window (PastedText), replacing the selection as the control's
/// own paste does, undo included.
/// ApplyPasteRule(start_box); pasting "4\r\n5" -> the box takes "4"
void ApplyPasteRule(HWND box);

/// The command of the system menu's item kOpenPanelMenuItem, above "关闭";
/// the system keeps the low four bits of a command for itself.
inline constexpr UINT kOpenPanelCommand = 0x0100;

class OptionsPanelWindow;

/// The window's outer rectangle on a display of that size: the layout's
/// outer size through the scale, centred with CentredPosition, so negative
/// on a display smaller than the window.
/// FrameRectangle(MainWindowLayout(), PixelScale{}, 500, 400) -> {-33, -29, 566, 459}
struct FrameRect {
  std::int32_t left, top, width, height;
  friend bool operator==(const FrameRect&, const FrameRect&) = default;
};
FrameRect FrameRectangle(const WindowLayout& layout, PixelScale scale, std::int32_t screen_width,
                         std::int32_t screen_height);

/// The one main window: a fixed-size frame holding one child window per
/// control of the layout. Texts of its controls are in the ANSI code page;
/// the layout's UTF-8 texts are converted on the way in. It reports button
/// clicks to its click handler and looks at the keys of the message loop
/// before the focused control gets them.
class MainWindow final {
 public:
  /// Told the click command of a button when it is clicked.
  using ClickHandler = std::function<void(CommandId)>;

  explicit MainWindow(const WindowLayout& layout = MainWindowLayout());
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  /// The layout the window was built from.
  const WindowLayout& window_layout() const { return layout_; }

  /// Replaces the function told of button clicks.
  void SetClickHandler(ClickHandler handler) { click_handler_ = std::move(handler); }

  /// Builds the window and its controls hidden, arranges them and shows the
  /// window active with the focus in the first control of the tab order.
  /// False when the window or a control could not be created.
  bool Create(HINSTANCE instance);

  /// The top-level window, or nullptr before Create and after it is gone.
  HWND handle() const { return window_; }

  /// The child control of that name, or nullptr.
  HWND Control(std::string_view name) const;

  /// The edit box, or nullptr when the layout has no such box or the window
  /// is not built.
  HWND Box(EditBoxId box) const;

  /// The index into the layout's list of the control `hwnd` is or lies in;
  /// the list's size when it is none of them.
  std::size_t IndexOf(HWND hwnd) const;

  /// The message loop's look at a key message before the focused control
  /// gets it, with the modifier keys as held. True when the window handled
  /// the key and the message must go no further.
  bool HandleKey(const MSG& message, bool shift, bool ctrl, bool alt);

  /// HandleKey with the modifier keys read from the keyboard state.
  bool PreTranslateMessage(const MSG& message);

  /// The scale of the layout's pixels to the display's.
  PixelScale scale() const { return scale_; }

  /// What the run-options panel holds; Generate follows it while it is shown.
  const OptionsPanelState& options_panel_state() const { return panel_state_; }

  /// Opens the run-options panel beside the window, building it the first
  /// time, or activates it when it is shown: what F2, the background's menu
  /// item and the system menu's item do. False when it could not be built.
  bool OpenOptionsPanel();

  /// The run-options panel, or nullptr before it was first opened.
  OptionsPanelWindow* options_panel() const { return panel_.get(); }

  /// Whether an edit box has reported, since the last call, that it could
  /// not take a whole insertion (it was full, or out of memory); clears it.
  bool TakeInsertionRefused();

 private:
  static LRESULT CALLBACK WindowProcedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);
  bool CreateControls(HINSTANCE instance);
  void FocusFirstControl() const;
  void RestoreFocus() const;
  void OnClicked(HWND button);
  // False when the point is outside the client area, whose menu is not the
  // window's to show.
  bool ShowBackgroundMenu(LPARAM where);

  const WindowLayout& layout_;
  PixelScale scale_;
  ClickHandler click_handler_;
  HWND window_ = nullptr;
  HFONT font_ = nullptr;
  HICON large_icon_ = nullptr;
  HICON small_icon_ = nullptr;
  std::vector<HWND> controls_;
  // Index of the control that takes the focus when no other one is due.
  std::size_t first_control_ = 0;
  HWND focus_when_deactivated_ = nullptr;
  bool insertion_refused_ = false;
  HINSTANCE instance_ = nullptr;
  OptionsPanelState panel_state_;
  // Made on first opening; destroyed before the state it writes to.
  std::unique_ptr<OptionsPanelWindow> panel_;
};

}  // namespace cmdgen::win32

#endif  // CMDGEN_WINDOW_WIN32_MAIN_WINDOW_H_
