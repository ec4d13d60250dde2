// The look before a Generate run: given what it would add to the output box,
// as the engine's run plan measures it, whether it goes ahead at once, asks
// the user first, or cannot go ahead.
#ifndef CMDGEN_WINDOW_RUN_GUARD_H_
#define CMDGEN_WINDOW_RUN_GUARD_H_

#include <cstdint>
#include <optional>
#include <string_view>

#include "generation/run_plan.h"
#include "generation/text.h"

namespace cmdgen {

/// A run of more blocks than this asks the user first.
inline constexpr std::int64_t kAskAboveBlocks = 1'000'000;

/// A run of more bytes of text than this (64 MiB) asks the user first.
inline constexpr std::uint64_t kAskAboveBytes = std::uint64_t{64} << 20;

/// A run of at least this many line breaks, or at least kBusyFromBytes of text,
/// shows the busy pointer: about a tenth of a second of work for the output
/// box, where a wait begins to be felt.
inline constexpr std::uint64_t kBusyFromLines = 25'000;
inline constexpr std::uint64_t kBusyFromBytes = std::uint64_t{1} << 20;

/// The caption of the question before a very large run.
inline constexpr std::string_view kRunQuestionCaption = "确认";

/// The caption of the notice that a run does not go ahead.
inline constexpr std::string_view kRunRefusalCaption = "提示";

/// The buttons of the question, as Chinese Windows names them in its message
/// boxes: "&" marks the key that chooses the button.
inline constexpr std::string_view kRunQuestionYes = "是(&Y)";
inline constexpr std::string_view kRunQuestionNo = "否(&N)";

/// The last words of every notice of a run that does not go ahead.
inline constexpr std::string_view kRunCancelled = "已取消，输出框未作改动。";

/// The one button of the notice.
inline constexpr std::string_view kRunRefusalOk = "确定";

enum class RunDecision {
  kGo,              // run at once
  kAsk,             // ask the user, with No as the default
  kRefuseMemory,    // the machine cannot give the output box the memory
  kRefuseCapacity,  // the output box cannot hold that much text at all
};

/// The decision for a run of that size, as the run plan measures what it adds
/// to the output box (RunPlan::Measure with "\r\n" after each block, exact or
/// a bound never below the truth). `memory_needed` is what the output box needs to
/// take the run, nothing when it cannot hold that much whatever the memory;
/// `memory_available` is what the machine can still give, nothing when that
/// is not known. A refusal wins over the question.
/// DecideRun({1'000'001, 38'000'038, 1'000'001}, 500 << 20, 8ull << 30) -> kAsk
RunDecision DecideRun(const RunMeasure& size, std::optional<std::uint64_t> memory_needed,
                      std::optional<std::uint64_t> memory_available);

/// True when the run is long enough to show the busy pointer.
/// ShowsBusyPointer({23, 874, 69}) -> false
bool ShowsBusyPointer(const RunMeasure& size);

/// The question before a very large run; a size that is only a bound reads
/// "最多约" (at most about) instead of "约" (about).
/// RunQuestion({2'000'000, 76'000'000, 6'000'000})
///   -> "本次将生成 2,000,000 个块（约 72 MiB 文本），可能需要很长时间，其间窗口无法操作。"
///      "\r\n\r\n是否继续？"
Text RunQuestion(const RunMeasure& size);

/// The notice of a run that does not go ahead: the decision is kRefuseMemory
/// or kRefuseCapacity; the figures of memory are those given to DecideRun.
/// RunRefusal({10'000'000, 380'000'000, 30'000'000}, kRefuseMemory, 5ull << 30, 2ull << 30)
///   -> "本次将生成 10,000,000 个块（约 362 MiB 文本），约需 5.0 GiB 内存，"
///      "超出本机可用内存（约 2.0 GiB）。\r\n\r\n已取消，输出框未作改动。"
Text RunRefusal(const RunMeasure& size, RunDecision decision,
                std::optional<std::uint64_t> memory_needed,
                std::optional<std::uint64_t> memory_available);

/// Where the browser page puts a run: its output box, or a file (保存为文件).
enum class PageSink { kOutputBox, kFile };

/// The browser page's decision for a run, by its own limits
/// (window/box_memory.h): kGo, kAsk, or kRefuseCapacity when the run is too
/// large for the sink. A run of more than kAskAboveBlocks blocks always asks.
/// DecidePageRun({50'001, 1'950'039, 150'003}, PageSink::kOutputBox) -> kAsk
RunDecision DecidePageRun(const RunMeasure& size, PageSink sink);

/// True when the page's run is long enough to show that the page is busy.
/// ShowsPageBusy({4'094, 164'000, 12'282}) -> true
bool ShowsPageBusy(const RunMeasure& size);

/// The page's notice of a run too large for the sink. The output box's names
/// the way that works, 保存为文件.
/// PageRunRefusal({10, 20 << 20, 10}, PageSink::kOutputBox)
///   -> "本次将生成 10 个块（约 20 MiB 文本），超出输出框所能容纳的文本量。\r\n\r\n"
///      "已取消，输出框未作改动。可点“保存为文件”（Ctrl+S）把全部内容直接存为文本文件。"
Text PageRunRefusal(const RunMeasure& size, PageSink sink);

/// A count with its thousands separated by ",".
/// FormatCount(1234567) -> "1,234,567"
Text FormatCount(std::uint64_t count);

/// An amount of memory or text in binary units, one decimal below 10.
/// FormatBytes(3 << 20 | 1 << 19) -> "3.5 MiB"; FormatBytes(64 << 20) -> "64 MiB"
Text FormatBytes(std::uint64_t bytes);

}  // namespace cmdgen

#endif  // CMDGEN_WINDOW_RUN_GUARD_H_
