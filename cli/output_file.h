// The output file of a run, written all or nothing.
#ifndef CMDGEN_CLI_OUTPUT_FILE_H_
#define CMDGEN_CLI_OUTPUT_FILE_H_

#include <sys/types.h>

#include <string>

namespace cmdgen::cli {

/// A file that a run writes into. A regular file, or a path where nothing is
/// yet, is written through a temporary file in the same folder, which Commit
/// syncs and renames over the path; until then the path keeps its old bytes,
/// and on Discard, on the destructor or on any failure the temporary file is
/// removed. The new file keeps the permission bits and, where the system
/// allows, the owner and group of the file it replaces; a new file gets 0666
/// less the umask. A symbolic link is followed, so the file it points to is
/// replaced. Anything else (a device, a pipe) has no bytes to lose and is
/// written in place.
/// out.Open("vlan.cfg"); write(out.fd(), "x", 1); out.Commit() -> 0, vlan.cfg holds "x"
class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  /// Prepares to write `path`; returns 0 or the errno value of the failure
  /// (EISDIR for a folder, EACCES for a file that the user may not write).
  /// Open("/nonexistent/vlan.cfg") -> ENOENT
  int Open(const std::string& path);

  /// The descriptor to write the bytes to, or -1 when not open.
  /// fd() -> -1 before Open
  int fd() const { return fd_; }

  /// Makes the written bytes the file's content: syncs, closes and renames the
  /// temporary file over the path. Returns 0 or the errno value of the
  /// failure (EINTR when an InterruptGuard caught a signal before the
  /// rename), in which case the path keeps its old bytes.
  /// Commit() -> EBADF before Open
  int Commit();

  /// Removes the temporary file, or closes a file written in place.
  /// Open("vlan.cfg"); write(fd(), "x", 1); Discard() -> vlan.cfg holds what it held
  void Discard();

  /// Whether something stood at the path when Open was called.
  /// Open("new.cfg"); existed() -> false
  bool existed() const { return existed_; }

  /// After Open failed: the folder in which the temporary file could not be
  /// made, or empty when Open failed before that.
  /// Open("/sys/vlan.cfg"); folder_refused() -> "/sys"
  const std::string& folder_refused() const { return folder_refused_; }

  /// Whether the bytes go straight to the path, as for a device or a pipe.
  /// Open("/dev/null"); in_place() -> true
  bool in_place() const { return fd_ >= 0 && temporary_path_.empty(); }

 private:
  int Fail(int error);

  std::string target_path_;
  std::string temporary_path_;
  std::string folder_refused_;
  int fd_ = -1;
  bool existed_ = false;
};

}  // namespace cmdgen::cli

#endif  // CMDGEN_CLI_OUTPUT_FILE_H_
