// The run-options panel on a real X display: opened by F2 and by the
// background's menu, placed beside the main window, its fields making
// Generate write cmdgen-cli's bytes for the same options while it is shown,
// the plain bytes once it is closed, and a refused field named in its status
// line and in the refusal, with nothing written.
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "window/commands.h"
#include "window/layout.h"
#include "window/options_panel.h"
#include "window/qt/box_text.h"
#include "window/qt/main_window.h"
#include "window/qt/options_panel_window.h"
#include "window/qt/qt_window_port.h"
#include "window/qt/run_guard_boxes.h"
#include "window/run_guard.h"

namespace cmdgen {
namespace {

using enum EditBoxId;
using enum PanelFieldKind;

// What cmdgen-cli writes for these arguments.
QByteArray CliBytes(const QStringList& arguments) {
  QProcess cli;
  cli.start(QStringLiteral(CMDGEN_CLI_PATH), arguments);
  if (!cli.waitForFinished(-1) || cli.exitCode() != 0) {
    qWarning() << "cmdgen-cli" << arguments << cli.readAllStandardError();
    return {};
  }
  return cli.readAllStandardOutput();
}

// A notice that the port showed instead of a modal box.
struct Told {
  QString caption, text;
};

}  // namespace

class OptionsPanelWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QtMainWindow> window_;
  std::unique_ptr<QtWindowPort> port_;
  std::vector<Told> told_;

  QtOptionsPanel* Panel() const { return window_->options_panel(); }
  QWidget* Field(PanelField field) const { return Panel()->Field(field); }
  QLineEdit* Edit(PanelField field) const { return qobject_cast<QLineEdit*>(Field(field)); }
  QComboBox* Format(std::size_t placeholder) const {
    return qobject_cast<QComboBox*>(Field({kFormat, placeholder}));
  }
  QByteArray Output() const { return QByteArray::fromStdString(port_->GetContent(kOutput)); }
  void Set(EditBoxId box, const char* text) { port_->SetContent(box, text); }
  void Generate() { QTest::mouseClick(window_->Control(kGenerateButton), Qt::LeftButton); }

  // Opens the panel by F2 in the template box, and waits until it has the
  // focus.
  void OpenByF2() {
    QTest::keyClick(window_->Box(kTemplate), Qt::Key_F2);
    QTRY_VERIFY(Panel() != nullptr && Panel()->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(Panel()));
  }

  // Types into a field of the panel after putting the focus there.
  void Type(PanelField field, const char* text) {
    QLineEdit* box = Edit(field);
    box->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
    box->selectAll();
    QTest::keyClicks(box, QString::fromUtf8(text));
  }

 private slots:
  void init() {
    window_ = std::make_unique<QtMainWindow>();
    RunGuardBoxes boxes;
    boxes.ask = [](QWidget*, std::string_view, std::string_view) { return false; };
    boxes.tell = [this](QWidget*, std::string_view caption, std::string_view text) {
      told_.push_back({FromText(caption), FromText(text)});
    };
    port_ = std::make_unique<QtWindowPort>(*window_, boxes);
    told_.clear();
    window_->SetClickHandler([this](CommandId command) { RunCommand(command, *port_); });
    window_->ShowCentred();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  }

  void cleanup() {
    port_.reset();
    window_.reset();
  }

  // The Done-when walk: {1} 步长 4 and {1} 格式 IPv4 with the start list
  // 10.1.0.1 write cmdgen-cli's bytes for --step 4 --format ip4; closed by
  // F2, the plain bytes; opened again, the fields are still there.
  void f2OpensThePanelBesideTheWindowWhoseOptionsApplyWhileShown() {
    const QRect main_before = window_->frameGeometry();
    Set(kStartList, "10.1.0.1");
    Set(kEndNumber, "10.1.0.41");
    OpenByF2();
    QVERIFY(Panel()->isWindow());
    QVERIFY(Panel()->windowFlags().testFlag(Qt::Tool));
    QCOMPARE(Panel()->parentWidget(), static_cast<QWidget*>(window_.get()));
    QCOMPARE(Panel()->windowTitle(), FromText(OptionsPanelLayout().caption));
    QCOMPARE(Panel()->rows(), std::size_t{1});
    // The display is wide enough for the panel on the right of the window.
    QTRY_COMPARE(Panel()->frameGeometry().left(), window_->frameGeometry().right() + 1);
    QCOMPARE(Panel()->frameGeometry().top(), window_->frameGeometry().top());
    QCOMPARE(window_->frameGeometry(), main_before);
    QTRY_COMPARE(QApplication::focusWidget(), Field({kStep, 1}));
    // F2 in the main window with the panel shown goes back to the panel.
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QTest::keyClick(window_->Box(kTemplate), Qt::Key_F2);
    QVERIFY(QTest::qWaitForWindowActive(Panel()));
    QVERIFY(Panel()->isVisible());

    Type({kStep, 1}, "4");
    Format(1)->setCurrentIndex(static_cast<int>(FormatItemOf(NumberBase::kIp4, false, 0)));
    Generate();
    const QStringList boxes = {
        QStringLiteral("-t"), QStringLiteral("vlan {1}\r\nport Ethernet0/0/{2}\r\nquit"),
        QStringLiteral("-s"), QStringLiteral("10.1.0.1"),
        QStringLiteral("-e"), QStringLiteral("10.1.0.41")};
    const QByteArray with_options =
        CliBytes(boxes + QStringList{QStringLiteral("--step"), QStringLiteral("4"),
                                     QStringLiteral("--format"), QStringLiteral("ip4")});
    QVERIFY(
        with_options.startsWith("vlan 10.1.0.1\r\nport Ethernet0/0/{2}\r\nquit\r\n"
                                "vlan 10.1.0.5\r\n"));
    QCOMPARE(Output(), with_options);

    QTest::keyClick(Field({kStep, 1}), Qt::Key_F2);
    QTRY_VERIFY(!Panel()->isVisible());
    QVERIFY(!window_->options_panel_state().shown());
    QVERIFY(window_->isVisible());
    Set(kOutput, "");
    Generate();
    QCOMPARE(Output(), CliBytes(boxes));

    OpenByF2();
    QCOMPARE(Edit({kStep, 1})->text(), QStringLiteral("4"));
    QCOMPARE(Format(1)->currentText(), QStringLiteral("IPv4 地址"));
    Set(kOutput, "");
    Generate();
    QCOMPARE(Output(), with_options);
  }

  // A repeat, a cycle and a number of blocks, typed, give the bytes of
  // --every, --cycle and -n.
  void repeatCycleAndBlocksGiveTheCommandLinesBytes() {
    Set(kTemplate, "interface GigabitEthernet{1}/0/{2}\r\n description {3}");
    Set(kStartList, "1,1,100");
    OpenByF2();
    QCOMPARE(Panel()->rows(), std::size_t{3});
    Type({kEvery, 1}, "4");
    Type({kCycle, 2}, "4");
    Type({kStep, 3}, "10");
    Format(3)->setCurrentIndex(static_cast<int>(FormatItemOf(NumberBase::kDecimal, false, 5)));
    Type({kBlocks, 0}, "12");
    Generate();
    const QByteArray expected =
        CliBytes({QStringLiteral("-t"),
                  QStringLiteral("interface GigabitEthernet{1}/0/{2}\r\n description {3}"),
                  QStringLiteral("-s"), QStringLiteral("1,1,100"), QStringLiteral("-n"),
                  QStringLiteral("12"), QStringLiteral("--every"), QStringLiteral("4"),
                  QStringLiteral("--cycle"), QStringLiteral(",4"), QStringLiteral("--step"),
                  QStringLiteral(",,10"), QStringLiteral("--format"), QStringLiteral(",,05d")});
    QVERIFY(expected.endsWith("interface GigabitEthernet3/0/4\r\n description 00210\r\n"));
    QCOMPARE(Output(), expected);
  }

  // The background's menu has the one item; a box or a button shows none of
  // it. The menu runs inside the event's delivery, so when sendEvent returns
  // it has been shown and closed, or never shown.
  void rightClickOnTheBackgroundOffersThePanel() {
    QStringList items;
    int menus = 0;
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, this, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu == nullptr) return;
      ++menus;
      items.clear();
      for (QAction* action : menu->actions()) items << action->text();
      menu->setActiveAction(menu->actions().value(0));
      QTest::keyClick(menu, Qt::Key_Return);
    });
    poll.start();
    const auto right_click = [](QWidget* widget, QPoint at) {
      QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
      QApplication::sendEvent(widget, &event);
    };

    for (const std::string_view control : {kGenerateButton, kCopyButton}) {
      right_click(window_->Control(control), QPoint(5, 5));
    }
    QCOMPARE(menus, 0);
    QVERIFY(Panel() == nullptr || !Panel()->isVisible());

    // The usage note is background, and so is the gap beside the output box.
    right_click(window_->Control(kNoteLabel), QPoint(10, 10));
    QCOMPARE(menus, 1);
    QCOMPARE(items, QStringList{FromText(kOpenPanelMenuItem)});
    QTRY_VERIFY(Panel() != nullptr && Panel()->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(Panel()));

    // Esc closes the panel, not the program.
    QTRY_VERIFY(Panel()->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!Panel()->isVisible());
    QVERIFY(window_->isVisible());

    const ControlLayout* output = FindEditBox(MainWindowLayout(), kOutput);
    right_click(window_.get(), QPoint(output->left + output->width + 8, 200));
    QCOMPARE(menus, 2);
    QTRY_VERIFY(Panel()->isVisible());
    // Its close button's request closes it too.
    Panel()->close();
    QTRY_VERIFY(!Panel()->isVisible());
    QVERIFY(!window_->options_panel_state().shown());
  }

  // A refused field is marked with its problem in the status line as the
  // user leaves it; Generate names it in the refusal and writes nothing.
  void aRefusedFieldNamesItselfAndNothingIsWritten() {
    Set(kOutput, "kept");
    OpenByF2();
    Type({kStep, 1}, "abc");
    QTest::keyClick(Field({kStep, 1}), Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), Field({kFormat, 1}));
    const QString problem = QStringLiteral("{1} 步长：“abc”不是数字。");
    QTRY_COMPARE(Panel()->StatusLine()->text(), problem);
    QVERIFY(Field({kStep, 1})->property("refused").toBool());
    QVERIFY(!Field({kFormat, 1})->property("refused").toBool());

    Generate();
    QCOMPARE(told_.size(), std::size_t{1});
    QCOMPARE(told_[0].caption, FromText(kRunRefusalCaption));
    QCOMPARE(told_[0].text, problem + QStringLiteral("\r\n\r\n") + FromText(kRunCancelled));
    QCOMPARE(Output(), QByteArray("kept"));
    // Typed again but not left, the field is marked by the refusal itself.
    Type({kStep, 1}, "x");
    Panel()->StatusLine()->clear();
    Generate();
    QCOMPARE(Panel()->StatusLine()->text(), QStringLiteral("{1} 步长：“x”不是数字。"));
    QVERIFY(Field({kStep, 1})->property("refused").toBool());

    // Mended, the mark and the line go as the user leaves the field again.
    Type({kStep, 1}, "2");
    QTest::keyClick(Field({kStep, 1}), Qt::Key_Tab);
    QTRY_COMPARE(Panel()->StatusLine()->text(), QString());
    QVERIFY(!Field({kStep, 1})->property("refused").toBool());

    // A problem the run plan finds names its field as well: a cycle of {1}
    // needs 块数.
    Type({kCycle, 1}, "3");
    QTest::keyClick(Field({kCycle, 1}), Qt::Key_Tab);
    QTRY_VERIFY(Field({kCycle, 1})->property("refused").toBool());
    QVERIFY(Panel()->StatusLine()->text().startsWith(QStringLiteral("{1} 循环：")));
  }

  // Rows follow the start box and keep their fields by placeholder; the
  // fields are named and ordered row by row; Enter moves nothing.
  void rowsFollowTheStartBoxAndTabGoesRowByRow() {
    Set(kStartList, "1,2,3");
    OpenByF2();
    QCOMPARE(Panel()->rows(), std::size_t{3});
    Type({kStep, 3}, "7");
    Set(kStartList, "1");
    QTRY_COMPARE(Panel()->rows(), std::size_t{1});
    QCOMPARE(Field({kStep, 3}), nullptr);
    Set(kStartList, "1,2,3");
    QTRY_COMPARE(Panel()->rows(), std::size_t{3});
    QCOMPARE(Edit({kStep, 3})->text(), QStringLiteral("7"));

    const std::vector<PanelField> order = PanelTabOrder(3);
    for (const PanelField field : order) {
      QCOMPARE(Field(field)->accessibleName(), FromText(PanelAccessibleName(field)));
    }
    Field(order.front())->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), Field(order.front()));
    for (std::size_t i = 1; i <= order.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QTRY_COMPARE(QApplication::focusWidget(), Field(order[i % order.size()]));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    QTRY_COMPARE(QApplication::focusWidget(), Field(order.back()));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), Field(order.back()));
    QVERIFY(Panel()->isVisible());

    // Many rows scroll, and Tab brings the field it reaches into view.
    Set(kStartList, "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20");
    QTRY_COMPARE(Panel()->rows(), std::size_t{20});
    QWidget* last = Field({kCycle, 20});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    QTRY_COMPARE(QApplication::focusWidget(), last);
    QWidget* viewport = last->parentWidget()->parentWidget();
    const auto shown = [&] { return QRect(last->mapTo(viewport, QPoint(0, 0)), last->size()); };
    QTRY_VERIFY2(viewport->rect().contains(shown()), qPrintable(QStringLiteral("%1,%2 in %3x%4")
                                                                    .arg(shown().x())
                                                                    .arg(shown().y())
                                                                    .arg(viewport->width())
                                                                    .arg(viewport->height())));
  }
};

}  // namespace cmdgen

QTEST_MAIN(cmdgen::OptionsPanelWindowTest)
#include "options_panel_window_test.moc"
