// A window of plain strings for the commands' tests: its edit boxes start with
// the layout's initial texts, and it records every call that changes
// something or asks the user.
#ifndef CMDGEN_TESTS_SUPPORT_FAKE_WINDOW_PORT_H_
#define CMDGEN_TESTS_SUPPORT_FAKE_WINDOW_PORT_H_

#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "window/commands.h"

namespace cmdgen {

/// Multi-line boxes keep "\r\n" like the real ones. Each call is logged in
/// `calls`: "set BOX", "append BOX" (BOX being template, output, start list
/// or end number), "clipboard", "ask", "refuse", "busy", "idle".
/// FakeWindowPort().GetContent(EditBoxId::kEndNumber) -> "1146"
class FakeWindowPort final : public WindowPort {
 public:
  FakeWindowPort();

  Text GetContent(EditBoxId box) override;
  void SetContent(EditBoxId box, std::string_view text) override;
  /// Throws AllocationFailure instead when `fail_appends` is set.
  void AppendText(EditBoxId box, std::string_view text) override;
  /// Keeps the text and answers `clipboard_works`.
  bool SetClipboardText(std::string_view text) override;
  Encoding TextEncoding() const override { return Encoding::kUtf8; }
  /// Keeps the question and answers `answer`.
  bool AskToContinue(std::string_view question) override;
  void ShowRefusal(std::string_view message) override;
  /// Keeps what it is asked in `weighed`; bytes * kMemoryPerByte + lines *
  /// kMemoryPerLine, nothing above `capacity` bytes.
  std::optional<std::uint64_t> OutputMemoryFor(std::uint64_t bytes, std::uint64_t lines) override;
  std::optional<std::uint64_t> AvailableMemoryBytes() const override { return available; }
  void ShowBusy(bool busy) noexcept override;

  static constexpr std::uint64_t kMemoryPerByte = 8;
  static constexpr std::uint64_t kMemoryPerLine = 200;

  std::map<EditBoxId, Text> boxes;
  std::vector<std::string> calls;
  /// The size of each text appended, in order.
  std::vector<std::size_t> appended_sizes;
  Text clipboard = "before";
  bool clipboard_works = true;
  bool fail_appends = false;
  bool answer = false;
  std::vector<Text> questions;
  std::vector<Text> refusals;
  std::uint64_t capacity = std::numeric_limits<std::uint64_t>::max();
  std::optional<std::uint64_t> available = std::uint64_t{1} << 40;
  /// The bytes and lines of the last OutputMemoryFor.
  std::optional<std::pair<std::uint64_t, std::uint64_t>> weighed;
  /// When not 0, reading the output box makes a text of this many bytes
  /// instead, so that a test can make that request for memory fail.
  std::size_t output_read_size = 0;
};

}  // namespace cmdgen

#endif  // CMDGEN_TESTS_SUPPORT_FAKE_WINDOW_PORT_H_
