// The Qt main window: its controls against the layout table, its keys and
// focus, and the three commands on real widgets and the clipboard.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "window/commands.h"
#include "window/qt/box_text.h"
#include "window/qt/main_window.h"
#include "window/qt/qt_window_port.h"
#include "window/qt/run_guard_boxes.h"
#include "window/run_guard.h"

namespace cmdgen {
namespace {

using enum EditBoxId;

// Holds the handler that was installed before initTestCase's filter, so the filter can hand on
// each message it does not drop. It lives at namespace scope because the filter lambda captures
// nothing, which lets it convert to the plain function pointer that qInstallMessageHandler takes.
QtMessageHandler previous_handler = nullptr;

// Turns a layout name into the QString that the widgets carry as objectName; the EditBoxId
// overload goes through EditBoxName first, so a box gets the same name either way.
QString Name(std::string_view name) { return FromText(name); }
QString Name(EditBoxId box) { return Name(EditBoxName(box)); }

// The box of the control of that name, for rows that name every control.
std::optional<EditBoxId> BoxNamed(const QString& name) {
  // FindControl's result is dereferenced without a check, so the name must belong to one of the
  // layout's controls. The optional is empty for buttons and labels, which callers use to tell
  // edit boxes from other controls.
  return FindControl(MainWindowLayout(), ToText(name))->edit_box;
}

// Contents() lists the boxes in this order, and enterStartsALineOnlyInMultiLineBoxes indexes that
// list by static_cast<int>(box), so this order has to match the enum's values.
constexpr EditBoxId kEveryBox[] = {kTemplate, kOutput, kStartList, kEndNumber};

// One data row per control of the tab order, in a column "control".
void AddRowPerTabStop() {
  // Each row is named after its control so a failure names it. Rows follow TabOrder, so only
  // controls reached by Tab get one.
  QTest::addColumn<QString>("control");
  for (std::size_t i : TabOrder(MainWindowLayout())) {
    const std::string_view name = MainWindowLayout().controls[i].name;
    QTest::newRow(std::string(name).c_str()) << Name(name);
  }
}

// Types each character as a key press carrying it, as an input method would;
// QTest::keyClicks takes ASCII only.
void Type(QWidget* widget, const QString& text) {
  // Walks UTF-16 units, so a character outside the basic plane would go out as two events, each
  // carrying half a surrogate pair; the callers type only basic-plane text.
  for (QChar ch : text) {
    // With the key code unknown, the widget can only go by the event's text. A release follows
    // each press so the widget sees a whole keystroke.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(widget, &release);
  }
}

// What a modal message box showed, looked at by a timer while it is up.
struct SeenBox {
  // Set only when a box was actually seen, so a test can tell "no box came up" from "a box with
  // empty fields".
  bool found = false;
  QString title, text, default_button, escape_button;
  QStringList buttons;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QWidget* parent = nullptr;
};

// Polls for the first modal message box, notes what it shows and hands it to
// `act`, which closes it.
void WatchForBox(QObject* context, QTimer& poll, SeenBox& seen,
                 std::function<void(QMessageBox&)> act) {
  // The box runs its own event loop inside the call that raised it, and the test's next line runs
  // only after the box has closed, so a 10 ms timer is the only way to look at the box while it is
  // up.
  poll.setInterval(10);
  // The connection is tied to context, so it ends when context goes away. poll and seen are
  // captured by reference and must outlive the box; callers keep both on their stack across the
  // call that shows it.
  QObject::connect(&poll, &QTimer::timeout, context, [&poll, &seen, act] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // A tick that finds no modal message box yet just waits for the next tick.
    if (box == nullptr) return;
    // Stopping before anything else means only the first box is recorded and act runs once for it.
    poll.stop();
    seen.found = true;
    seen.title = box->windowTitle();
    seen.text = box->text();
    seen.icon = box->icon();
    seen.parent = box->parentWidget();
    // Button texts are sorted so the comparison does not depend on the order the style lays out
    // the buttons.
    for (QAbstractButton* button : box->buttons()) seen.buttons << button->text();
    seen.buttons.sort();
    // The default and escape texts stay empty when the box has no such button.
    if (box->defaultButton() != nullptr) seen.default_button = box->defaultButton()->text();
    if (box->escapeButton() != nullptr) seen.escape_button = box->escapeButton()->text();
    // act must close the box, or the call that showed it never returns and the test hangs.
    act(*box);
  });
  poll.start();
}

// Builds the output that the layout's initial boxes are expected to generate. Block i uses number
// 1124 + i % 23 and port 1 + i % 23. For example, block 0 is vlan 1124 on port 1, block 22 is vlan
// 1146 on port 23, and block 23 starts again at 1124 and port 1. That is why two Generate clicks
// read back as InitialBlocks(46).
QString InitialBlocks(int count) {
  QString out;
  for (int i = 0; i < count; ++i) {
    out += QStringLiteral("vlan %1\r\nport Ethernet0/0/%2\r\nquit\r\n")
               .arg(1124 + i % 23)
               .arg(1 + i % 23);
  }
  return out;
}

}  // namespace

// init() gives each test function, and each of its data rows, a fresh window and port. The click
// handler records every command in clicks_ before running it.
class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  // port_ is built from *window_, and cleanup resets it first, so the port never outlives that
  // window.
  std::unique_ptr<QtMainWindow> window_;
  std::unique_ptr<QtWindowPort> port_;
  // Every command the click handler received, in order. Tests that expect a key or click to press
  // no button check that it stays empty.
  std::vector<CommandId> clicks_;

  // The output box is a QPlainTextEdit; qobject_cast would give null if it were any other widget
  // type.
  QPlainTextEdit* Output() const { return qobject_cast<QPlainTextEdit*>(window_->Box(kOutput)); }
  // Reads and writes go through the port rather than the widget, so tests see box text as the core
  // does, with line breaks read back as "\r\n" (see contentRoundTrips).
  QString Content(EditBoxId box) const { return FromText(port_->GetContent(box)); }
  void Set(EditBoxId box, const QString& text) { port_->SetContent(box, ToText(text)); }
  // Gives an empty name when nothing has focus, which matches no control's name.
  QString FocusName() const {
    QWidget* focus = QApplication::focusWidget();
    return focus == nullptr ? QString() : focus->objectName();
  }
  void FocusOn(std::string_view name) {
    // Focus may only arrive once the window is active, so the check retries until it does instead
    // of testing once.
    window_->Control(name)->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(FocusName(), Name(name));
  }
  void FocusOn(EditBoxId box) { FocusOn(EditBoxName(box)); }
  // Every box's content, in the order of EditBoxId.
  QStringList Contents() const {
    QStringList contents;
    // Follows kEveryBox, whose order matches EditBoxId.
    for (EditBoxId box : kEveryBox) contents << Content(box);
    return contents;
  }

 private slots:
  // Runs once before all tests, so the filter stays in place for the whole run.
  void initTestCase() {
    // The offscreen platform says of some calls that it ignores them.
    previous_handler = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
          // Only messages with this prefix are dropped; all others go on to the earlier handler.
          if (message.startsWith(QLatin1String("This plugin does not support"))) return;
          previous_handler(type, context, message);
        });
  }

  void init() {
    // A new window for every test, so no test sees another's text, focus or clicks.
    window_ = std::make_unique<QtMainWindow>();
    port_ = std::make_unique<QtWindowPort>(*window_);
    clicks_.clear();
    // The command is recorded before it runs, so clicks_ holds it even when the run raises a modal
    // box.
    window_->SetClickHandler([this](CommandId command) {
      clicks_.push_back(command);
      RunCommand(command, *port_);
    });
    window_->ShowCentred();
    // Tests that send keys or check focus need the window active; if this check fails, the test is
    // not run.
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  }

  void cleanup() {
    // The port goes first because it was built from the window.
    port_.reset();
    window_.reset();
  }

  void controlsFollowTheTable_data() {
    // One row per control in layout order; the index lets the test fetch the table entry itself.
    QTest::addColumn<int>("index");
    const WindowLayout& layout = MainWindowLayout();
    for (std::size_t i = 0; i < layout.controls.size(); ++i) {
      QTest::newRow(std::string(layout.controls[i].name).c_str()) << static_cast<int>(i);
    }
  }

  // Each control stands where the table puts it, shows its initial text and
  // holds it as its content; how each widget is made to behave so is left to
  // the tests of that behaviour below.
  void controlsFollowTheTable() {
    QFETCH(int, index);
    const ControlLayout& control = MainWindowLayout().controls[static_cast<std::size_t>(index)];
    // Finding the widget by objectName checks that its name matches the table; the next compare
    // checks that Control() returns that same widget.
    QWidget* widget = window_->findChild<QWidget*>(Name(control.name));
    QVERIFY(widget != nullptr);
    QCOMPARE(widget, window_->Control(control.name));
    // geometry() is relative to the parent, so the table's left and top are client-area
    // coordinates.
    QCOMPARE(widget->geometry(), QRect(control.left, control.top, control.width, control.height));
    QVERIFY(widget->isVisible());
    QVERIFY(widget->isEnabled());
    const QString text = FromText(control.initial_text);
    switch (control.kind) {
      case ControlKind::kEditBox:
        // edit_box is dereferenced here, so every edit-box entry in the table must carry one.
        QCOMPARE(Content(*control.edit_box), text);
        break;
      case ControlKind::kButton:
        QCOMPARE(qobject_cast<QPushButton*>(widget)->text(), text);
        break;
      case ControlKind::kLabel: {
        // Shown as plain text, its "\r\n" as line breaks.
        QCOMPARE(qobject_cast<QLabel*>(widget)->text(),
                 QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        QCOMPARE(qobject_cast<QLabel*>(widget)->textFormat(), Qt::PlainText);
        break;
      }
    }
  }

  // 200 empty lines then a 500-character line: tall enough to need a vertical bar, and wide enough
  // to need a horizontal one if lines did not wrap. Only the output box may show its vertical bar,
  // and neither box may show a horizontal one.
  void onlyTheOutputBoxShowsAScrollBar() {
    for (EditBoxId which : {kTemplate, kOutput}) {
      auto* box = qobject_cast<QPlainTextEdit*>(window_->Box(which));
      box->setPlainText(QString(200, QLatin1Char('\n')) + QString(500, QLatin1Char('x')));
      QCOMPARE(box->verticalScrollBar()->isVisible(), which == kOutput);
      QVERIFY(!box->horizontalScrollBar()->isVisible());
    }
  }

  void clickingALabelMovesNoFocus() {
    // Focus starts in a box so each label click can be seen to leave it there.
    FocusOn(kStartList);
    for (std::string_view label : {kTemplateLabel, kStartLabel, kEndLabel, kNoteLabel}) {
      QTest::mouseClick(window_->Control(label), Qt::LeftButton);
      QCOMPARE(FocusName(), Name(kStartList));
    }
  }

  void editBoxesAreNamedAfterTheirLabels_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("name");
    QTest::newRow("template") << Name(kTemplate) << QStringLiteral("要生成内容");
    QTest::newRow("start list") << Name(kStartList) << QStringLiteral("起始数");
    QTest::newRow("end number") << Name(kEndNumber) << QStringLiteral("终止数");
    QTest::newRow("output") << Name(kOutput) << QStringLiteral("输出");
  }

  void editBoxesAreNamedAfterTheirLabels() {
    QFETCH(QString, box);
    QFETCH(QString, name);
    QAccessibleInterface* accessible =
        QAccessible::queryAccessibleInterface(window_->Box(*BoxNamed(box)));
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->role(), QAccessible::EditableText);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    // And the buttons by their captions.
    QAccessibleInterface* generate =
        QAccessible::queryAccessibleInterface(window_->Control(kGenerateButton));
    QCOMPARE(generate->text(QAccessible::Name), QStringLiteral("生成"));
  }

  void controlsStackAsListed() {
    // A parent lists its children bottom first.
    QStringList stacked;
    // The options panel is opened first so the test meets it among the children and shows that the
    // isWindow check keeps it out.
    window_->OpenOptionsPanel();
    // Raising a widget moves it to the end of children(), so prepending lists the topmost first:
    // children C, B, A give stacked A, B, C. The first listed control must therefore be on top.
    for (QObject* child : window_->children()) {
      // The run-options panel is a window of its own, not a control.
      if (child->isWidgetType() && !static_cast<QWidget*>(child)->isWindow()) {
        stacked.prepend(child->objectName());
      }
    }
    QStringList listed;
    for (const ControlLayout& control : MainWindowLayout().controls) listed << Name(control.name);
    QCOMPARE(stacked, listed);
  }

  // The caption is the layout's, its characters as they stand there.
  void captionComesFromTheLayout() {
    // The default window takes the layout's caption. A second window built from a copy with
    // another caption shows the title is taken from the layout.
    QCOMPARE(window_->windowTitle(), FromText(MainWindowLayout().caption));
    WindowLayout layout = MainWindowLayout();
    layout.caption = "另一个——标题";
    // Built from the modified copy and never shown; only its title is read.
    const QtMainWindow other(layout);
    QCOMPARE(other.windowTitle(), QStringLiteral("另一个——标题"));
  }

  void windowIsFixedAndCentred() {
    // The offscreen platform draws no frame, so the client area is the
    // whole outer size.
    QCOMPARE(window_->frameGeometry().size(), QSize(566, 459));
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    QCOMPARE(window_->minimumSize(), window_->maximumSize());
    const Qt::WindowFlags flags = window_->windowFlags();
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    // CentredPosition gives an offset within the screen, so the screen's own top-left is added for
    // a screen that does not start at the origin.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const Point centre = CentredPosition(MainWindowLayout(), screen.width(), screen.height());
    QCOMPARE(window_->frameGeometry().topLeft(), screen.topLeft() + QPoint(centre.x, centre.y));
  }

  // Focus lands only after the window is shown and active, hence the retrying compare.
  void focusStartsInTheTemplate() { QTRY_COMPARE(FocusName(), Name(kTemplate)); }

  void focusReturnsOnReactivation() {
    // Focus is put on a button first, so a window that simply refocused the template on activation
    // would fail the test.
    FocusOn(kCopyButton);
    // A second top-level window on the stack takes activation away and is destroyed when the test
    // returns.
    QWidget other;
    other.setObjectName(QStringLiteral("other"));
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(!window_->isActiveWindow());
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QTRY_COMPARE(FocusName(), Name(kCopyButton));
  }

  void tabMovesAlongTheTabOrder_data() {
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<QStringList>("visited");
    // Each Tab press starts from the previous control, beginning in the template; the last entry
    // is the template again, showing the order wraps around.
    const QStringList forward = {Name(kOutput),    Name(kGenerateButton), Name(kStartList),
                                 Name(kEndNumber), Name(kCopyButton),     Name(kClearButton),
                                 Name(kTemplate)};
    // Reversing gives template, clear, copy, end, start, generate, output. Dropping the first
    // template and appending one gives the Shift+Tab path from the template: clear first, and back
    // to the template after seven presses.
    QStringList backward = forward;
    std::reverse(backward.begin(), backward.end());
    backward.removeFirst();
    backward << Name(kTemplate);
    QTest::newRow("Tab") << false << forward;
    QTest::newRow("Shift+Tab") << true << backward;
  }

  void tabMovesAlongTheTabOrder() {
    QFETCH(bool, backwards);
    QFETCH(QStringList, visited);
    // Taken before any Tab, so a tab character typed into the template would show as a change.
    const QString template_before = Content(kTemplate);
    QTRY_COMPARE(FocusName(), Name(kTemplate));
    for (const QString& next : visited) {
      // Each key goes to whatever has focus now, so every press starts where the last one ended.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab,
                      backwards ? Qt::ShiftModifier : Qt::NoModifier);
      QTRY_COMPARE(FocusName(), next);
    }
    // No tab character was typed into any box on the way.
    QCOMPARE(Content(kTemplate), template_before);
    QCOMPARE(Content(kOutput), QString());
    QVERIFY(clicks_.empty());
  }

  void tabWithCtrlTypesNothing() {
    QTRY_COMPARE(FocusName(), Name(kTemplate));
    // Ctrl+Tab must neither move focus nor insert a tab; the template must still hold the table's
    // initial text.
    QTest::keyClick(window_->Box(kTemplate), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(FocusName(), Name(kTemplate));
    QCOMPARE(Content(kTemplate),
             FromText(FindEditBox(MainWindowLayout(), kTemplate)->initial_text));
  }

  void escapeClosesFromEveryControl_data() { AddRowPerTabStop(); }

  void escapeClosesFromEveryControl() {
    QFETCH(QString, control);
    // The row carries the QString name; FocusOn takes it back in the layout's text form.
    FocusOn(ToText(control));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // Hiding may come after the key event returns, so the check retries. An empty clicks_ shows
    // Escape closed the window without running a command.
    QTRY_VERIFY(!window_->isVisible());
    QVERIFY(clicks_.empty());
  }

  void enterStartsALineOnlyInMultiLineBoxes_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("newLine");
    // Three modifier states for each tab stop. A line break is expected exactly where the control
    // is multi-line, whatever the modifier.
    for (int modifiers : {int{Qt::NoModifier}, int{Qt::ShiftModifier}, int{Qt::ControlModifier}}) {
      for (std::size_t i : TabOrder(MainWindowLayout())) {
        const ControlLayout& control = MainWindowLayout().controls[i];
        QTest::addRow("%s %d", std::string(control.name).c_str(), modifiers)
            << Name(control.name) << modifiers << control.multi_line;
      }
    }
  }

  void enterStartsALineOnlyInMultiLineBoxes() {
    QFETCH(QString, control);
    QFETCH(int, modifiers);
    QFETCH(bool, newLine);
    // The output box gets "ab" with its caret between the two letters, so a break typed there
    // lands at a known place.
    Set(kOutput, QStringLiteral("ab"));
    auto* output = Output();
    QTextCursor cursor = output->textCursor();
    cursor.setPosition(1);
    output->setTextCursor(cursor);
    FocusOn(ToText(control));
    // Taken after focusing and before any key, so only what the keys change is compared.
    QStringList expected = Contents();
    // Return with the row's modifiers, then keypad Enter: two presses, hence two breaks where a
    // break is expected.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return,
                    Qt::KeyboardModifiers::fromInt(static_cast<unsigned>(modifiers)));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(FocusName(), control);
    QVERIFY(clicks_.empty());
    QVERIFY(window_->isVisible());
    if (newLine) {
      // Two line breaks at the caret: in the middle of the output box, at
      // the start of the template.
      const EditBoxId box = *BoxNamed(control);
      // Indexes the list by the enum value, which kEveryBox's order makes line up.
      QString& text = expected[static_cast<int>(box)];
      // For example, "ab" with the caret after "a" becomes "a\r\n\r\nb" in the output box; in the
      // template both breaks go before its text.
      text = box == kOutput ? QStringLiteral("a\r\n\r\nb") : QStringLiteral("\r\n\r\n") + text;
    }
    QCOMPARE(Contents(), expected);
  }

  void spaceClicksTheFocusedButton_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("command");
    for (const ControlLayout& control : MainWindowLayout().controls) {
      // Only buttons get a row, each with the command its table entry says a click runs.
      if (control.kind == ControlKind::kButton) {
        QTest::newRow(std::string(control.name).c_str())
            << Name(control.name) << static_cast<int>(control.click);
      }
    }
  }

  void spaceClicksTheFocusedButton() {
    QFETCH(QString, button);
    QFETCH(int, command);
    FocusOn(ToText(button));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    // Space must give exactly one click, with that button's command.
    QCOMPARE(clicks_, std::vector<CommandId>{static_cast<CommandId>(command)});
  }

  void generateAppendsTheBlocks() {
    QTest::mouseClick(window_->Control(kGenerateButton), Qt::LeftButton);
    QCOMPARE(Content(kOutput), InitialBlocks(23));
    QPlainTextEdit* output = Output();
    // After a run the caret sits at the end with no selection, no undo step is left, and the view
    // is scrolled to the bottom.
    QVERIFY(output->textCursor().atEnd());
    QVERIFY(!output->textCursor().hasSelection());
    QVERIFY(!output->document()->isUndoAvailable());
    QScrollBar* bar = output->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), bar->maximum());
    // A second click appends another 23 blocks after the first ones. InitialBlocks(46) equals two
    // copies of InitialBlocks(23) because the numbers repeat every 23 blocks.
    QTest::mouseClick(window_->Control(kGenerateButton), Qt::LeftButton);
    QCOMPARE(Content(kOutput), InitialBlocks(46));
    QCOMPARE(clicks_.size(), std::size_t{2});
  }

  void generateGoesBehindTheUsersTextAndSelection() {
    QPlainTextEdit* output = Output();
    FocusOn(kOutput);
    // Typed as key events, including a non-Latin character, then characters 1 to 4 are selected.
    Type(output, QStringLiteral("typed 中"));
    QTextCursor cursor = output->textCursor();
    cursor.setPosition(1);
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    output->setTextCursor(cursor);
    // Called directly rather than through the button, so clicks_ stays empty.
    GenerateIntoOutput(*port_);
    // The blocks go after all the typed text, whatever the selection. The selection is dropped,
    // and the undo history is empty afterwards, typing included.
    QCOMPARE(Content(kOutput), QStringLiteral("typed 中") + InitialBlocks(23));
    QVERIFY(output->textCursor().atEnd());
    QVERIFY(!output->textCursor().hasSelection());
    QVERIFY(!output->document()->isUndoAvailable());
  }

  void templateEndingInALineBreakLeavesEmptyLines() {
    // Each block is followed by a line break of its own, so a template that already ends in one
    // leaves an empty line after every block: 1124 to 1126 gives three blocks, each followed by a
    // blank line.
    Set(kTemplate, QStringLiteral("vlan {1}\r\n"));
    Set(kEndNumber, QStringLiteral("1126"));
    GenerateIntoOutput(*port_);
    QCOMPARE(Content(kOutput),
             QStringLiteral("vlan 1124\r\n\r\nvlan 1125\r\n\r\nvlan 1126\r\n\r\n"));
  }

  void generateWithoutStepsLeavesTheBoxUntouched() {
    QPlainTextEdit* output = Output();
    FocusOn(kOutput);
    // Each "\r" types a Return, so 60 lines make the box scroll.
    for (int i = 0; i < 60; ++i) QTest::keyClicks(output, QStringLiteral("line %1\r").arg(i));
    QScrollBar* bar = output->verticalScrollBar();
    // Setting the cursor can scroll the view to the caret, so the scroll position is set again
    // after it.
    bar->setValue(bar->maximum() / 2);
    QTextCursor cursor = output->textCursor();
    cursor.setPosition(3);
    cursor.setPosition(9, QTextCursor::KeepAnchor);
    output->setTextCursor(cursor);
    bar->setValue(bar->maximum() / 2);
    const QString content = Content(kOutput);
    const int scrolled = bar->value();
    QVERIFY(scrolled > 0);
    QVERIFY(output->document()->isUndoAvailable());
    // Counts every change to the document, even one that would leave the same text.
    QSignalSpy changes(output->document(), &QTextDocument::contentsChange);

    // With the end number at 1123 the run has no steps. The click must still run the command, and
    // leave the box as it was: same text, no change signal, same selection and scroll, and its
    // undo history kept.
    Set(kEndNumber, QStringLiteral("1123"));
    QTest::mouseClick(window_->Control(kGenerateButton), Qt::LeftButton);

    QCOMPARE(clicks_.size(), std::size_t{1});
    QCOMPARE(Content(kOutput), content);
    QCOMPARE(changes.count(), 0);
    QCOMPARE(output->textCursor().anchor(), 3);
    QCOMPARE(output->textCursor().position(), 9);
    QCOMPARE(bar->value(), scrolled);
    QVERIFY(output->document()->isUndoAvailable());
  }

  void aRunawayEndNumberAsksAndEnterKeepsTheBox() {
    Set(kOutput, QStringLiteral("kept"));
    QSignalSpy changes(Output()->document(), &QTextDocument::contentsChange);
    // One block more than a million.
    Set(kEndNumber, QStringLiteral("1001124"));
    const Text template_text = ToText(Content(kTemplate));
    // Measures the run the same way as for the question, so the expected question text can be
    // built from the same numbers.
    const RunMeasure size =
        RunPlan(template_text, ToText(Content(kStartList)), "1001124").Measure(kOutputLineEnd);
    // If the output would need more than the memory left, the run is refused instead of asked
    // about, so the test skips. An empty estimate compares as never greater, and an unknown amount
    // of free memory counts as unlimited, so neither case causes a skip.
    if (port_->OutputMemoryFor(size.bytes, size.line_breaks) >
        port_->AvailableMemoryBytes().value_or(~std::uint64_t{0})) {
      QSKIP("this machine has too little memory left for the run: it is refused, not asked about");
    }
    SeenBox seen;
    QTimer poll;
    // Enter presses the default button. No must be the default and escape button, so the box keeps
    // its text.
    WatchForBox(this, poll, seen, [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); });
    QTest::mouseClick(window_->Control(kGenerateButton), Qt::LeftButton);
    QVERIFY(seen.found);
    QCOMPARE(seen.title, FromText(kRunQuestionCaption));
    // The box shows the core's question, its line breaks as Qt breaks lines.
    QCOMPARE(seen.text,
             FromText(RunQuestion(size)).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    QCOMPARE(seen.icon, QMessageBox::Question);
    QCOMPARE(seen.buttons, (QStringList{FromText(kRunQuestionNo), FromText(kRunQuestionYes)}));
    QCOMPARE(seen.default_button, FromText(kRunQuestionNo));
    QCOMPARE(seen.escape_button, FromText(kRunQuestionNo));
    QCOMPARE(seen.parent, window_.get());
    QCOMPARE(Content(kOutput), QStringLiteral("kept"));
    QCOMPARE(changes.count(), 0);
    // No busy pointer may be left behind once the question is declined.
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
  }

  void questionBoxAnswersYesOnlyForYes_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("yes");
    QTest::newRow("Enter") << int{Qt::Key_Return} << false;
    QTest::newRow("Esc") << int{Qt::Key_Escape} << false;
    QTest::newRow("N") << int{Qt::Key_N} << false;
    QTest::newRow("Y") << int{Qt::Key_Y} << true;
  }

  void questionBoxAnswersYesOnlyForYes() {
    QFETCH(int, key);
    QFETCH(bool, yes);
    SeenBox seen;
    QTimer poll;
    // Enter and Esc press the default and escape buttons; N and Y press the buttons through their
    // mnemonics. Only Y may give true.
    WatchForBox(this, poll, seen, [key](QMessageBox& box) {
      // Y and N are the buttons' mnemonics, pressed with Alt.
      const bool mnemonic = key == Qt::Key_Y || key == Qt::Key_N;
      QTest::keyClick(&box, static_cast<Qt::Key>(key), mnemonic ? Qt::AltModifier : Qt::NoModifier);
    });
    // AskInMessageBox is called directly; the "\r\n" in its text must show as a single Qt line
    // break.
    QCOMPARE(AskInMessageBox(window_.get(), "确认", "a\r\nb"), yes);
    QVERIFY(seen.found);
    QCOMPARE(seen.text, QStringLiteral("a\nb"));
  }

  void refusalTellsWhyAndLeavesTheBox() {
    struct Told {
      QWidget* parent = nullptr;
      QString caption, text;
      int asked = 0;
    } told;
    // A port whose two callables record instead of showing boxes. The first answers yes and counts
    // its calls; the second records the parent, caption and text it gets.
    QtWindowPort port(*window_,
                      {[&told](QWidget*, std::string_view, std::string_view) {
                         ++told.asked;
                         return true;
                       },
                       [&told](QWidget* parent, std::string_view caption, std::string_view text) {
                         // Overwrites the record but keeps the count taken so far.
                         told = {parent, FromText(caption), FromText(text), told.asked};
                       }});
    Set(kOutput, QStringLiteral("kept"));
    QSignalSpy changes(Output()->document(), &QTextDocument::contentsChange);
    // Far more text than a text document can count.
    Set(kEndNumber, QStringLiteral("2147483647"));
    const RunMeasure size =
        RunPlan(ToText(Content(kTemplate)), ToText(Content(kStartList)), "2147483647")
            .Measure(kOutputLineEnd);
    // The local port is used here, not port_, so its recording callables are the ones called.
    GenerateIntoOutput(port);
    QCOMPARE(told.parent, window_.get());
    QCOMPARE(told.caption, FromText(kRunRefusalCaption));
    QCOMPARE(told.text,
             FromText(RunRefusal(size, RunDecision::kRefuseCapacity, std::nullopt, std::nullopt)));
    QCOMPARE(told.asked, 0);
    QCOMPARE(Content(kOutput), QStringLiteral("kept"));
    QCOMPARE(changes.count(), 0);
  }

  void noticeBoxHasOneOkButton() {
    SeenBox seen;
    QTimer poll;
    WatchForBox(this, poll, seen,
                [](QMessageBox& box) { QTest::mouseClick(box.buttons().front(), Qt::LeftButton); });
    TellInMessageBox(window_.get(), "提示", "已取消。\r\n");
    QVERIFY(seen.found);
    QCOMPARE(seen.title, QStringLiteral("提示"));
    QCOMPARE(seen.text, QStringLiteral("已取消。\n"));
    QCOMPARE(seen.icon, QMessageBox::Warning);
    QCOMPARE(seen.buttons, QStringList{FromText(kRunRefusalOk)});
    QCOMPARE(seen.parent, window_.get());
  }

  void busyPointerLastsAsLongAsALongRun_data() {
    QTest::addColumn<QString>("end");
    QTest::addColumn<bool>("busy");
    // Only the larger run may show the wait pointer while text goes in; the smaller run must show
    // none at all.
    QTest::newRow("23 blocks") << QStringLiteral("1146") << false;
    QTest::newRow("8877 blocks, 26631 lines") << QStringLiteral("10000") << true;
  }

  void busyPointerLastsAsLongAsALongRun() {
    QFETCH(QString, end);
    QFETCH(bool, busy);
    Set(kEndNumber, end);
    // The pointer as it is while the text goes into the box.
    QList<int> shapes;
    // Records the override pointer at each document change, that is, while text goes in; -1 stands
    // for no override pointer.
    connect(Output()->document(), &QTextDocument::contentsChange, this, [&shapes] {
      const QCursor* cursor = QGuiApplication::overrideCursor();
      shapes << (cursor == nullptr ? -1 : int{cursor->shape()});
    });
    GenerateIntoOutput(*port_);
    QVERIFY(!shapes.isEmpty());
    for (int shape : shapes) QCOMPARE(shape, busy ? int{Qt::WaitCursor} : -1);
    // Whichever row runs, no override pointer may be left once the run returns.
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    QVERIFY(Output()->textCursor().atEnd());
  }

  void outputMemoryCountsWhatTheBoxHolds() {
    // A document counts its characters in int, the final separator included,
    // so the room left shrinks with what the box holds.
    QVERIFY(port_->OutputMemoryFor(2147483646, 1).has_value());
    QVERIFY(!port_->OutputMemoryFor(2147483647, 1).has_value());
    Set(kOutput, QStringLiteral("abc"));
    QVERIFY(port_->OutputMemoryFor(2147483643, 1).has_value());
    QVERIFY(!port_->OutputMemoryFor(2147483644, 1).has_value());
  }

  // What the box really takes stays within what the run guard reckons for
  // it: the growth of the process while 40,000 lines go in and are read back,
  // after a first batch has paid what the box costs once (its layout, fonts).
  void outputMemoryCoversWhatTheBoxTakes() {
#if defined(__SANITIZE_ADDRESS__)
    // Sanitizer overhead would count as growth.
    QSKIP("AddressSanitizer's red zones and quarantine are not the program's memory");
#endif
    // The second field of statm is resident pages, taken here as 4096 bytes each. The result is 0
    // when the file cannot be read, which the test takes to mean unknown.
    const auto resident = [] {
      std::FILE* statm = std::fopen("/proc/self/statm", "r");
      long pages = 0, resident_pages = 0;
      if (statm == nullptr) return std::uint64_t{0};
      if (std::fscanf(statm, "%ld %ld", &pages, &resident_pages) != 2) resident_pages = 0;
      std::fclose(statm);
      return static_cast<std::uint64_t>(resident_pages) * 4096u;
    };
    std::string text;
    // 40,000 lines of "vlan " and six digits plus "\r\n", 13 bytes each, so 520,000 bytes in all.
    for (int i = 0; i < 40'000; ++i) text += "vlan " + std::to_string(100000 + i) + "\r\n";
    const std::optional<std::uint64_t> reckoned = port_->OutputMemoryFor(text.size(), 40'000);
    QVERIFY(reckoned.has_value());
    // The first batch pays the box's one-time costs before the baseline is taken, so only the
    // second batch's growth is compared.
    port_->AppendText(kOutput, text);
    QCOMPARE(port_->GetContent(kOutput).size(), text.size());
    const std::uint64_t before = resident();
    if (before == 0) QSKIP("no /proc/self/statm to read");
    port_->AppendText(kOutput, text);
    QCOMPARE(port_->GetContent(kOutput).size(), 2 * text.size());
    // Growth from the second batch must stay within what OutputMemoryFor reckoned for one batch.
    const std::uint64_t grown = resident() - before;
    QVERIFY2(grown <= *reckoned,
             qPrintable(QStringLiteral("grew %1 bytes, reckoned %2").arg(grown).arg(*reckoned)));
  }

  void copyAndClearReachTheClipboard() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("before"));
    // No-break space, tab and CJK text must reach the clipboard exactly as the box holds them.
    Set(kOutput, QStringLiteral("a\u00A0b\r\n\tc 中\r\n"));
    QTest::mouseClick(window_->Control(kCopyButton), Qt::LeftButton);
    QCOMPARE(clipboard->text(), QStringLiteral("a\u00A0b\r\n\tc 中\r\n"));
    QTest::mouseClick(window_->Control(kClearButton), Qt::LeftButton);
    QCOMPARE(Content(kOutput), QString());
    // Copy of an empty box leaves an empty clipboard, and Clear of an empty box leaves it empty.
    QTest::mouseClick(window_->Control(kCopyButton), Qt::LeftButton);
    QCOMPARE(clipboard->text(), QString());
    QTest::mouseClick(window_->Control(kClearButton), Qt::LeftButton);
    QCOMPARE(Content(kOutput), QString());
    // The port's own clipboard call reports success and leaves the text exactly as given.
    QVERIFY(port_->SetClipboardText("中文\r\n"));
    QCOMPARE(clipboard->text(), QStringLiteral("中文\r\n"));
  }

  void contentRoundTrips_data() {
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("content");
    // text is what goes in, content what must come back. Lone "\r" and "\n" each become "\r\n":
    // "a\rb\nc\r\r\nd" reads back as "a\r\nb\r\nc\r\n\r\nd", the "\r\r\n" giving one break for the
    // lone "\r" and one for the pair.
    const struct {
      const char* name;
      QString text;
      QString content;
    } cases[] = {
        {"empty", QString(), QString()},
        {"no-break space and tabs", QStringLiteral("a\u00A0b\tc\u00A0\r\n\t"),
         QStringLiteral("a\u00A0b\tc\u00A0\r\n\t")},
        {"CJK and beyond", QStringLiteral("中文，“,”\r\n😀 ő"), QStringLiteral("中文，“,”\r\n😀 ő")},
        {"empty lines", QStringLiteral("\r\n\r\nx\r\n\r\n"), QStringLiteral("\r\n\r\nx\r\n\r\n")},
        {"line separator", QStringLiteral("a\u2028b"), QStringLiteral("a\r\nb")},
        {"lone breaks", QStringLiteral("a\rb\nc\r\r\nd"), QStringLiteral("a\r\nb\r\nc\r\n\r\nd")},
        {"paragraph separator", QStringLiteral("a\u2029b"), QStringLiteral("a\r\nb")},
    };
    // Every case runs on both multi-line boxes; each one-line box gets one row without line
    // breaks.
    for (EditBoxId box : {kTemplate, kOutput}) {
      for (const auto& c : cases) {
        QTest::addRow("%s %s", std::string(EditBoxName(box)).c_str(), c.name)
            << static_cast<int>(box) << c.text << c.content;
      }
    }
    QTest::newRow("one line, special")
        << static_cast<int>(kStartList) << QStringLiteral(" 1\u00A0,\t中 ")
        << QStringLiteral(" 1\u00A0,\t中 ");
    // 40,000 characters is more than QLineEdit's default maximum length of 32767, so the box must
    // keep the whole text anyway.
    QTest::newRow("one line, long")
        << static_cast<int>(kEndNumber) << QString(40000, QLatin1Char('9'))
        << QString(40000, QLatin1Char('9'));
  }

  void contentRoundTrips() {
    QFETCH(int, box);
    QFETCH(QString, text);
    QFETCH(QString, content);
    const auto which = static_cast<EditBoxId>(box);
    Set(which, text);
    QCOMPARE(Content(which), content);
    // The same text appended between "x" and "y" must be normalised the same way in the middle of
    // other content.
    Set(which, QString());
    port_->AppendText(which, "x");
    port_->AppendText(which, ToText(text));
    port_->AppendText(which, "y");
    QCOMPARE(Content(which), QStringLiteral("x") + content + QStringLiteral("y"));
  }

  // A line or paragraph separator shows as a line break in a multi-line box,
  // so the box's content and Copy give "\r\n" for it, pasted or typed.
  void lineSeparatorsBecomeLineBreaks() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // A line separator and a paragraph separator, pasted and then typed, must each read back as
    // "\r\n".
    clipboard->setText(QStringLiteral("a\u2028b\u2029c"));
    QPlainTextEdit* output = Output();
    FocusOn(kOutput);
    QTest::keyClick(output, Qt::Key_V, Qt::ControlModifier);
    Type(output, QStringLiteral("\u2028d"));
    QTest::mouseClick(window_->Control(kCopyButton), Qt::LeftButton);
    QCOMPARE(clipboard->text(), QStringLiteral("a\r\nb\r\nc\r\nd"));
    // The bytes are compared as well, so no separator character can hide behind an equal-looking
    // string.
    QCOMPARE(clipboard->text().toUtf8(), QByteArray("a\r\nb\r\nc\r\nd"));

    QPlainTextEdit* template_box = qobject_cast<QPlainTextEdit*>(window_->Box(kTemplate));
    Set(kTemplate, QString());
    FocusOn(kTemplate);
    // A separator typed into the template counts as a line break in the run too: end 1125 gives
    // two blocks, each ending in "\r\n".
    Type(template_box, QStringLiteral("x {1}\u2028y"));
    Set(kEndNumber, QStringLiteral("1125"));
    Set(kOutput, QString());
    GenerateIntoOutput(*port_);
    QCOMPARE(Content(kOutput), QStringLiteral("x 1124\r\ny\r\nx 1125\r\ny\r\n"));
  }

  // A paste goes in by the paste rule of every window: a one-line box takes
  // the text's first line, a multi-line box every line break as one; what
  // stood behind the caret stays, and Ctrl+Z takes the paste back.
  void pasteTakesTheRuleOfEveryWindow() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // A one-line box takes only the first line, "7,8", inserted at the caret of "AB" to give
    // "A7,8B", with the caret after the paste at 4.
    clipboard->setText(QStringLiteral("7,8\r\n9"));
    auto* start = qobject_cast<QLineEdit*>(window_->Box(kStartList));
    Set(kStartList, QStringLiteral("AB"));
    FocusOn(kStartList);
    start->setCursorPosition(1);
    QTest::keyClick(start, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Content(kStartList), QStringLiteral("A7,8B"));
    QCOMPARE(start->cursorPosition(), 4);

    // Each break kind, "\r", "\r\n" and "\n", becomes one "\r\n", and "B" stays after the pasted
    // text.
    clipboard->setText(QStringLiteral("a\rb\r\nc\n"));
    auto* template_box = qobject_cast<QPlainTextEdit*>(window_->Box(kTemplate));
    Set(kTemplate, QStringLiteral("AB"));
    FocusOn(kTemplate);
    QTextCursor caret = template_box->textCursor();
    caret.setPosition(1);
    template_box->setTextCursor(caret);
    QTest::keyClick(template_box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Content(kTemplate), QStringLiteral("Aa\r\nb\r\nc\r\nB"));
    // One Ctrl+Z takes back the whole paste.
    QTest::keyClick(template_box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Content(kTemplate), QStringLiteral("AB"));
  }

  // No caption carries a mnemonic, so Alt with a character key does nothing
  // wherever the focus is: it types nothing and clicks nothing.
  void altWithACharacterDoesNothing_data() { AddRowPerTabStop(); }

  void altWithACharacterDoesNothing() {
    QFETCH(QString, control);
    FocusOn(ToText(control));
    const QStringList before = Contents();
    QWidget* focused = QApplication::focusWidget();
    // Letters, a digit and a comma, each with Alt and with Alt+Shift.
    for (Qt::Key key : {Qt::Key_G, Qt::Key_S, Qt::Key_1, Qt::Key_Comma}) {
      QTest::keyClick(focused, key, Qt::AltModifier);
      QTest::keyClick(focused, key, Qt::AltModifier | Qt::ShiftModifier);
    }
    // An input method hands over non-Latin text with the key unknown.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::AltModifier, QStringLiteral("中"));
    QApplication::sendEvent(focused, &press);
    QCOMPARE(Contents(), before);
    QCOMPARE(FocusName(), control);
    QVERIFY(clicks_.empty());
    // Without Alt the same key types as usual.
    if (const std::optional<EditBoxId> box = BoxNamed(control)) {
      QTest::keyClick(focused, Qt::Key_G);
      QVERIFY(Content(*box).contains(QLatin1Char('g')));
    }
  }

  void typedCharactersComeBackUnchanged() {
    QPlainTextEdit* output = Output();
    FocusOn(kOutput);
    // Shift+Return breaks the line like Return and reads back as "\r\n"; the no-break space and
    // CJK come back as typed.
    Type(output, QStringLiteral("a\u00A0b 中"));
    QTest::keyClick(output, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(output, QStringLiteral("c"));
    QCOMPARE(Content(kOutput), QStringLiteral("a\u00A0b 中\r\nc"));
  }

  void selectionIsHiddenWithoutTheFocus_data() {
    QTest::addColumn<int>("box");
    QTest::addColumn<bool>("deactivate");
    // Three boxes, each losing focus to a button within the window and to another window.
    for (EditBoxId box : {kTemplate, kOutput, kStartList}) {
      const std::string name(EditBoxName(box));
      QTest::addRow("%s, focus to a button", name.c_str()) << static_cast<int>(box) << false;
      QTest::addRow("%s, window left", name.c_str()) << static_cast<int>(box) << true;
    }
  }

  void selectionIsHiddenWithoutTheFocus() {
    QFETCH(int, box);
    QFETCH(bool, deactivate);
    const auto which = static_cast<EditBoxId>(box);
    QWidget* widget = window_->Box(which);
    Set(which, QStringLiteral("select me"));
    FocusOn(which);
    if (auto* multi = qobject_cast<QPlainTextEdit*>(widget)) {
      multi->selectAll();
    } else {
      qobject_cast<QLineEdit*>(widget)->selectAll();
    }
    // The style's selection colours, whichever group the box paints with.
    const QColor active = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
    const QColor inactive = QApplication::palette().color(QPalette::Inactive, QPalette::Highlight);
    auto highlighted = [&] {
      const QImage image = widget->grab().toImage();
      int count = 0;
      for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
          const QColor pixel = image.pixelColor(x, y);
          count += pixel == active || pixel == inactive;
        }
      }
      return count;
    };
    // Over 50 pixels first shows the selection is visible before focus leaves.
    QVERIFY(highlighted() > 50);
    QWidget other;
    if (deactivate) {
      other.show();
      other.activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&other));
    } else {
      FocusOn(kGenerateButton);
    }
    // Repainting after the focus change may come later, so the count is taken again until it
    // reaches zero. The text itself must not change.
    QTRY_COMPARE(highlighted(), 0);
    QCOMPARE(Content(which), QStringLiteral("select me"));
  }

  void longLinesWrapOnScreenOnly() {
    const QString line =
        QStringLiteral("interface GigabitEthernet0/0/1 description uplink to core");
    Set(kTemplate, line);
    QPlainTextEdit* box = qobject_cast<QPlainTextEdit*>(window_->Box(kTemplate));
    // One block, so the text holds no line break. The layout, done lazily and hence checked with
    // retries, must show more than one line, and the content must come back unchanged.
    QCOMPARE(box->document()->blockCount(), 1);
    QTRY_VERIFY(box->document()->firstBlock().layout()->lineCount() > 1);
    QCOMPARE(Content(kTemplate), line);
  }
};

}  // namespace cmdgen

// Creates the application and runs every private slot. The moc include is needed because this
// Q_OBJECT class is defined in a .cc file.
QTEST_MAIN(cmdgen::MainWindowTest)
#include "main_window_test.moc"
