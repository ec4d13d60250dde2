#include <fcntl.h>   // open
#include <unistd.h>  // isatty

#include <csignal>

#include "cli/platform.h"
#include "cli/write_fully.h"

namespace cmdgen::cli {

void PrepareProcess() {
  // A reader that closes the pipe early must not kill the process mid-write:
  // the write then fails with EPIPE, which ends the run quietly. A file size
  // limit must not kill it either: the write then fails with EFBIG, which is
  // reported like any other failed write.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return {argv + (argc > 0 ? 1 : 0), argv + argc};
}

bool IsTerminal(int fd) { return ::isatty(fd) == 1; }

bool CanDrawProgress(int fd) { return IsTerminal(fd); }

int WriteMessage(int fd, std::string_view text) { return WriteFully(fd, text); }

void ShowBlocksAs(int, Encoding) {}

int OpenForReading(const std::string& path) { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); }

}  // namespace cmdgen::cli
