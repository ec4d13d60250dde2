#include "window/qt/qt_window_port.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <new>

#include "window/allocation.h"
#include "window/box_memory.h"
#include "window/platform/memory.h"
#include "window/qt/box_text.h"
#include "window/qt/main_window.h"
#include "window/run_guard.h"

namespace cmdgen {
namespace {

// Qt reports a failed allocation as a plain std::bad_alloc; give it the size
// that was asked of Qt, which is about two bytes per character of UTF-16.
template <typename F>
auto WithQtMemory(std::size_t characters, F&& f) -> decltype(f()) {
  try {
    return f();
  } catch (const AllocationFailure&) {
    throw;
  } catch (const std::bad_alloc&) {
    throw AllocationFailure(characters * sizeof(char16_t));
  }
}

// Puts the caret at the end (giving up whatever the user had selected) and
// inserts the text there; the box then scrolls to show the caret after it.
// Nothing else moves the caret or the view meanwhile, so scrolling once
// after the insertion shows what scrolling before it and after it would.
void AppendToMultiLine(QPlainTextEdit& box, std::string_view text) {
  QTextCursor cursor = box.textCursor();
  cursor.movePosition(QTextCursor::End);
  box.setTextCursor(cursor);
  // Turning the undo history off for the insertion keeps it out of the
  // history; it also empties the history, so that no earlier step can be
  // undone across text it never saw.
  QTextDocument& document = *box.document();
  document.setUndoRedoEnabled(false);
  // The cursor makes one line break of each "\r\n", and of each "\r" or "\n"
  // that stands alone, just as MultiLineWidgetText does; the text goes in as
  // it stands, without a second pass over it.
  if (!text.empty()) {
    WithQtMemory(text.size(), [&] { cursor.insertText(FromText(text)); });
  }
  document.setUndoRedoEnabled(true);
  box.setTextCursor(cursor);
  box.ensureCursorVisible();
}

void AppendToOneLine(QLineEdit& box, std::string_view text) {
  box.deselect();
  if (!text.empty()) box.setText(box.text() + FromText(text));
  box.end(false);
}

}  // namespace

Text QtWindowPort::GetContent(EditBoxId box) {
  QWidget* widget = window_.Box(box);
  if (auto* multi = qobject_cast<QPlainTextEdit*>(widget)) {
    const auto characters = static_cast<std::size_t>(multi->document()->characterCount());
    return WithQtMemory(characters, [&] { return MultiLineContent(*multi->document()); });
  }
  if (auto* one = qobject_cast<QLineEdit*>(widget)) {
    const auto characters = static_cast<std::size_t>(one->text().size());
    return WithQtMemory(characters, [&] { return ToText(one->text()); });
  }
  return {};
}

void QtWindowPort::SetContent(EditBoxId box, std::string_view text) {
  QWidget* widget = window_.Box(box);
  WithQtMemory(text.size(), [&] {
    if (auto* multi = qobject_cast<QPlainTextEdit*>(widget)) {
      multi->setPlainText(MultiLineWidgetText(text));
    } else if (auto* one = qobject_cast<QLineEdit*>(widget)) {
      one->setText(FromText(text));
    }
  });
}

void QtWindowPort::AppendText(EditBoxId box, std::string_view text) {
  QWidget* widget = window_.Box(box);
  if (auto* multi = qobject_cast<QPlainTextEdit*>(widget)) {
    AppendToMultiLine(*multi, text);
  } else if (auto* one = qobject_cast<QLineEdit*>(widget)) {
    WithQtMemory(text.size(), [&] { AppendToOneLine(*one, text); });
  }
}

bool QtWindowPort::SetClipboardText(std::string_view text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return false;
  const QString value = WithQtMemory(text.size(), [&] { return FromText(text); });
  clipboard->setText(value, QClipboard::Clipboard);
  // Where the platform tells ownership (X11, Windows) that settles it;
  // elsewhere the clipboard is read back.
  return clipboard->ownsClipboard() || clipboard->text(QClipboard::Clipboard) == value;
}

bool QtWindowPort::AskToContinue(std::string_view question) {
  return boxes_.ask(&window_, kRunQuestionCaption, question);
}

void QtWindowPort::ShowRefusal(std::string_view message) {
  boxes_.tell(&window_, kRunRefusalCaption, message);
}

std::optional<std::uint64_t> QtWindowPort::OutputMemoryFor(std::uint64_t bytes,
                                                           std::uint64_t lines) {
  const auto* output = qobject_cast<QPlainTextEdit*>(window_.Box(EditBoxId::kOutput));
  const auto held =
      output == nullptr ? 0 : static_cast<std::uint64_t>(output->document()->characterCount());
  return QtBoxMemory(held, bytes, lines);
}

std::optional<std::uint64_t> QtWindowPort::AvailableMemoryBytes() const {
  return AvailableMemory();
}

void QtWindowPort::ShowBusy(bool busy) noexcept {
  try {
    if (!busy) {
      QGuiApplication::restoreOverrideCursor();
      return;
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The new cursor reaches the window system only when its connection is
    // flushed, which the event loop does. Input waits meanwhile, so that no
    // click runs a command inside this one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  } catch (...) {
    // Only the pointer's look is lost; the run goes on.
  }
}

const OptionsPanelState* QtWindowPort::RunOptionsPanel() const {
  return &window_.options_panel_state();
}

}  // namespace cmdgen
