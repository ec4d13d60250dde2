// The window commands' port onto the Qt main window and the system clipboard.
#ifndef CMDGEN_WINDOW_QT_QT_WINDOW_PORT_H_
#define CMDGEN_WINDOW_QT_QT_WINDOW_PORT_H_

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "window/commands.h"
#include "window/qt/run_guard_boxes.h"

namespace cmdgen {

class QtMainWindow;

/// Reaches the boxes of a QtMainWindow and the clipboard through
/// QClipboard. Texts are UTF-8; the lines of a multi-line box are separated
/// by "\r\n" here, whatever the widget keeps. A failure to get memory inside
/// Qt is thrown as AllocationFailure with the size asked of Qt. Its
/// questions and notices are modal over the window, shown through `boxes`.
class QtWindowPort final : public WindowPort {
 public:
  explicit QtWindowPort(QtMainWindow& window, RunGuardBoxes boxes = RealRunGuardBoxes())
      : window_(window), boxes_(std::move(boxes)) {}

  Text GetContent(EditBoxId box) override;
  void SetContent(EditBoxId box, std::string_view text) override;
  void AppendText(EditBoxId box, std::string_view text) override;
  bool SetClipboardText(std::string_view text) override;
  Encoding TextEncoding() const override { return Encoding::kUtf8; }
  bool AskToContinue(std::string_view question) override;
  void ShowRefusal(std::string_view message) override;
  /// QtBoxMemory (window/box_memory.h) for what the output box holds.
  std::optional<std::uint64_t> OutputMemoryFor(std::uint64_t bytes, std::uint64_t lines) override;
  std::optional<std::uint64_t> AvailableMemoryBytes() const override;
  /// Sets Qt's override cursor to the wait cursor, and handles the pending
  /// events other than user input so that it reaches the display; false
  /// restores the cursor before it.
  void ShowBusy(bool busy) noexcept override;
  /// The main window's run-options panel.
  const OptionsPanelState* RunOptionsPanel() const override;

 private:
  QtMainWindow& window_;
  RunGuardBoxes boxes_;
};

}  // namespace cmdgen

#endif  // CMDGEN_WINDOW_QT_QT_WINDOW_PORT_H_
