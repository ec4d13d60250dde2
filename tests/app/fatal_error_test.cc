// The fatal error report and the routing of clicks, each ending of the
// program watched from a child process.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/dispatch.h"
#include "app/fatal_error.h"
#include "app/stopping.h"
#include "tests/support/fake_window_port.h"
#include "tests/support/worked_examples.h"
#include "window/allocation.h"

namespace cmdgen {
namespace {

TEST(FatalReportTextTest, JoinsTheHeadingCodeAndMessage) {
  struct Case {
    std::int32_t code;
    std::string_view message;
    std::string_view text;
  } cases[] = {
      {0, "载入启动窗口失败", "运行时出错!\r\n\r\n错误信息：载入启动窗口失败\r\n"},
      {0, "", "运行时出错!\r\n\r\n"},
      {5, "", "运行时出错!\r\n\r\n错误代码：5\r\n\r\n"},
      {-1, "x", "运行时出错!\r\n\r\n错误代码：-1\r\n\r\n错误信息：x\r\n"},
      {std::numeric_limits<std::int32_t>::min(), "分配 8 字节内存失败!",
       "运行时出错!\r\n\r\n错误代码：-2147483648\r\n\r\n错误信息：分配 8 字节内存失败!\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(FatalReportText(c.code, c.message), c.text) << c.code;
}

TEST(FatalReportTextTest, AllocationMessageKeepsTheFullSize) {
  EXPECT_EQ(AllocationFailureMessage(0), "分配 0 字节内存失败!");
  EXPECT_EQ(AllocationFailureMessage(4294967296), "分配 4294967296 字节内存失败!");
  EXPECT_EQ(AllocationFailureMessage(std::numeric_limits<std::size_t>::max()),
            "分配 18446744073709551615 字节内存失败!");
}

// Tells on the standard error stream what it was given and whether the
// program was already stopping, as a message box would show it.
void RecordingPresenter(std::string_view caption, std::string_view text) {
  std::string shown(text);
  for (char& c : shown) {
    if (c == '\r') c = 'R';
    if (c == '\n') c = 'N';
  }
  std::fprintf(stderr, "[%.*s|%s|%s]\n", static_cast<int>(caption.size()), caption.data(),
               shown.c_str(), IsStopping() ? "stopping" : "running");
}

using FatalErrorDeathTest = ::testing::Test;

TEST_F(FatalErrorDeathTest, ReportShowsTheTextWhileStoppingAndEndsWithMinusOne) {
  EXPECT_EXIT(
      {
        SetFatalReportPresenter(&RecordingPresenter);
        ReportFatalError(0, kWindowLoadFailed);
      },
      ::testing::ExitedWithCode(255),
      "\\[错误\\|运行时出错!RNRN错误信息：载入启动窗口失败RN\\|stopping\\]");
}

TEST_F(FatalErrorDeathTest, WithoutABoxTheReportGoesToStandardError) {
  EXPECT_EXIT(ReportFatalError(0, kWindowLoadFailed), ::testing::ExitedWithCode(255),
              "^错误\n运行时出错!\n\n错误信息：载入启动窗口失败\n$");
}

TEST(RouteClickTest, RunsTheBoundCommand) {
  FakeWindowPort port;
  port.boxes[EditBoxId::kOutput] = "output";
  RouteClick(CommandId::kCopyOutputToClipboard, port);
  EXPECT_EQ(port.clipboard, "output");
  RouteClick(CommandId::kClearOutput, port);
  EXPECT_EQ(port.boxes[EditBoxId::kOutput], "");
}

TEST_F(FatalErrorDeathTest, NoCommandRunsOnceStopping) {
  EXPECT_EXIT(
      {
        FakeWindowPort port;
        SetStopping();
        RouteClick(CommandId::kClearOutput, port);
        RouteClick(CommandId::kCopyOutputToClipboard, port);
        RouteClick(CommandId::kGenerateIntoOutput, port);
        std::exit(port.calls.empty() ? 3 : 4);
      },
      ::testing::ExitedWithCode(3), "");
}

TEST_F(FatalErrorDeathTest, MemoryThatCannotBeHadIsReportedWithItsFullSize) {
  // Far beyond any address space: the request fails at once, and the size,
  // the text's bytes and its terminating NUL, does not fit in 32 bits.
  constexpr std::size_t kBytes = std::size_t{1} << 60;
  EXPECT_EXIT(
      {
        FakeWindowPort port;
        port.output_read_size = kBytes;
        RouteClick(CommandId::kCopyOutputToClipboard, port);
      },
      ::testing::ExitedWithCode(255), "错误信息：分配 1152921504606846977 字节内存失败!");
}

void ThrowAllocationFailure(std::size_t bytes) { throw AllocationFailure(bytes); }

// As in a library built without exceptions: the failure cannot pass.
void ThrowThroughNoexcept(std::size_t bytes) noexcept {
  void (*volatile thrower)(std::size_t) = &ThrowAllocationFailure;
  thrower(bytes);
}

// A failed request that reaches terminate is reported: a worked example
// below. Anything else still aborts.
TEST_F(FatalErrorDeathTest, OtherReasonsToTerminateStillAbort) {
  EXPECT_DEATH(
      {
        ReportAllocationFailuresOnTerminate();
        std::terminate();
      },
      "");
}

TEST(AllocationTest, FailedRequestsCarryTheirSize) {
  constexpr std::size_t kBytes = std::size_t{1} << 61;
  try {
    void* memory = ::operator new(kBytes);
    ::operator delete(memory);
    FAIL() << "an allocation of 2^61 bytes succeeded";
  } catch (const AllocationFailure& failure) {
    EXPECT_EQ(failure.bytes(), kBytes);
  }
  // The nothrow and array forms go through the same operator new.
  EXPECT_EQ(new (std::nothrow) char[kBytes], nullptr);
  EXPECT_THROW(static_cast<void>(std::vector<char>(kBytes)), AllocationFailure);
}

// The worked examples of app/fatal_error.h and app/dispatch.h, each beside
// its check; a second test reads the headers, so that an example changed,
// added or dropped there without its row here fails.
const std::map<std::string, std::function<void()>>& HeaderExampleChecks() {
  static const std::map<std::string, std::function<void()>> checks{
      {R"(FatalReportText(0, "载入启动窗口失败") -> "运行时出错!\r\n\r\n错误信息：载入启动窗口失败\r\n")",
       [] {
         EXPECT_EQ(FatalReportText(0, "载入启动窗口失败"),
                   "运行时出错!\r\n\r\n错误信息：载入启动窗口失败\r\n");
       }},
      {R"(AllocationFailureMessage(4294967296) -> "分配 4294967296 字节内存失败!")",
       [] { EXPECT_EQ(AllocationFailureMessage(4294967296), "分配 4294967296 字节内存失败!"); }},
      {R"(ReportAllocationFailuresOnTerminate(); then an AllocationFailure(64) thrown through a noexcept function -> the report "分配 64 字节内存失败!", status 255)",
       [] {
         EXPECT_EXIT(
             {
               ReportAllocationFailuresOnTerminate();
               ThrowThroughNoexcept(64);
             },
             ::testing::ExitedWithCode(255), "错误信息：分配 64 字节内存失败!");
       }},
      {R"(RouteClick(CommandId::kClearOutput, port) -> port.SetContent(EditBoxId::kOutput, ""))",
       [] {
         FakeWindowPort port;
         port.boxes[EditBoxId::kOutput] = "x";
         RouteClick(CommandId::kClearOutput, port);
         EXPECT_EQ(port.calls, std::vector<std::string>{"set output"});
         EXPECT_EQ(port.boxes[EditBoxId::kOutput], "");
       }},
  };
  return checks;
}

TEST_F(FatalErrorDeathTest, HeaderExamplesHold) {
  for (const auto& [example, check] : HeaderExampleChecks()) {
    SCOPED_TRACE(example);
    check();
  }
}

TEST(HeaderExamplesTest, TableMatchesTheHeaders) {
  EXPECT_EQ(TableAgainstHeaders(WorkedExamplesIn({"app/fatal_error.h", "app/dispatch.h"}),
                                HeaderExampleChecks()),
            "");
}

}  // namespace
}  // namespace cmdgen
