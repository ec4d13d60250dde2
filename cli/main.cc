// The entry of cmdgen-cli, the command-line front end of the generator.
#include <csignal>
#include <string_view>
#include <vector>

#include "cli/interrupt.h"
#include "cli/run.h"

int main(int argc, char** argv) {
  // A reader that closes the pipe early must not kill the process mid-write:
  // the write then fails with EPIPE, which ends the run quietly. A file size
  // limit must not kill it either: the write then fails with EFBIG, which is
  // reported like any other failed write.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const int status = cmdgen::cli::RunCommandLine(arguments);
  // A run stopped by a signal has cleaned up; the shell learns of the signal
  // the usual way.
  if (status > cmdgen::cli::kExitSignalBase) {
    cmdgen::cli::EndBySignal(status - cmdgen::cli::kExitSignalBase);
  }
  return status;
}
