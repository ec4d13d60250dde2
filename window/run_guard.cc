/*
 * Decides from a run's measured size whether a Generate run or a browser page run goes ahead, asks
 * first, or is refused, and builds the Chinese question and refusal texts. DecideRun and
 * DecidePageRun pick the case. RunQuestion, RunRefusal and PageRunRefusal all begin with SizeText,
 * which formats its figures through FormatCount and FormatBytes. ShowsBusyPointer and
 * ShowsPageBusy are separate thresholds for the wait cursor.
 */
#include "window/run_guard.h"

#include <string>

#include "window/box_memory.h"

namespace cmdgen {
namespace {

Text SizeText(const RunMeasure& size) {
  return "本次将生成 " + FormatCount(static_cast<std::uint64_t>(size.blocks)) + " 个块（" +
         (size.exact ? "约 " : "最多约 ") + FormatBytes(size.bytes) + " 文本）";
}

}  // namespace

RunDecision DecideRun(const RunMeasure& size, std::optional<std::uint64_t> memory_needed,
                      std::optional<std::uint64_t> memory_available) {
  // An empty run goes ahead before any memory check, even when memory_needed is empty.
  if (size.blocks <= 0) return RunDecision::kGo;
  // The order is a capacity refusal, then a memory refusal, then the question. Unknown available
  // memory never refuses.
  if (!memory_needed) return RunDecision::kRefuseCapacity;
  if (memory_available && *memory_needed > *memory_available) return RunDecision::kRefuseMemory;
  if (size.blocks > kAskAboveBlocks || size.bytes > kAskAboveBytes) {
    return RunDecision::kAsk;
  }
  return RunDecision::kGo;
}

bool ShowsBusyPointer(const RunMeasure& size) {
  return size.line_breaks >= kBusyFromLines || size.bytes >= kBusyFromBytes;
}

Text RunQuestion(const RunMeasure& size) {
  return SizeText(size) + "，可能需要很长时间，其间窗口无法操作。\r\n\r\n是否继续？";
}

Text RunRefusal(const RunMeasure& size, RunDecision decision,
                std::optional<std::uint64_t> memory_needed,
                std::optional<std::uint64_t> memory_available) {
  Text text = SizeText(size);
  // Without both memory figures, even kRefuseMemory gets the capacity text.
  if (decision == RunDecision::kRefuseMemory && memory_needed && memory_available) {
    text += "，约需 " + FormatBytes(*memory_needed) + " 内存，超出本机可用内存（约 " +
            FormatBytes(*memory_available) + "）。";
  } else {
    text += "，超出输出框所能容纳的文本量。";
  }
  text += "\r\n\r\n";
  text += kRunCancelled;
  return text;
}

RunDecision DecidePageRun(const RunMeasure& size, PageSink sink) {
  if (size.blocks <= 0) return RunDecision::kGo;
  if (sink == PageSink::kOutputBox) {
    if (size.line_breaks > kPageBoxRefuseAboveLines || size.bytes > kPageBoxRefuseAboveBytes) {
      return RunDecision::kRefuseCapacity;
    }
    if (size.line_breaks > kPageBoxAskAboveLines || size.bytes > kPageBoxAskAboveBytes) {
      return RunDecision::kAsk;
    }
  } else {
    if (size.bytes > kPageFileRefuseAboveBytes) return RunDecision::kRefuseCapacity;
    if (size.bytes > kPageFileAskAboveBytes) return RunDecision::kAsk;
  }
  // A run within the sink's limits still asks when it has more than kAskAboveBlocks blocks.
  return size.blocks > kAskAboveBlocks ? RunDecision::kAsk : RunDecision::kGo;
}

bool ShowsPageBusy(const RunMeasure& size) {
  return size.line_breaks >= kPageBusyFromLines || size.bytes >= kPageBusyFromBytes;
}

Text PageRunRefusal(const RunMeasure& size, PageSink sink) {
  if (sink == PageSink::kOutputBox) {
    return RunRefusal(size, RunDecision::kRefuseCapacity, std::nullopt, std::nullopt) +
           "可点“保存为文件”（Ctrl+S）把全部内容直接存为文本文件。";
  }
  return SizeText(size) + "，超出本页所能保存的文件大小（" +
         FormatBytes(kPageFileRefuseAboveBytes) + "）。\r\n\r\n已取消，未保存文件。";
}

Text FormatCount(std::uint64_t count) {
  const Text digits = std::to_string(count);
  Text grouped;
  grouped.reserve(digits.size() + digits.size() / 3);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before each digit whose count of remaining digits is a multiple of three.
    // "1234567" has 7 digits, so commas go before index 1 (6 left) and index 4 (3 left), giving
    // "1,234,567".
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

Text FormatBytes(std::uint64_t bytes) {
  static constexpr const char* kUnits[] = {"KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
  if (bytes < 1024) return std::to_string(bytes) + " 字节";
  std::size_t unit_index = 0;
  std::uint64_t unit = 1024;
  // The unit grows while at least 1024 of it fit, stopping at EiB.
  while (unit_index + 1 < std::size(kUnits) && bytes / unit >= 1024) {
    unit <<= 10;
    ++unit_index;
  }
  // Whole units, or tenths below 10, rounded half up and reckoned in
  // integers: no locale can change the decimal point, and nothing overflows.
  const std::uint64_t whole = bytes / unit;
  const std::uint64_t rest = bytes % unit;
  const std::string_view name = kUnits[unit_index];
  if (whole >= 10) return std::to_string(whole + (rest >= unit / 2 ? 1 : 0)) + " " + Text(name);
  // The rest is counted in 1/1024 of the unit, then rounded to tenths. For 3.5 MiB: whole=3,
  // rest/1024=512, (5120+512)/1024=5, so tenths=35 and the text is "3.5 MiB".
  const std::uint64_t tenths = whole * 10 + (rest / (unit / 1024) * 10 + 512) / 1024;
  return std::to_string(tenths / 10) + "." + static_cast<char>('0' + tenths % 10) + " " +
         Text(name);
}

}  // namespace cmdgen
