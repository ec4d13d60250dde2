#include "cli/progress.h"

#include <unistd.h>  // pipe, read, close

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace cmdgen::cli {
namespace {

using std::chrono::milliseconds;

// A progress line on a pipe, with a clock that the test moves.
class ProgressLineTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(::pipe(fds_), 0); }
  void TearDown() override {
    ::close(fds_[0]);
    if (fds_[1] >= 0) ::close(fds_[1]);
  }

  ProgressLine::Clock Clock() {
    return [this] { return now_; };
  }

  // What the line wrote, once it is gone.
  std::string Written() {
    ::close(fds_[1]);
    fds_[1] = -1;
    std::string bytes;
    char chunk[256];
    for (ssize_t count; (count = ::read(fds_[0], chunk, sizeof chunk)) > 0;) {
      bytes.append(chunk, static_cast<std::size_t>(count));
    }
    return bytes;
  }

  int fds_[2] = {-1, -1};
  std::chrono::steady_clock::time_point now_;
};

// Nothing in the first second; then at most one update each quarter second,
// however often the run reports.
TEST_F(ProgressLineTest, UpdatesAtMostFourTimesASecondAfterTheFirst) {
  {
    ProgressLine line(fds_[1], {1000, 10000}, Clock());
    std::uint64_t bytes = 0;
    for (int ms = 1; ms < 2000; ++ms) {
      now_ += milliseconds(1);
      bytes += 5;
      line.Update(bytes, static_cast<std::int64_t>(bytes / 10));
    }
  }
  // Updates at 1.000, 1.250, 1.500 and 1.750 s; the next would come at 2.000.
  const std::string written = Written();
  std::size_t updates = 0;
  for (std::size_t at = written.find("\rcmdgen-cli:"); at != std::string::npos;
       at = written.find("\rcmdgen-cli:", at + 1)) {
    ++updates;
  }
  EXPECT_EQ(updates, 4u) << written;
  EXPECT_EQ(written.find("\rcmdgen-cli: 500 of 1000 blocks, 5.0 kB, 50%, 5.0 kB/s\x1b[K"), 0u)
      << written;
  EXPECT_TRUE(
      written.ends_with("\rcmdgen-cli: 875 of 1000 blocks, 8.8 kB, 87%, 5.0 kB/s\x1b[K"
                        "\r\x1b[K"))
      << written;
}

// Where the bytes are only a bound, the share of blocks gives the percentage.
TEST_F(ProgressLineTest, TakesThePercentageFromTheBlocksWhereTheBytesAreABound) {
  {
    ProgressLine line(fds_[1], {200, 100000, false}, Clock());
    now_ += milliseconds(2000);
    line.Update(1000, 50);
  }
  EXPECT_EQ(Written(), "\rcmdgen-cli: 50 of 200 blocks, 1.0 kB, 25%, 500 B/s\x1b[K\r\x1b[K");
}

TEST(ReadableBytesTest, WritesDecimalUnitsWithOneDecimal) {
  const struct {
    double bytes;
    std::string text;
  } cases[] = {{0, "0 B"},           {999, "999 B"},     {1000, "1.0 kB"},
               {999949, "999.9 kB"}, {999950, "1.0 MB"}, {457783393, "457.8 MB"},
               {2.5e12, "2.5 TB"},   {3e18, "3000.0 PB"}};
  for (const auto& c : cases) EXPECT_EQ(ReadableBytes(c.bytes), c.text) << c.bytes;
}

}  // namespace
}  // namespace cmdgen::cli
