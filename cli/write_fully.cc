#include "cli/write_fully.h"

#include <unistd.h>  // write

#include <algorithm>
#include <cerrno>
#include <cstddef>

#include "cli/interrupt.h"

namespace cmdgen::cli {
namespace {

// Linux writes at most about 2 GiB per call; smaller pieces keep every count
// well inside ssize_t.
constexpr std::size_t kMaxWrite = std::size_t{1} << 30;

}  // namespace

int WriteFully(int fd, std::string_view bytes) {
  const char* data = bytes.data();
  std::size_t size = bytes.size();
  while (size > 0) {
    const ssize_t written = ::write(fd, data, std::min(size, kMaxWrite));
    // A write interrupted by a signal that stops the run is not resumed.
    if (written < 0 && errno == EINTR && CaughtSignal() == 0) continue;
    // A write that takes nothing would repeat forever; call it an I/O error.
    if (written <= 0) return written < 0 ? errno : EIO;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return 0;
}

}  // namespace cmdgen::cli
