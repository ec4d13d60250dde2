// The run-options panel built with Qt Widgets: a tool window owned by the
// main window, its controls from the panel's layout, its fields kept in the
// panel's state.
#ifndef CMDGEN_WINDOW_QT_OPTIONS_PANEL_WINDOW_H_
#define CMDGEN_WINDOW_QT_OPTIONS_PANEL_WINDOW_H_

#include <QWidget>
#include <vector>

#include "window/options_panel.h"

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QScrollArea;

namespace cmdgen {

class QtMainWindow;

/// A modeless tool window beside the main window: it has no taskbar entry,
/// stays above its owner and closes with it. One row per member of the main
/// window's start list, rebuilt as the start box changes; each field named
/// (objectName and accessible name) "{k} 步长" and so on. While it is shown
/// `state` says so, and Generate follows its fields. A field that the panel
/// refuses is marked (its "refused" property is true) when the user leaves
/// it, and the problem shows in the status line.
class QtOptionsPanel final : public QWidget {
 public:
  /// Builds the panel hidden, with the rows of the main window's start box.
  QtOptionsPanel(QtMainWindow& owner, OptionsPanelState& state);
  ~QtOptionsPanel() override;

  QtOptionsPanel(const QtOptionsPanel&) = delete;
  QtOptionsPanel& operator=(const QtOptionsPanel&) = delete;

  /// Shows the panel beside the main window and activates it; when it is
  /// already shown, activates it where it stands.
  void Open();

  /// The widget of the field, or nullptr when its row is not shown.
  QWidget* Field(PanelField field) const;

  /// The line that shows the panel's problem.
  QLabel* StatusLine() const { return status_; }

  /// The number of placeholder rows shown.
  std::size_t rows() const { return rows_.size(); }

  /// Judges the fields with the main window's boxes, marks the field that
  /// is refused and shows why, or clears both.
  void ShowProblem();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(class QCloseEvent* event) override;

 private:
  struct Row {
    QLabel* caption;
    QLineEdit* step;
    QComboBox* format;
    QLineEdit* every;
    QLineEdit* cycle;
  };

  void SyncRows();
  void AddRow(std::size_t placeholder, const std::vector<PanelControl>& controls);
  QLineEdit* MakeEdit(QWidget* parent, const PanelControl& control);
  void Watch(QWidget* field, PanelField which);
  std::optional<PanelField> FieldOf(const QWidget* widget) const;
  bool HandleKey(QWidget* receiver, const QKeyEvent& key);
  void Mark(QWidget* field, bool refused);

  QtMainWindow& owner_;
  OptionsPanelState& state_;
  QScrollArea* scroll_ = nullptr;
  QWidget* rows_area_ = nullptr;
  QLineEdit* blocks_ = nullptr;
  QLabel* status_ = nullptr;
  std::vector<Row> rows_;
};

}  // namespace cmdgen

#endif  // CMDGEN_WINDOW_QT_OPTIONS_PANEL_WINDOW_H_
