// The entry of cmdgen-cli, the command-line front end of the generator.
#include <string>
#include <string_view>
#include <vector>

#include "cli/interrupt.h"
#include "cli/platform.h"
#include "cli/run.h"

int main(int argc, char** argv) {
  cmdgen::cli::PrepareProcess();
  const std::vector<std::string> given = cmdgen::cli::ProgramArguments(argc, argv);
  const std::vector<std::string_view> arguments(given.begin(), given.end());
  const int status = cmdgen::cli::RunCommandLine(arguments);
  // A run stopped by a signal has cleaned up; the shell learns of the signal
  // the usual way.
  if (status > cmdgen::cli::kExitSignalBase) {
    cmdgen::cli::EndBySignal(status - cmdgen::cli::kExitSignalBase);
  }
  return status;
}
