#include "cli/output_file.h"

#include <fcntl.h>     // open, faccessat
#include <sys/stat.h>  // stat, fchmod, umask
#include <unistd.h>    // close, fsync, fchown, unlink

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>  // mkostemp, realpath
#include <memory>
#include <string_view>

#include "cli/interrupt.h"

namespace cmdgen::cli {
namespace {

// A temporary name must stay within NAME_MAX (255) with its prefix and suffix.
constexpr std::size_t kMaxNameBytes = 200;

// The folder that holds a file (no trailing slash, "." for a bare name) and
// the file's own name.
struct PathParts {
  std::string folder;
  std::string name;
};

PathParts SplitPath(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return {std::string(1, '.'), std::string(path)};
  return {std::string(path.substr(0, slash == 0 ? 1 : slash)), std::string(path.substr(slash + 1))};
}

mode_t CurrentUmask() {
  // The only way to read the umask is to set it; the process has one thread.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// Syncs the folder, so that the rename outlives a crash. Best effort: the
// file itself is complete whatever this gives.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  static_cast<void>(::fsync(fd));
  ::close(fd);
}

}  // namespace

OutputFile::~OutputFile() { Discard(); }

int OutputFile::Open(const std::string& path) {
  Discard();
  folder_refused_.clear();
  if (path.empty()) return ENOENT;
  target_path_ = path;

  struct stat status {};
  mode_t mode = 0666 & ~CurrentUmask();
  existed_ = ::stat(path.c_str(), &status) == 0;
  if (existed_) {
    if (S_ISDIR(status.st_mode)) return EISDIR;
    if (!S_ISREG(status.st_mode)) {
      // Opening a named pipe waits for its reader. Nothing is made yet, so a
      // stop signal may end the process during the wait; one that came just
      // before it has only been recorded.
      const EndAtOnceOnSignal end_at_once;
      if (CaughtSignal() != 0) return EINTR;
      fd_ = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
      return fd_ < 0 ? errno : 0;
    }
    // Renaming over a file needs only the folder's permission; ask for the
    // file's own, as writing into it would.
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return errno;
    struct stat link {};
    if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
      const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                                 &std::free);
      if (!resolved) return errno;
      target_path_ = resolved.get();
    }
    mode = status.st_mode & 07777;
  } else if (errno != ENOENT) {
    return errno;
  }

  PathParts parts = SplitPath(target_path_);
  if (parts.name.size() > kMaxNameBytes) parts.name.resize(kMaxNameBytes);
  std::string temporary = parts.folder + "/." + parts.name + ".XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    folder_refused_ = parts.folder;
    return errno;
  }
  fd_ = fd;
  temporary_path_ = std::move(temporary);
  // Where the system refuses (a user may not give files away), the new file
  // stays the user's own; the permission bits still follow the old file.
  [[maybe_unused]] const int owner_result =
      existed_ ? ::fchown(fd_, status.st_uid, status.st_gid) : 0;
  if (::fchmod(fd_, mode) != 0) return Fail(errno);
  return 0;
}

int OutputFile::Commit() {
  if (fd_ < 0) return EBADF;
  if (temporary_path_.empty()) {
    const int result = ::close(fd_);
    fd_ = -1;
    return result == 0 ? 0 : errno;
  }
  if (::fsync(fd_) != 0) return Fail(errno);
  const int result = ::close(fd_);
  fd_ = -1;
  if (result != 0) return Fail(errno);
  // A signal that came while the bytes were synced still cancels the run. The
  // signals wait from this check to the rename, so that one that comes later
  // finds the file complete, never half replaced.
  int error = 0;
  {
    const HoldInterrupts hold;
    if (CaughtSignal() != 0) {
      error = EINTR;
    } else if (::rename(temporary_path_.c_str(), target_path_.c_str()) != 0) {
      error = errno;
    }
  }
  if (error != 0) return Fail(error);
  temporary_path_.clear();
  SyncFolder(SplitPath(target_path_).folder);
  return 0;
}

void OutputFile::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_path_.empty()) ::unlink(temporary_path_.c_str());
  temporary_path_.clear();
}

int OutputFile::Fail(int error) {
  Discard();
  return error;
}

}  // namespace cmdgen::cli
