/*
 * Draws one terminal line that reports the blocks, bytes, percentage and rate of a run, rewritten
 * in place by a carriage return and an erase-to-end-of-line sequence. Update reads the injected
 * clock and returns at once until the next update time, then has Show build and write the line and
 * mark it shown. Clear erases the line only when one was shown, and the destructor calls it.
 * ReadableBytes formats both the byte count and the rate.
 */
#include "cli/progress.h"

#include <cmath>
#include <cstdio>

#include "cli/write_fully.h"

namespace cmdgen::cli {
namespace {

using std::chrono::steady_clock;

constexpr auto kFirstUpdate = std::chrono::seconds(1);
constexpr auto kUpdateInterval = std::chrono::milliseconds(250);

}  // namespace

std::string ReadableBytes(double bytes) {
  constexpr const char* kUnits[] = {"kB", "MB", "GB", "TB", "PB"};
  if (bytes < 1000) return std::to_string(static_cast<long long>(bytes)) + " B";
  int unit = -1;
  // Dividing again at 999.95 keeps rounding from printing "1000.0": 999960 bytes gives 999.96 kB,
  // then 0.99996, shown as "1.0 MB". The unit stops at PB.
  while (bytes >= 999.95 && unit < 4) {
    bytes /= 1000;
    ++unit;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%.1f %s", bytes, kUnits[unit]);
  return text;
}

ProgressLine::ProgressLine(int fd, ProgressTotals totals, Clock clock)
    : fd_(fd),
      totals_(totals),
      clock_(std::move(clock)),
      start_(clock_()),
      next_update_(start_ + kFirstUpdate) {}

ProgressLine::~ProgressLine() { Clear(); }

void ProgressLine::Update(std::uint64_t bytes, std::int64_t blocks) {
  const steady_clock::time_point now = clock_();
  if (now < next_update_) return;
  next_update_ = now + kUpdateInterval;
  Show(bytes, blocks, now);
}

void ProgressLine::Show(std::uint64_t bytes, std::int64_t blocks, steady_clock::time_point now) {
  const auto elapsed = now - start_;
  const double seconds = std::chrono::duration<double>(elapsed).count();
  // A zero total counts as done (100%).
  const double done =
      totals_.bytes_exact
          ? (totals_.bytes == 0 ? 1.0
                                : static_cast<double>(bytes) / static_cast<double>(totals_.bytes))
          : (totals_.blocks == 0
                 ? 1.0
                 : static_cast<double>(blocks) / static_cast<double>(totals_.blocks));
  // fmin caps the percentage at 100 when the counts pass the totals.
  const int percent = static_cast<int>(std::floor(std::fmin(done, 1.0) * 100));
  const std::string line =
      "\rcmdgen-cli: " + std::to_string(blocks) + " of " + std::to_string(totals_.blocks) +
      " blocks, " + ReadableBytes(static_cast<double>(bytes)) + ", " + std::to_string(percent) +
      "%, " + ReadableBytes(seconds > 0 ? static_cast<double>(bytes) / seconds : 0) + "/s\x1b[K";
  // A progress line that cannot be written is no reason to stop the run.
  static_cast<void>(WriteFully(fd_, line));
  shown_ = true;
}

void ProgressLine::Clear() {
  if (!shown_) return;
  shown_ = false;
  static_cast<void>(WriteFully(fd_, "\r\x1b[K"));
}

}  // namespace cmdgen::cli
