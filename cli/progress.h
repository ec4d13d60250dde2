// The progress line of a long run, shown on a terminal as `dd status=progress`
// and `pv` show theirs.
#ifndef CMDGEN_CLI_PROGRESS_H_
#define CMDGEN_CLI_PROGRESS_H_

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace cmdgen::cli {

/// What the whole run writes, as far as it is known before it begins.
struct ProgressTotals {
  std::int64_t blocks = 0;
  std::uint64_t bytes = 0;
  /// False when `bytes` is only an upper bound; the percentage then follows
  /// the blocks.
  bool bytes_exact = true;
};

/// One line on a terminal that a run updates in place: the blocks and bytes
/// written, the percentage and the rate. Nothing shows during the first
/// second, then at most four updates a second; Clear removes the line.
/// ProgressLine({10, 100}) at 1.5 s, Update(50, 5)
///   -> "\rcmdgen-cli: 5 of 10 blocks, 50 B, 50%, 33 B/s\x1b[K"
class ProgressLine {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  ProgressLine(int fd, ProgressTotals totals, Clock clock = &std::chrono::steady_clock::now);
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  /// Tells the line that `bytes` bytes in `blocks` blocks are written; cheap
  /// when no update is due.
  void Update(std::uint64_t bytes, std::int64_t blocks);

  /// Removes the line, if one was shown, so that a message or the prompt
  /// that follows starts on a clean line.
  /// line.Clear() -> nothing written when no line was shown
  void Clear();

 private:
  void Show(std::uint64_t bytes, std::int64_t blocks, std::chrono::steady_clock::time_point now);

  int fd_;
  ProgressTotals totals_;
  Clock clock_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point next_update_;
  bool shown_ = false;
};

/// A size in bytes as people read it, in decimal units.
/// ReadableBytes(56789012) -> "56.8 MB"
std::string ReadableBytes(double bytes);

}  // namespace cmdgen::cli

#endif  // CMDGEN_CLI_PROGRESS_H_
