#include "tests/support/fake_window_port.h"

#include "window/allocation.h"
#include "window/layout.h"

namespace cmdgen {

FakeWindowPort::FakeWindowPort() {
  for (const ControlLayout& control : MainWindowLayout().controls) {
    if (control.kind == ControlKind::kEditBox) {
      boxes[std::string(control.name)] = std::string(control.initial_text);
    }
  }
}

Text FakeWindowPort::GetContent(std::string_view box) {
  if (box == kOutputBox && output_read_size > 0) return Text(output_read_size, 'x');
  return boxes.at(std::string(box));
}

void FakeWindowPort::SetContent(std::string_view box, std::string_view text) {
  calls.push_back("set " + std::string(box));
  boxes.at(std::string(box)) = text;
}

void FakeWindowPort::AppendText(std::string_view box, std::span<const std::string_view> texts) {
  calls.push_back("append " + std::string(box));
  if (fail_appends) throw AllocationFailure(texts.empty() ? 0 : texts.front().size());
  for (std::string_view text : texts) {
    appended_sizes.push_back(text.size());
    boxes.at(std::string(box)).append(text);
  }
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
  if (bytes > capacity) return std::nullopt;
  return bytes * kMemoryPerByte + lines * kMemoryPerLine;
}

void FakeWindowPort::ShowBusy(bool busy) noexcept { calls.push_back(busy ? "busy" : "idle"); }

}  // namespace cmdgen
