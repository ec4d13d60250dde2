// The output file on Windows: the bytes go to a new file in the same folder,
// which MoveFileExW puts over the path, with write-through, once every block
// is written and flushed.
#include <windows.h>

#include <fcntl.h>  // _O_BINARY
#include <io.h>     // _open_osfhandle, _close

#include <cerrno>
#include <string_view>

#include "cli/interrupt.h"
#include "cli/output_file.h"
#include "cli/platform_windows.h"

namespace cmdgen::cli {
namespace {

// A temporary name must stay within the 255 characters of a name.
constexpr std::size_t kMaxNameBytes = 200;

struct PathParts {
  std::string folder;
  std::string name;
};

// Either slash separates folders; "C:name" names a file in the drive's
// current folder.
PathParts SplitPath(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  if (slash == std::string_view::npos) {
    if (path.size() >= 2 && path[1] == ':') {
      return {std::string(path.substr(0, 2)) + ".", std::string(path.substr(2))};
    }
    return {std::string(1, '.'), std::string(path)};
  }
  const bool root = slash == 0 || (slash == 2 && path[1] == ':');
  return {std::string(path.substr(0, root ? slash + 1 : slash)),
          std::string(path.substr(slash + 1))};
}

std::string Joined(const PathParts& parts, std::string_view name) {
  std::string path = parts.folder;
  if (!path.ends_with('/') && !path.ends_with('\\')) path += '\\';
  path += name;
  return path;
}

// Cuts a UTF-8 name to at most `bytes` bytes, at a character's start.
void CutName(std::string& name, std::size_t bytes) {
  if (name.size() <= bytes) return;
  while (bytes > 0 && (static_cast<unsigned char>(name[bytes]) & 0xC0) == 0x80) --bytes;
  name.resize(bytes);
}

}  // namespace

OutputFile::~OutputFile() { Discard(); }

int OutputFile::Open(const std::string& path) {
  Discard();
  folder_refused_.clear();
  existed_ = false;
  if (path.empty()) return ENOENT;
  target_path_ = path;
  const std::wstring wide = Utf8ToWide(path);

  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    existed_ = true;
    return EISDIR;
  }
  // Opening for writing asks for the file's own permission (a read-only
  // file refuses), as writing into it would, and tells a device (NUL, CON)
  // or a pipe, which has no bytes to lose and is written in place.
  const HANDLE existing = CreateFileW(wide.c_str(), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (existing == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND) return ErrnoFromSystemError(error);
  } else {
    existed_ = true;
    if (GetFileType(existing) != FILE_TYPE_DISK) {
      fd_ = _open_osfhandle(reinterpret_cast<intptr_t>(existing), _O_WRONLY | _O_BINARY);
      if (fd_ < 0) {
        CloseHandle(existing);
        return EBADF;
      }
      return 0;
    }
    CloseHandle(existing);
  }

  PathParts parts = SplitPath(target_path_);
  CutName(parts.name, kMaxNameBytes);
  // A name that no other file has: the process and a counter, tried anew
  // while another file holds it.
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name(1, '.');
    name += parts.name;
    name += '.';
    name += std::to_string(GetCurrentProcessId());
    name += '-';
    name += std::to_string(GetTickCount() + counter++);
    std::string temporary = Joined(parts, name);
    const HANDLE handle =
        CreateFileW(Utf8ToWide(temporary).c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ, nullptr,
                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      const DWORD error = GetLastError();
      if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
      folder_refused_ = parts.folder;
      return ErrnoFromSystemError(error);
    }
    fd_ = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (fd_ < 0) {
      CloseHandle(handle);
      DeleteFileW(Utf8ToWide(temporary).c_str());
      return EMFILE;
    }
    temporary_path_ = std::move(temporary);
    return 0;
  }
  folder_refused_ = parts.folder;
  return EEXIST;
}

int OutputFile::Commit() {
  if (fd_ < 0) return EBADF;
  if (temporary_path_.empty()) {
    const int result = _close(fd_);
    fd_ = -1;
    return result == 0 ? 0 : EIO;
  }
  if (!FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(fd_)))) {
    return Fail(ErrnoFromSystemError(GetLastError()));
  }
  const int result = _close(fd_);
  fd_ = -1;
  if (result != 0) return Fail(EIO);
  // A stop that came while the bytes were flushed still cancels the run; one
  // that comes later waits for the move and finds the file complete.
  int error = 0;
  {
    const HoldInterrupts hold;
    if (CaughtSignal() != 0) {
      error = EINTR;
    } else if (!MoveFileExW(Utf8ToWide(temporary_path_).c_str(), Utf8ToWide(target_path_).c_str(),
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      error = ErrnoFromSystemError(GetLastError());
    }
  }
  if (error != 0) return Fail(error);
  temporary_path_.clear();
  return 0;
}

void OutputFile::Discard() {
  if (fd_ >= 0) _close(fd_);
  fd_ = -1;
  if (!temporary_path_.empty()) DeleteFileW(Utf8ToWide(temporary_path_).c_str());
  temporary_path_.clear();
}

int OutputFile::Fail(int error) {
  Discard();
  return error;
}

}  // namespace cmdgen::cli
