#include "cli/grow_pipe.h"

#include <fcntl.h>   // open, fcntl
#include <unistd.h>  // pipe, close

#include <fstream>

#include <gtest/gtest.h>

namespace cmdgen::cli {
namespace {

// What an unprivileged process may size a pipe to; 0 where it cannot be told.
std::size_t PipeMaxSize() {
  std::ifstream limit("/proc/sys/fs/pipe-max-size");
  std::size_t bytes = 0;
  limit >> bytes;
  return bytes;
}

TEST(GrowPipeTest, GrowsAPipeAndLeavesAnythingElse) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const std::size_t size = GrowPipe(fds[1]);
#if defined(__linux__)
  if (PipeMaxSize() >= kGrownPipeBytes) {
    EXPECT_EQ(size, kGrownPipeBytes);
    EXPECT_EQ(::fcntl(fds[0], F_GETPIPE_SZ), static_cast<int>(kGrownPipeBytes));
  }
  // Asking again shrinks nothing.
  EXPECT_EQ(GrowPipe(fds[1]), size);
#endif
  ::close(fds[0]);
  ::close(fds[1]);

  const int file = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(file, 0);
  EXPECT_EQ(GrowPipe(file), 0u);
  ::close(file);
  EXPECT_EQ(GrowPipe(-1), 0u);
}

}  // namespace
}  // namespace cmdgen::cli
