/*
 * Tests WriteFully: it delivers a 3 MiB buffer through a pipe that a second thread drains, and it
 * returns the failing write's errno, 0 for empty input and EBADF for a closed descriptor.
 */
#include "cli/write_fully.h"

#include <fcntl.h>   // open
#include <unistd.h>  // pipe, read, close

#include <cerrno>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace cmdgen::cli {
namespace {

// A pipe takes 64 KiB at a time, so 3 MiB arrive only through many writes.
TEST(WriteFullyTest, WritesEveryByteThroughShortWrites) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  std::string bytes(std::size_t{3} << 20, '\0');
  // The i * 7 % 251 pattern varies from byte to byte, so a lost or reordered chunk changes the
  // content as well as the size.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 251);
  std::string received;
  std::thread reader([&] {
    char chunk[4096];
    for (ssize_t count; (count = ::read(fds[0], chunk, sizeof chunk)) > 0;) {
      received.append(chunk, static_cast<std::size_t>(count));
    }
  });
  // Without the reader thread, this write would block once the pipe filled.
  EXPECT_EQ(WriteFully(fds[1], bytes), 0);
  ::close(fds[1]);
  reader.join();
  ::close(fds[0]);
  EXPECT_TRUE(received == bytes) << received.size() << " bytes received";
}

TEST(WriteFullyTest, GivesTheErrorOfTheFailedWrite) {
  const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(WriteFully(fd, "vlan 5\r\n"), ENOSPC);
  EXPECT_EQ(WriteFully(fd, ""), 0);
  ::close(fd);
  EXPECT_EQ(WriteFully(fd, "x"), EBADF);
}

}  // namespace
}  // namespace cmdgen::cli
