#include <windows.h>

#include <io.h>  // _get_osfhandle

#include <cerrno>

#include "cli/interrupt.h"
#include "cli/platform_windows.h"
#include "cli/write_fully.h"

namespace cmdgen::cli {
namespace {

// Well inside what one WriteFile takes.
constexpr std::size_t kMaxWrite = std::size_t{1} << 30;
constexpr std::size_t kMaxConsoleWrite = 16 * 1024;

}  // namespace

int WriteFully(int fd, std::string_view bytes) {
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  if (handle == INVALID_HANDLE_VALUE) return EBADF;
  // A console of Windows 7 refuses a write of more than about 64 kB.
  const std::size_t max_write =
      GetFileType(handle) == FILE_TYPE_CHAR ? kMaxConsoleWrite : kMaxWrite;
  const char* data = bytes.data();
  std::size_t size = bytes.size();
  while (size > 0) {
    DWORD written = 0;
    const auto piece = static_cast<DWORD>(size < max_write ? size : max_write);
    if (!WriteFile(handle, data, piece, &written, nullptr)) {
      // A write that a stop cut short (CancelSynchronousIo) is not resumed.
      const DWORD error = GetLastError();
      return CaughtSignal() != 0 ? EINTR : ErrnoFromSystemError(error);
    }
    // A write that takes nothing would repeat forever; call it an I/O error.
    if (written == 0) return EIO;
    data += written;
    size -= written;
  }
  return 0;
}

}  // namespace cmdgen::cli
