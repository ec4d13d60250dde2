#include <windows.h>
// CommandLineToArgvW
#include <shellapi.h>

#include <fcntl.h>  // _O_BINARY
#include <io.h>     // _setmode, _get_osfhandle, _wopen

#include <cerrno>
#include <cstdlib>

#include "cli/platform.h"
#include "cli/platform_windows.h"
#include "cli/write_fully.h"

namespace cmdgen::cli {
namespace {

HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

std::string WideToUtf8(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size,
                      nullptr, nullptr);
  return utf8;
}

// The console modes that PrepareProcess changed, put back at exit: the
// console outlives the tool.
struct ConsoleMode {
  HANDLE handle = nullptr;
  DWORD mode = 0;
};
ConsoleMode changed_modes[2];
// The console's output code page before ShowBlocksAs changed it, or 0.
UINT changed_code_page = 0;

void RestoreConsoleModes() {
  for (const ConsoleMode& changed : changed_modes) {
    if (changed.handle != nullptr) SetConsoleMode(changed.handle, changed.mode);
  }
  if (changed_code_page != 0) SetConsoleOutputCP(changed_code_page);
}

}  // namespace

std::wstring Utf8ToWide(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
  return wide;
}

int ErrnoFromSystemError(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    // No file can have a name that Windows cannot hold (a control character,
    // a "?").
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EACCES;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
    case ERROR_PIPE_NOT_CONNECTED:
      return EPIPE;
    case ERROR_INVALID_HANDLE:
      return EBADF;
    case ERROR_OPERATION_ABORTED:
      return EINTR;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_DIRECTORY:
      return EINVAL;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
      return EEXIST;
    default:
      return EIO;
  }
}

void PrepareProcess() {
  // Text mode would write each LF as CR LF and stop reading at Ctrl+Z. A
  // template typed at a console keeps it, though: there Ctrl+Z ends the
  // input, and each line ends with LF, as typed on other systems.
  for (const int fd : {0, 1, 2}) {
    if (fd != 0 || !IsTerminal(fd)) _setmode(fd, _O_BINARY);
  }
  // The progress line moves with control sequences, which a console of
  // Windows 10 and later follows once asked to.
  for (int i = 0; i < 2; ++i) {
    const HANDLE handle = HandleOf(i + 1);
    DWORD mode = 0;
    if (handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode) ||
        (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0) {
      continue;
    }
    if (SetConsoleMode(handle, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) {
      changed_modes[i] = {handle, mode};
    }
  }
  std::atexit(RestoreConsoleModes);
}

std::vector<std::string> ProgramArguments(int, char**) {
  // The ANSI argv holds only what the code page can spell; the wide command
  // line holds every character.
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  if (wide == nullptr) return arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(WideToUtf8(wide[i]));
  LocalFree(wide);
  return arguments;
}

bool IsTerminal(int fd) {
  DWORD mode = 0;
  return GetConsoleMode(HandleOf(fd), &mode) != 0;
}

bool CanDrawProgress(int fd) {
  DWORD mode = 0;
  return GetConsoleMode(HandleOf(fd), &mode) != 0 &&
         (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

int WriteMessage(int fd, std::string_view text) {
  const HANDLE handle = HandleOf(fd);
  DWORD mode = 0;
  if (!GetConsoleMode(handle, &mode)) return WriteFully(fd, text);
  // A console shows characters, whatever its code page.
  std::wstring wide = Utf8ToWide(text);
  const wchar_t* data = wide.data();
  std::size_t left = wide.size();
  while (left > 0) {
    DWORD written = 0;
    const DWORD piece = static_cast<DWORD>(left < 8192 ? left : 8192);
    if (!WriteConsoleW(handle, data, piece, &written, nullptr) || written == 0) {
      return ErrnoFromSystemError(GetLastError());
    }
    data += written;
    left -= written;
  }
  return 0;
}

void ShowBlocksAs(int fd, Encoding encoding) {
  if (!IsTerminal(fd)) return;
  const UINT wanted = encoding == Encoding::kUtf8 ? CP_UTF8 : 936;
  const UINT current = GetConsoleOutputCP();
  if (current == wanted || !SetConsoleOutputCP(wanted)) return;
  if (changed_code_page == 0) changed_code_page = current;
}

int OpenForReading(const std::string& path) {
  const std::wstring wide = Utf8ToWide(path);
  // Windows opens no folder as a file; say so rather than "access denied".
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    errno = EISDIR;
    return -1;
  }
  const int fd = _wopen(wide.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  // The C library's errno for a name that no file can have is EINVAL.
  if (fd < 0 && GetLastError() == ERROR_INVALID_NAME) errno = ENOENT;
  return fd;
}

}  // namespace cmdgen::cli
