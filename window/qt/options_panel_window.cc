/*
 * Runs the run-options panel's widgets: the constructor lays out the fixed controls (labels, the
 * blocks box, the status line) and a scroll area whose inner widget holds one band per placeholder
 * row, which SyncRows adds or deletes to match the count PanelRowCount gives for the main window's
 * start list. Each box writes its whole text into the shared OptionsPanelState on every change,
 * and each drop-down its index, so texts outlive deleted rows. An application-wide event filter
 * re-judges all fields when one loses the focus and routes the panel's key presses through
 * DecidePanelKey. Open syncs the rows, places the panel and sets the state shown; closeEvent
 * clears it.
 */
#include "window/qt/options_panel_window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <limits>

#include "window/qt/box_text.h"
#include "window/qt/main_window.h"

namespace cmdgen {
namespace {

// A refused field is tinted so that it stands out from the others.
const QColor kRefusedBase(255, 220, 220);

// The text of one of the main window's boxes, lines separated by "\r\n".
Text BoxContent(const QWidget* box) {
  if (const auto* multi = qobject_cast<const QPlainTextEdit*>(box)) {
    return MultiLineContent(*multi->document());
  }
  if (const auto* one = qobject_cast<const QLineEdit*>(box)) return ToText(one->text());
  // A box of neither kind, or nullptr when the layout lacks that box, gives empty Text.
  return {};
}

}  // namespace

QtOptionsPanel::QtOptionsPanel(QtMainWindow& owner, OptionsPanelState& state)
    // A tool window of its owner: no taskbar entry, above the owner, hidden
    // and destroyed with it; no minimize or maximize button.
    : QWidget(&owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      owner_(owner),
      state_(state) {
  const PanelLayout& layout = OptionsPanelLayout();
  setObjectName(QStringLiteral("OptionsPanel"));
  setWindowTitle(FromText(layout.caption));
  setFixedSize(layout.client_width, layout.client_height);

  // The scroll area holds only the placeholder rows; the fixed controls are placed directly on the
  // panel.
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("OptionsPanelRows"));
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  scroll_->setFocusPolicy(Qt::NoFocus);
  scroll_->setGeometry(layout.rows_left, layout.rows_top, layout.rows_width, layout.rows_height);
  rows_area_ = new QWidget;
  // Zero high until SyncRows sets the height to rows times row_height.
  rows_area_->setFixedSize(layout.rows_width, 0);
  scroll_->setWidget(rows_area_);

  // With zero rows only the fixed controls come back; drop-downs stand only in rows and are
  // skipped.
  for (const PanelControl& control : PanelControls(0)) {
    QWidget* widget = nullptr;
    switch (control.kind) {
      case PanelControlKind::kLabel: {
        auto* label = new QLabel(FromText(control.text), this);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        widget = label;
        break;
      }
      case PanelControlKind::kEditBox:
        // The one edit box among the fixed controls becomes blocks_, which Field returns for
        // kBlocks.
        blocks_ = MakeEdit(this, control);
        widget = blocks_;
        break;
      case PanelControlKind::kStatusLine:
        status_ = new QLabel(this);
        status_->setObjectName(QStringLiteral("OptionsPanelStatus"));
        status_->setTextFormat(Qt::PlainText);
        status_->setWordWrap(true);
        status_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        widget = status_;
        break;
      case PanelControlKind::kDropDown:
        break;  // only in the rows
    }
    if (widget != nullptr) {
      widget->setGeometry(control.left, control.top, control.width, control.height);
    }
  }

  // The rows follow the start list as it is typed; a hidden panel catches up
  // when it opens.
  if (auto* start = qobject_cast<QLineEdit*>(owner_.Box(EditBoxId::kStartList))) {
    connect(start, &QLineEdit::textChanged, this, [this] {
      if (isVisible()) SyncRows();
    });
  }
  // Builds the rows once while hidden; later changes wait for Open when the panel is hidden.
  SyncRows();
  // On the whole application, so focus-outs and key presses of every widget reach eventFilter
  // before the widget itself.
  qApp->installEventFilter(this);
}

QtOptionsPanel::~QtOptionsPanel() {
  // The filter is removed only while the application object still exists.
  if (qApp != nullptr) qApp->removeEventFilter(this);
}

QLineEdit* QtOptionsPanel::MakeEdit(QWidget* parent, const PanelControl& control) {
  auto* box = new QLineEdit(parent);
  // Lifts QLineEdit's default limit of 32767 characters, so a long field text is not cut.
  box->setMaxLength(std::numeric_limits<int>::max());
  box->setText(FromText(state_.FieldText(*control.field)));
  // The start of a long text stays in view rather than its end.
  box->setCursorPosition(0);
  KeepPastesOnOneLine(*box);
  PaintAsEditBox(*box);
  // The field is captured by value; setText in the line above fires before this connection exists,
  // so building a box does not write back into the state.
  connect(box, &QLineEdit::textChanged, this, [this, field = *control.field](const QString& text) {
    state_.SetFieldText(field, ToText(text));
  });
  Watch(box, *control.field);
  return box;
}

void QtOptionsPanel::Watch(QWidget* field, PanelField which) {
  const QString name = FromText(PanelAccessibleName(which));
  field->setObjectName(name);
  field->setAccessibleName(name);
  field->setFocusPolicy(Qt::StrongFocus);
  // Mark compares against this property to skip repainting when nothing changed.
  field->setProperty("refused", false);
}

void QtOptionsPanel::AddRow(std::size_t placeholder, const std::vector<PanelControl>& controls) {
  Row row{};
  for (const PanelControl& control : controls) {
    if (!control.in_rows) continue;
    // Row k's controls are those that stand in its band.
    const std::int32_t band = OptionsPanelLayout().row_height;
    // Worked example: with a row_height of 30, a control whose top is 65 gives 65 / 30 + 1 = 3, so
    // it belongs to placeholder 3.
    if (control.top / band + 1 != static_cast<std::int32_t>(placeholder)) continue;
    QWidget* widget = nullptr;
    if (!control.field) {
      row.caption = new QLabel(FromText(control.text), rows_area_);
      row.caption->setTextFormat(Qt::PlainText);
      row.caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      widget = row.caption;
    } else if (control.kind == PanelControlKind::kDropDown) {
      auto* format = new QComboBox(rows_area_);
      for (const FormatItem& item : FormatItems()) format->addItem(FromText(item.label));
      // The list is as wide as its longest item, wider than the closed box.
      format->view()->setMinimumWidth(format->view()->sizeHintForColumn(0) + 24);
      // The choice kept in the state comes back, so a row deleted and re-added shows its earlier
      // format.
      format->setCurrentIndex(static_cast<int>(state_.Format(placeholder)));
      connect(format, &QComboBox::currentIndexChanged, this, [this, placeholder](int index) {
        // An index of -1, which the box reports when it has no current item, is stored as 0.
        state_.SetFormat(placeholder, static_cast<std::size_t>(std::max(index, 0)));
      });
      Watch(format, *control.field);
      row.format = format;
      widget = format;
    } else {
      QLineEdit* box = MakeEdit(rows_area_, control);
      switch (control.field->kind) {
        case PanelFieldKind::kStep:
          row.step = box;
          break;
        case PanelFieldKind::kEvery:
          row.every = box;
          break;
        default:
          // Any edit-box kind other than step and every fills the cycle slot.
          row.cycle = box;
          break;
      }
      widget = box;
    }
    widget->setGeometry(control.left, control.top, control.width, control.height);
    // Children added to an already visible parent stay hidden until shown.
    widget->show();
  }
  rows_.push_back(row);
}

void QtOptionsPanel::SyncRows() {
  const std::size_t wanted = PanelRowCount(BoxContent(owner_.Box(EditBoxId::kStartList)));
  // An unchanged count keeps the existing widgets, and with them focus and scroll position.
  if (wanted == rows_.size()) return;
  // Rows beyond the list go; their texts stay in the state, so a row that
  // comes back shows them again.
  while (rows_.size() > wanted) {
    const Row& row = rows_.back();
    for (QWidget* widget :
         std::initializer_list<QWidget*>{row.caption, row.step, row.format, row.every, row.cycle}) {
      // Row starts value-initialized, so a member its band lacked is nullptr, which delete
      // ignores; Qt removes a deleted child from its parent.
      delete widget;
    }
    rows_.pop_back();
  }
  if (rows_.size() < wanted) {
    const std::vector<PanelControl> controls = PanelControls(wanted);
    // From 2 rows to 5: AddRow(3), AddRow(4), AddRow(5), all from one PanelControls(5) list.
    for (std::size_t k = rows_.size() + 1; k <= wanted; ++k) AddRow(k, controls);
  }
  const PanelLayout& layout = OptionsPanelLayout();
  // The width leaves room for the vertical scroll bar, so it never needs a horizontal one.
  rows_area_->setFixedSize(layout.rows_width - scroll_->verticalScrollBar()->sizeHint().width(),
                           static_cast<int>(wanted) * layout.row_height);
}

QWidget* QtOptionsPanel::Field(PanelField field) const {
  if (field.kind == PanelFieldKind::kBlocks) return blocks_;
  // Placeholders count from 1; 0 or one beyond the shown rows gives nullptr.
  if (field.placeholder == 0 || field.placeholder > rows_.size()) return nullptr;
  const Row& row = rows_[field.placeholder - 1];
  switch (field.kind) {
    case PanelFieldKind::kStep:
      return row.step;
    case PanelFieldKind::kFormat:
      return row.format;
    case PanelFieldKind::kEvery:
      return row.every;
    case PanelFieldKind::kCycle:
      return row.cycle;
    case PanelFieldKind::kBlocks:
      break;
  }
  return nullptr;
}

std::optional<PanelField> QtOptionsPanel::FieldOf(const QWidget* widget) const {
  // isAncestorOf also matches a widget inside a field, such as a drop-down's inner parts.
  for (const PanelField field : PanelTabOrder(rows_.size())) {
    const QWidget* candidate = Field(field);
    if (candidate != nullptr && (candidate == widget || candidate->isAncestorOf(widget))) {
      return field;
    }
  }
  return std::nullopt;
}

void QtOptionsPanel::Open() {
  SyncRows();
  if (!isVisible()) {
    // Beside the main window in the work area of its screen; the panel's
    // frame is taken to be as thick as the main window's.
    const QScreen* screen = owner_.screen();
    // Without a screen an empty work area goes to PanelPosition.
    const QRect work = screen != nullptr ? screen->availableGeometry() : QRect();
    const QRect main = owner_.frameGeometry();
    // The difference between frame and client size of the main window is added to the panel's own
    // size.
    const QSize frame = main.size() - owner_.size();
    const Point place = PanelPosition({main.x(), main.y(), main.width(), main.height()},
                                      {0, 0, width() + frame.width(), height() + frame.height()},
                                      {work.x(), work.y(), work.width(), work.height()});
    move(place.x, place.y);
    // Set before show, so handlers that run during showing see the panel as shown.
    state_.SetShown(true);
    show();
    const PanelField first = PanelTabOrder(rows_.size()).front();
    // Each opening from hidden starts at the first field of the tab order; reopening a shown panel
    // leaves the focus where it is.
    if (QWidget* field = Field(first)) field->setFocus(Qt::OtherFocusReason);
  }
  // Runs for an already shown panel too, bringing it forward where it stands.
  raise();
  activateWindow();
}

void QtOptionsPanel::closeEvent(QCloseEvent* event) {
  state_.SetShown(false);
  // Accepting only hides the panel, so its rows and texts remain for the next Open.
  event->accept();
  // The focus goes back to the window the panel stands beside.
  owner_.activateWindow();
}

void QtOptionsPanel::Mark(QWidget* field, bool refused) {
  // Null widgets and unchanged marks return without touching the palette.
  if (field == nullptr || field->property("refused").toBool() == refused) return;
  field->setProperty("refused", refused);
  QPalette palette = field->palette();
  // Both groups are set so the tint stays while the panel is not the active window.
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, QPalette::Base, refused ? kRefusedBase : QColor(Qt::white));
    // The Button role colours the drop-down; clearing restores the application's colour.
    palette.setColor(group, QPalette::Button,
                     refused ? kRefusedBase : QApplication::palette().color(QPalette::Button));
  }
  field->setPalette(palette);
}

void QtOptionsPanel::ShowProblem() {
  // Texts of the template, start list and end number boxes are judged together with the panel's
  // state, as UTF-8.
  const PanelOptions judged =
      JudgePanel(state_, BoxContent(owner_.Box(EditBoxId::kTemplate)),
                 BoxContent(owner_.Box(EditBoxId::kStartList)),
                 BoxContent(owner_.Box(EditBoxId::kEndNumber)), Encoding::kUtf8);
  // When the refused field's row is not shown no field is marked, yet the message still reaches
  // the status line.
  QWidget* refused = judged.problem ? Field(judged.problem->field) : nullptr;
  for (const PanelField field : PanelTabOrder(rows_.size())) {
    QWidget* widget = Field(field);
    // Every other field is cleared, so at most one stays marked.
    Mark(widget, widget == refused);
    if (widget != nullptr) {
      widget->setAccessibleDescription(widget == refused ? FromText(judged.problem->message)
                                                         : QString());
    }
  }
  status_->setText(judged.problem ? FromText(judged.problem->message) : QString());
}

bool QtOptionsPanel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut && watched->isWidgetType() &&
      FieldOf(static_cast<QWidget*>(watched))) {
    // Opening the drop-down's list does not leave the field.
    if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) ShowProblem();
    // False lets the focus-out go on to the widget as usual.
    return false;
  }
  if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
    auto* receiver = static_cast<QWidget*>(watched);
    // Key presses in the main window or other windows fall through to normal handling.
    if (receiver->window() == this) return HandleKey(receiver, *static_cast<QKeyEvent*>(event));
  }
  return QWidget::eventFilter(watched, event);
}

bool QtOptionsPanel::HandleKey(QWidget* receiver, const QKeyEvent& key) {
  const Qt::KeyboardModifiers modifiers = key.modifiers();
  // Backtab counts as shifted even when Qt reports no Shift modifier.
  const bool shift = modifiers.testFlag(Qt::ShiftModifier) || key.key() == Qt::Key_Backtab;
  const KeyAction action =
      DecidePanelKey(KeyOf(key), shift, modifiers.testFlag(Qt::ControlModifier),
                     modifiers.testFlag(Qt::AltModifier));
  switch (action) {
    case KeyAction::kPassToControl:
      return false;
    case KeyAction::kFocusNext:
    case KeyAction::kFocusPrevious: {
      const bool backwards = action == KeyAction::kFocusPrevious;
      // A receiver outside every field, such as the scroll area, gives nullopt.
      const std::optional<PanelField> here = FieldOf(receiver);
      // From outside the fields (no field has placeholder 0 but 块数), the
      // first or the last.
      const PanelField next = NextPanelField(
          rows_.size(), here.value_or(PanelField{PanelFieldKind::kStep, 0}), backwards);
      if (QWidget* field = Field(next)) {
        // The whole field comes into view (ensureWidgetVisible would show only
        // a box's caret).
        if (rows_area_->isAncestorOf(field)) {
          const QRect place = field->geometry();
          scroll_->ensureVisible(place.center().x(), place.center().y(), place.width() / 2,
                                 place.height() / 2 + 3);
        }
        field->setFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
      }
      // The Tab key is swallowed even when the next field has no widget.
      return true;
    }
    case KeyAction::kCloseWindow:
      close();
      return true;
    case KeyAction::kOpenOptionsPanel:
    // F2 inside the panel is swallowed: the panel is already open.
    case KeyAction::kSwallow:
      return true;
  }
  return false;
}

}  // namespace cmdgen
