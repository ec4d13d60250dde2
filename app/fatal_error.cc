/*
 * Ends the program with a report when it cannot go on. ReportFatalError sets the stopping flag,
 * builds the text, hands it to the current presenter and exits at once. The presenter starts as
 * PresentOnStandardError until SetFatalReportPresenter swaps it.
 * ReportAllocationFailuresOnTerminate routes allocation failures that reach std::terminate into
 * the same report and passes other causes to the handler installed before.
 */
#include "app/fatal_error.h"

#include <unistd.h>  // write, to report when no memory is left

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>

#include "app/stopping.h"
#include "window/allocation.h"

namespace cmdgen {
namespace {

FatalReportPresenter current_presenter = &PresentOnStandardError;

void WriteAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(STDERR_FILENO, bytes.data(), bytes.size());
    // A failed or empty write ends the loop, so a closed descriptor cannot spin it forever.
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

std::terminate_handler previous_terminate = nullptr;

[[noreturn]] void TerminateWithReport() {
  // std::terminate called with no exception in flight skips the report and goes to the earlier
  // handler.
  if (const std::exception_ptr exception = std::current_exception()) {
    std::size_t bytes = 0;
    bool memory = true;
    try {
      std::rethrow_exception(exception);
    } catch (const AllocationFailure& failure) {
      bytes = failure.bytes();
    } catch (const std::bad_alloc&) {
    } catch (...) {
      memory = false;
    }
    // ReportFatalError never returns, so a memory failure never reaches the earlier handler.
    if (memory) ReportFatalError(0, AllocationFailureMessage(bytes));
  }
  if (previous_terminate != nullptr) previous_terminate();
  std::abort();
}

}  // namespace

void ReportAllocationFailuresOnTerminate() {
  const std::terminate_handler previous = std::set_terminate(&TerminateWithReport);
  // A second call must not record this handler as its own predecessor, or terminate would call
  // itself.
  if (previous != &TerminateWithReport) previous_terminate = previous;
}

Text FatalReportText(std::int32_t code, std::string_view message) {
  Text text = "运行时出错!\r\n\r\n";
  if (code != 0) {
    text += "错误代码：";
    text += std::to_string(code);
    text += "\r\n\r\n";
  }
  if (!message.empty()) {
    text += "错误信息：";
    text += message;
    text += "\r\n";
  }
  return text;
}

Text AllocationFailureMessage(std::size_t bytes) {
  return "分配 " + std::to_string(bytes) + " 字节内存失败!";
}

FatalReportPresenter SetFatalReportPresenter(FatalReportPresenter presenter) {
  const FatalReportPresenter previous = current_presenter;
  current_presenter = presenter;
  return previous;
}

void PresentOnStandardError(std::string_view caption, std::string_view text) {
  std::string lines(caption);
  lines += '\n';
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only a CR followed by LF is dropped, so "a\r\nb" becomes "a\nb" while a lone CR stays.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    lines += text[i];
  }
  WriteAll(lines);
}

void ReportFatalError(std::int32_t code, std::string_view message) {
  // From here on no click runs a command, also while the report is shown.
  SetStopping();
  // A call made while a report is already being presented skips straight to the exit.
  static bool reporting = false;
  if (!reporting) {
    reporting = true;
    try {
      current_presenter(kFatalReportCaption, FatalReportText(code, message));
    } catch (...) {
      // Not even the report could be built or shown: say what can be said
      // without asking for memory.
      WriteAll(kFatalReportCaption);
      // Writes only views, so this fallback asks for no memory.
      WriteAll("\n");
      WriteAll(message);
      WriteAll("\n");
    }
  }
  // std::_Exit flushes no stdio buffers, so anything printed before is flushed here first.
  std::fflush(nullptr);
  std::_Exit(kFatalExitCode);
}

}  // namespace cmdgen
