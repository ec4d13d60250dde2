// The window commands' port onto the Win32 main window and the clipboard.
#ifndef CMDGEN_WINDOW_WIN32_WIN32_WINDOW_PORT_H_
#define CMDGEN_WINDOW_WIN32_WIN32_WINDOW_PORT_H_

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "window/commands.h"

namespace cmdgen::win32 {

class MainWindow;

/// Reaches the boxes of a MainWindow and the clipboard as
/// CF_TEXT. Texts crossing the port are in the ANSI code page with "\r\n"
/// line breaks, as the edit boxes keep them; its questions and notices,
/// UTF-8 like the layout's texts, are converted for their message boxes,
/// which the window owns.
class Win32WindowPort final : public WindowPort {
 public:
  explicit Win32WindowPort(MainWindow& window);

  Text GetContent(EditBoxId box) override;
  void SetContent(EditBoxId box, std::string_view text) override;
  /// Throws AllocationFailure, with the size of the text, when the box cannot
  /// take the whole text, rather than cut the output silently.
  void AppendText(EditBoxId box, std::string_view text) override;
  /// False when the clipboard cannot be opened, the block cannot be had or
  /// the clipboard does not take it; a block it does not take is freed.
  bool SetClipboardText(std::string_view text) override;
  Encoding TextEncoding() const override { return encoding_; }
  /// A message box owned by the window, with Yes and No, No the default.
  bool AskToContinue(std::string_view question) override;
  /// A message box owned by the window, with the warning icon and OK.
  void ShowRefusal(std::string_view message) override;
  /// Win32EditMemory (window/box_memory.h) for what the output box holds.
  std::optional<std::uint64_t> OutputMemoryFor(std::uint64_t bytes, std::uint64_t lines) override;
  /// AvailableMemory (window/platform/memory.h).
  std::optional<std::uint64_t> AvailableMemoryBytes() const override;
  /// The wait cursor, with SetCursor; false puts back the cursor before it.
  void ShowBusy(bool busy) noexcept override;
  /// The main window's run-options panel.
  const OptionsPanelState* RunOptionsPanel() const override;

 private:
  MainWindow& window_;
  Encoding encoding_;
  // The cursor that the busy pointer replaced.
  HCURSOR cursor_before_busy_ = nullptr;
};

}  // namespace cmdgen::win32

#endif  // CMDGEN_WINDOW_WIN32_WIN32_WINDOW_PORT_H_
