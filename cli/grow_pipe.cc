#include "cli/grow_pipe.h"

#if defined(__linux__)
#include <fcntl.h>     // fcntl, F_GETPIPE_SZ, F_SETPIPE_SZ
#include <sys/stat.h>  // fstat
#endif

namespace cmdgen::cli {

std::size_t GrowPipe(int fd) {
#if defined(__linux__)
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISFIFO(status.st_mode)) return 0;
  // A pipe holds 64 KiB by default, less than one of the tool's pieces, so
  // every write would wait for the reader. A refusal (the user's pipe
  // memory used up, or a lower system limit) keeps the pipe as it is.
  const int current = ::fcntl(fd, F_GETPIPE_SZ);
  if (current >= 0 && static_cast<std::size_t>(current) < kGrownPipeBytes) {
    static_cast<void>(::fcntl(fd, F_SETPIPE_SZ, static_cast<int>(kGrownPipeBytes)));
  }
  const int size = ::fcntl(fd, F_GETPIPE_SZ);
  return size > 0 ? static_cast<std::size_t>(size) : 0;
#else
  static_cast<void>(fd);
  return 0;
#endif
}

}  // namespace cmdgen::cli
