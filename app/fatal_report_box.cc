#include "app/fatal_report_box.h"

#include <QMessageBox>

#include "window/qt/box_text.h"

namespace cmdgen {

void ShowFatalReportBox(std::string_view caption, std::string_view text) {
  // No owner window: the box stands on its own, modal to the whole program.
  QMessageBox box(QMessageBox::Critical, FromText(caption), MultiLineWidgetText(text),
                  QMessageBox::Ok, nullptr);
  box.setObjectName(QStringLiteral("FatalReport"));
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

}  // namespace cmdgen
