// The run-options panel built with the Win32 API from the panel's layout: a
// second top-level window owned by the main window, its fields kept in the
// panel's state.
#ifndef CMDGEN_WINDOW_WIN32_OPTIONS_PANEL_WINDOW_H_
#define CMDGEN_WINDOW_WIN32_OPTIONS_PANEL_WINDOW_H_

// The HWND, MSG and HINSTANCE types of the interface.
#include <windows.h>

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "window/options_panel.h"

namespace cmdgen::win32 {

class MainWindow;

/// The window class of the panel.
inline constexpr char kOptionsPanelClass[] = "CmdgenOptionsPanel";

/// The window class of the row area and of the rows that move in it.
inline constexpr char kPanelRowsClass[] = "CmdgenPanelRows";

/// The identifier of a field's control, so that GetDlgItem on its parent
/// finds it: eight numbers per placeholder, one per kind.
/// PanelFieldId({PanelFieldKind::kStep, 1}) -> 2008
constexpr int PanelFieldId(PanelField field) {
  return 2000 + static_cast<int>(field.placeholder) * 8 + static_cast<int>(field.kind);
}

/// The field whose control has that identifier, or nothing.
/// FieldOfId(2009) -> PanelField{PanelFieldKind::kFormat, 1}
std::optional<PanelField> FieldOfId(int id);

/// The identifier of the panel's status line.
inline constexpr int kPanelStatusId = 1999;

/// The window property that marks a refused field: set, the panel paints the
/// field in the refusal's colours.
inline constexpr char kRefusedProperty[] = "cmdgen.refused";

/// The panel: a modeless window beside its main window, owned by it (it has
/// no taskbar button and goes when the main window goes). One row of fields
/// per member of the main window's start list, in a row area that scrolls
/// when the rows are higher than it; the rows follow the start box while the
/// panel is shown. Texts of its controls are in the ANSI code page; the
/// state keeps the fields in UTF-8, so that the problems, which quote them,
/// are UTF-8 throughout like the port's other notices (a field reads as a
/// number only where all of it is ASCII, alike in every code page).
/// window.OpenOptionsPanel(); window.options_panel()->Field({PanelFieldKind::kStep, 1})
///   -> the edit box a screen reader calls "{1} 步长"
class OptionsPanelWindow final {
 public:
  /// A panel for `owner`, whose fields go to `state`; built on first Open.
  OptionsPanelWindow(MainWindow& owner, OptionsPanelState& state);
  ~OptionsPanelWindow();
  OptionsPanelWindow(const OptionsPanelWindow&) = delete;
  OptionsPanelWindow& operator=(const OptionsPanelWindow&) = delete;

  /// Shows the panel beside the main window (PanelPosition) with the rows of
  /// the start box, activates it and marks the state shown; when it is shown
  /// already, activates it where it stands. False when the window could not
  /// be built.
  bool Open(HINSTANCE instance);

  /// Hides the panel, marks the state closed and gives the main window the
  /// activation back; the fields keep their texts.
  void Close();

  /// Whether the panel is shown.
  bool shown() const;

  /// Brings the rows in line with the start box, when the panel is shown.
  void StartListChanged();

  /// The message loop's look at a key message for the panel before the
  /// focused control gets it (DecidePanelKey). True when the panel handled
  /// the key and the message must go no further.
  bool HandleKey(const MSG& message, bool shift, bool ctrl, bool alt);

  /// The panel's window, or nullptr before the first Open and after it is gone.
  HWND handle() const { return window_; }

  /// The control of the field, or nullptr when its row is not shown.
  HWND Field(PanelField field) const;

  /// The row area, which scrolls.
  HWND RowArea() const { return viewport_; }

  /// The status line.
  HWND StatusLine() const { return status_; }

  /// The number of placeholder rows shown.
  std::size_t rows() const { return rows_.size(); }

 private:
  // One placeholder's row: "{k}", then step, format, repeat and cycle.
  using Row = std::array<HWND, 5>;

  static LRESULT CALLBACK WindowProcedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT CALLBACK RowsProcedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT HandleRowsMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  bool Create(HINSTANCE instance);
  HWND MakeControl(const PanelControl& control, HWND parent);
  void SyncRows();
  void OnCommand(HWND control, int id, int code);
  void Judge();
  void JudgeAgainIfShowing();
  void Mark(HWND field, bool refused);
  void ScrollTo(int position);
  void ScrollIntoView(HWND field);
  void UpdateScrollBar();
  std::optional<PanelField> FocusedField() const;
  void FocusField(PanelField field);
  void RestoreFocus();

  MainWindow& owner_;
  OptionsPanelState& state_;
  HINSTANCE instance_ = nullptr;
  HWND window_ = nullptr;
  HWND viewport_ = nullptr;  // the row area, with the scroll bar
  HWND content_ = nullptr;   // the rows, moved up and down in the row area
  HWND blocks_ = nullptr;
  HWND status_ = nullptr;
  std::vector<Row> rows_;
  HWND marked_ = nullptr;
  HBRUSH refused_brush_ = nullptr;
  int scroll_ = 0;
  // Set while the panel writes its own fields, whose changes are not typing.
  bool syncing_ = false;
  std::optional<PanelField> focus_when_deactivated_;
};

}  // namespace cmdgen::win32

#endif  // CMDGEN_WINDOW_WIN32_OPTIONS_PANEL_WINDOW_H_
