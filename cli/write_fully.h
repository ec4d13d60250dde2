// Writing bytes to a file descriptor in full.
#ifndef CMDGEN_CLI_WRITE_FULLY_H_
#define CMDGEN_CLI_WRITE_FULLY_H_

#include <string_view>

namespace cmdgen::cli {

/// Writes all the bytes to the descriptor, resuming after short writes and
/// interruptions; returns 0, or the errno value of the write that failed
/// (EINTR once an InterruptGuard has caught a signal).
/// WriteFully(open("/dev/full", O_WRONLY), "vlan 5\r\n") -> ENOSPC
int WriteFully(int fd, std::string_view bytes);

}  // namespace cmdgen::cli

#endif  // CMDGEN_CLI_WRITE_FULLY_H_
