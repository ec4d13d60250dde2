// The main window, built with Qt Widgets from the layout table.
#ifndef CMDGEN_WINDOW_QT_MAIN_WINDOW_H_
#define CMDGEN_WINDOW_QT_MAIN_WINDOW_H_

#include <QIcon>
#include <QWidget>
#include <functional>
#include <string_view>
#include <vector>

#include "window/keys.h"
#include "window/layout.h"
#include "window/options_panel.h"

class QKeyEvent;
class QLineEdit;

namespace cmdgen {

class QtOptionsPanel;

/// The window core's key for a Qt key press: Tab and Backtab, Return and
/// Enter, Esc, F1, F2, a key that types a visible character, or another.
/// KeyOf(QKeyEvent(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier)) -> Key::kF2
Key KeyOf(const QKeyEvent& event);

/// Black on white in every state, and a selection that disappears while the
/// box does not have the focus (the inactive colour group).
/// PaintAsEditBox(box); box.palette().color(QPalette::Base) -> Qt::white
void PaintAsEditBox(QWidget& box);

/// Makes a one-line box take a pasted or dropped text by the paste rule of
/// every window (PastedText): up to its first line break.
/// KeepPastesOnOneLine(box); pasting "4\r\n5" into the empty box -> "4"
void KeepPastesOnOneLine(QLineEdit& box);

/// The program icon, from its 16 and 32 pixel images among the resources
/// (":/icons/cmdgen-16.png", ":/icons/cmdgen-32.png"); a null icon where the
/// program was built without them.
QIcon ProgramIcon();

/// The one top-level window: a fixed-size frame holding one widget per
/// control of the layout, each named (objectName) after its control. While it
/// exists it looks at every key-down meant for it before the focused control
/// does, and decides with DecideKey what becomes of it.
class QtMainWindow final : public QWidget {
 public:
  /// Told the click command of a button when it is clicked.
  using ClickHandler = std::function<void(CommandId)>;

  /// Builds the window hidden, with every control in place and the focus
  /// waiting in the first control of the tab order.
  explicit QtMainWindow(const WindowLayout& layout = MainWindowLayout());
  ~QtMainWindow() override;

  QtMainWindow(const QtMainWindow&) = delete;
  QtMainWindow& operator=(const QtMainWindow&) = delete;

  /// The layout the window was built from.
  const WindowLayout& window_layout() const { return layout_; }

  /// The widget of the control of that name, or nullptr.
  QWidget* Control(std::string_view name) const;

  /// The widget of the edit box, or nullptr when the layout has no such box.
  QWidget* Box(EditBoxId box) const;

  /// Replaces the function told of button clicks.
  void SetClickHandler(ClickHandler handler);

  /// What the run-options panel holds; Generate follows it while it is shown.
  const OptionsPanelState& options_panel_state() const { return panel_state_; }

  /// Opens the run-options panel beside the window (building it the first
  /// time), as F2 and the background's menu item do.
  void OpenOptionsPanel();

  /// The run-options panel, or nullptr before it was first opened.
  QtOptionsPanel* options_panel() const { return panel_; }

  /// Places the window's frame at the centre of the primary screen, shows it
  /// and activates it.
  void ShowCentred();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;
  /// A right-click on the background (a label or no control, not a box or a
  /// button) shows the one-item menu kOpenPanelMenuItem.
  void contextMenuEvent(class QContextMenuEvent* event) override;

 private:
  void BuildControl(const ControlLayout& control);
  bool HandleKey(QWidget* receiver, const class QKeyEvent& key);
  void FitOuterSize();
  QPoint CentredFramePosition() const;

  const WindowLayout& layout_;
  std::vector<QWidget*> controls_;  // by index into layout_.controls
  ClickHandler click_handler_;
  OptionsPanelState panel_state_;
  QtOptionsPanel* panel_ = nullptr;  // a child window, made on first opening
};

}  // namespace cmdgen

#endif  // CMDGEN_WINDOW_QT_MAIN_WINDOW_H_
