#include "cli/output_file.h"

#include <unistd.h>  // write

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "cli/interrupt.h"

namespace cmdgen::cli {
namespace {

// A signal that arrives after the last write, while the file is synced, still
// cancels the run: the rename does not happen.
TEST(OutputFileTest, ASignalBeforeTheRenameLeavesTheFileAsItWas) {
  std::string pattern = (std::filesystem::temp_directory_path() / "cmdgen-out-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path folder = pattern;
  const std::filesystem::path path = folder / "switch.cfg";
  std::ofstream(path) << "old";
  {
    const InterruptGuard guard;
    OutputFile out;
    ASSERT_EQ(out.Open(path.string()), 0);
    ASSERT_EQ(::write(out.fd(), "new", 3), 3);
    std::raise(SIGHUP);
    EXPECT_EQ(out.Commit(), EINTR);
  }
  std::ifstream in(path);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace cmdgen::cli
