#include "window/win32/win32_window_port.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "window/allocation.h"
#include "window/box_memory.h"
#include "window/platform/memory.h"
#include "window/run_guard.h"
#include "window/win32/ansi.h"
#include "window/win32/main_window.h"

namespace cmdgen::win32 {

Win32WindowPort::Win32WindowPort(MainWindow& window) : window_(window), encoding_(AnsiEncoding()) {}

Text Win32WindowPort::GetContent(EditBoxId box) {
  HWND hwnd = window_.Box(box);
  if (hwnd == nullptr) return {};
  const int length = GetWindowTextLengthA(hwnd);
  if (length <= 0) return {};
  Text text(static_cast<std::size_t>(length), '\0');
  // The length may overstate the text of a box that keeps it in UTF-16; the
  // count copied is the true one. The terminating NUL goes to text[length].
  const int copied = GetWindowTextA(hwnd, text.data(), length + 1);
  text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
  return text;
}

void Win32WindowPort::SetContent(EditBoxId box, std::string_view text) {
  HWND hwnd = window_.Box(box);
  if (hwnd == nullptr) return;
  const std::string terminated(text);
  SetWindowTextA(hwnd, terminated.c_str());
}

void Win32WindowPort::AppendText(EditBoxId box, std::string_view text) {
  HWND hwnd = window_.Box(box);
  if (hwnd == nullptr) return;
  const LRESULT end = SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0);
  SendMessageA(hwnd, EM_SETSEL, static_cast<WPARAM>(end), end);
  SendMessageA(hwnd, EM_SCROLLCARET, 0, 0);
  const std::string terminated(text);
  // Only this insertion's refusal counts.
  window_.TakeInsertionRefused();
  // FALSE: the insertion is not recorded for undo.
  SendMessageA(hwnd, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(terminated.c_str()));
  // A box that is full or out of memory keeps only part of the text and says
  // so with EN_MAXTEXT or EN_ERRSPACE; cutting the output without a word
  // would hand the user wrong commands.
  if (window_.TakeInsertionRefused()) throw AllocationFailure(text.size());
}

bool Win32WindowPort::SetClipboardText(std::string_view text) {
  if (!OpenClipboard(nullptr)) return false;
  EmptyClipboard();
  bool result = false;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, text.size() + 1);
  if (block != nullptr) {
    if (void* bytes = GlobalLock(block)) {
      std::memcpy(bytes, text.data(), text.size());
      static_cast<char*>(bytes)[text.size()] = '\0';
      GlobalUnlock(block);
      // The clipboard owns the block once it has taken it; a block it
      // refused is still the program's to free.
      result = SetClipboardData(CF_TEXT, block) != nullptr;
    }
    if (!result) GlobalFree(block);
  }
  CloseClipboard();
  return result;
}

bool Win32WindowPort::AskToContinue(std::string_view question) {
  const std::string text = Utf8ToAnsi(question);
  const std::string caption = Utf8ToAnsi(kRunQuestionCaption);
  // MB_DEFBUTTON2: a slip of Enter must not start a run of millions of blocks.
  return MessageBoxA(window_.handle(), text.c_str(), caption.c_str(),
                     MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

void Win32WindowPort::ShowRefusal(std::string_view message) {
  const std::string text = Utf8ToAnsi(message);
  const std::string caption = Utf8ToAnsi(kRunRefusalCaption);
  MessageBoxA(window_.handle(), text.c_str(), caption.c_str(), MB_OK | MB_ICONWARNING);
}

std::optional<std::uint64_t> Win32WindowPort::OutputMemoryFor(std::uint64_t bytes,
                                                              std::uint64_t lines) {
  HWND output = window_.Box(EditBoxId::kOutput);
  const int length = output == nullptr ? 0 : GetWindowTextLengthA(output);
  return Win32EditMemory(static_cast<std::uint64_t>(std::max(length, 0)), bytes, lines);
}

std::optional<std::uint64_t> Win32WindowPort::AvailableMemoryBytes() const {
  return AvailableMemory();
}

void Win32WindowPort::ShowBusy(bool busy) noexcept {
  // No message is handled while the run lasts, so no WM_SETCURSOR puts the
  // class cursor back before the run ends.
  if (busy) {
    cursor_before_busy_ = SetCursor(LoadCursor(nullptr, IDC_WAIT));
  } else {
    SetCursor(cursor_before_busy_);
    cursor_before_busy_ = nullptr;
  }
}

const OptionsPanelState* Win32WindowPort::RunOptionsPanel() const {
  return &window_.options_panel_state();
}

}  // namespace cmdgen::win32
