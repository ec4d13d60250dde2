// Making a pipe that the tool writes into hold more, so that the writer and
// its reader wait for each other less.
#ifndef CMDGEN_CLI_GROW_PIPE_H_
#define CMDGEN_CLI_GROW_PIPE_H_

#include <cstddef>

namespace cmdgen::cli {

/// The size that GrowPipe asks for: several of the tool's pieces, and what an
/// unprivileged process may ask for on a default Linux.
inline constexpr std::size_t kGrownPipeBytes = std::size_t{1} << 20;

/// Where `fd` is a pipe and the system lets a process size it (Linux), asks
/// for kGrownPipeBytes; anything else, or a refusal, leaves it as it was.
/// Returns the pipe's size afterwards, or 0 where it is no pipe or the size
/// cannot be told.
/// GrowPipe(write end of a new pipe) -> 1048576 on Linux
std::size_t GrowPipe(int fd);

}  // namespace cmdgen::cli

#endif  // CMDGEN_CLI_GROW_PIPE_H_
