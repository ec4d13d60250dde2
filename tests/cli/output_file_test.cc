#include "cli/output_file.h"

#include <unistd.h>  // write

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <iterator>

#include <gtest/gtest.h>

#include "cli/interrupt.h"
#include "tests/cli/files.h"

namespace cmdgen::cli {
namespace {

// A signal that arrives after the last write, while the file is synced, still
// cancels the run: the rename does not happen.
TEST(OutputFileTest, ASignalBeforeTheRenameLeavesTheFileAsItWas) {
  const std::filesystem::path folder = MakeTemporaryFolder("cmdgen-out");
  ASSERT_FALSE(folder.empty());
  const std::filesystem::path path = folder / "switch.cfg";
  WriteFile(path, "old");
  {
    const InterruptGuard guard;
    OutputFile out;
    ASSERT_EQ(out.Open(path.string()), 0);
    ASSERT_EQ(::write(out.fd(), "new", 3), 3);
    std::raise(SIGHUP);
    EXPECT_EQ(out.Commit(), EINTR);
  }
  EXPECT_EQ(ReadFile(path), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace cmdgen::cli
