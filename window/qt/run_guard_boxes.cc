#include "window/qt/run_guard_boxes.h"

#include <QAbstractButton>
#include <QMessageBox>

#include "window/qt/box_text.h"
#include "window/run_guard.h"

namespace cmdgen {
namespace {

// The window's language is Chinese, and the program loads no translation of
// Qt's own button texts, so the buttons take the window core's names, with
// the mnemonics that Chinese Windows gives them.
void NameButton(QMessageBox& box, QMessageBox::StandardButton which, std::string_view text) {
  if (QAbstractButton* button = box.button(which)) button->setText(FromText(text));
}

}  // namespace

bool AskInMessageBox(QWidget* parent, std::string_view caption, std::string_view text) {
  QMessageBox box(QMessageBox::Question, FromText(caption), MultiLineWidgetText(text),
                  QMessageBox::Yes | QMessageBox::No, parent);
  box.setObjectName(QStringLiteral("RunQuestion"));
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  NameButton(box, QMessageBox::Yes, kRunQuestionYes);
  NameButton(box, QMessageBox::No, kRunQuestionNo);
  // A slip of Enter or Esc must not start a run of millions of blocks.
  box.setDefaultButton(QMessageBox::No);
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

void TellInMessageBox(QWidget* parent, std::string_view caption, std::string_view text) {
  QMessageBox box(QMessageBox::Warning, FromText(caption), MultiLineWidgetText(text),
                  QMessageBox::Ok, parent);
  box.setObjectName(QStringLiteral("RunRefusal"));
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  NameButton(box, QMessageBox::Ok, kRunRefusalOk);
  box.exec();
}

RunGuardBoxes RealRunGuardBoxes() { return {&AskInMessageBox, &TellInMessageBox}; }

}  // namespace cmdgen
