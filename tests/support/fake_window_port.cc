/*
 * Stands in for the window in tests: it keeps each edit box's text in a map seeded from the main
 * window layout, logs every call in order in `calls`, and returns whatever its fields are set to,
 * such as `answer`, `clipboard_works`, `fail_appends` and `capacity`.
 */
#include "tests/support/fake_window_port.h"

#include "window/allocation.h"
#include "window/layout.h"

namespace cmdgen {
namespace {

// Builds a log entry such as "append output"; a box the switch does not name logs the bare call.
std::string Called(std::string_view call, EditBoxId box) {
  switch (box) {
    case EditBoxId::kTemplate:
      return std::string(call) + " template";
    case EditBoxId::kOutput:
      return std::string(call) + " output";
    case EditBoxId::kStartList:
      return std::string(call) + " start list";
    case EditBoxId::kEndNumber:
      return std::string(call) + " end number";
  }
  return std::string(call);
}

}  // namespace

FakeWindowPort::FakeWindowPort() {
  for (const ControlLayout& control : MainWindowLayout().controls) {
    if (control.edit_box) boxes[*control.edit_box] = std::string(control.initial_text);
  }
}

Text FakeWindowPort::GetContent(EditBoxId box) {
  // A nonzero `output_read_size` makes the output read back as that many 'x' bytes, faking a large
  // output without storing it.
  if (box == EditBoxId::kOutput && output_read_size > 0) return Text(output_read_size, 'x');
  return boxes.at(box);
}

void FakeWindowPort::SetContent(EditBoxId box, std::string_view text) {
  calls.push_back(Called("set", box));
  boxes.at(box) = text;
}

void FakeWindowPort::AppendText(EditBoxId box, std::string_view text) {
  calls.push_back(Called("append", box));
  // The call is logged before the throw, so a failed append shows in `calls` but not in
  // `appended_sizes` or the box.
  if (fail_appends) throw AllocationFailure(text.size());
  appended_sizes.push_back(text.size());
  boxes.at(box).append(text);
}

bool FakeWindowPort::SetClipboardText(std::string_view text) {
  calls.push_back("clipboard");
  clipboard = text;
  return clipboard_works;
}

bool FakeWindowPort::AskToContinue(std::string_view question) {
  calls.push_back("ask");
  questions.emplace_back(question);
  return answer;
}

void FakeWindowPort::ShowRefusal(std::string_view message) {
  calls.push_back("refuse");
  refusals.emplace_back(message);
}

std::optional<std::uint64_t> FakeWindowPort::OutputMemoryFor(std::uint64_t bytes,
                                                             std::uint64_t lines) {
  // Every request is recorded, even refused ones; with 10 bytes and 2 lines under `capacity`, the
  // result is 10 * kMemoryPerByte + 2 * kMemoryPerLine.
  weighed.emplace(bytes, lines);
  if (bytes > capacity) return std::nullopt;
  return bytes * kMemoryPerByte + lines * kMemoryPerLine;
}

void FakeWindowPort::ShowBusy(bool busy) noexcept { calls.push_back(busy ? "busy" : "idle"); }

}  // namespace cmdgen
