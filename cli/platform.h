// What differs between the systems that the tool runs on: the command line,
// the standard streams, terminals and opening files by name. Each system's
// side lives in its own file (platform_posix.cc, platform_windows.cc).
#ifndef CMDGEN_CLI_PLATFORM_H_
#define CMDGEN_CLI_PLATFORM_H_

#include <string>
#include <string_view>
#include <vector>

#include "generation/text.h"

namespace cmdgen::cli {

/// Readies the process for a run. On POSIX systems a reader that closes the
/// pipe early or a file size limit no longer kills it (the write fails with
/// EPIPE or EFBIG instead); on Windows the standard streams pass bytes
/// unchanged (an LF stays an LF) and a console learns the progress line's
/// control sequences where it can.
/// PrepareProcess(); WriteFully(pipe without reader, "x") -> EPIPE, the process lives on
void PrepareProcess();

/// The arguments that follow the program name, in UTF-8 where the system
/// gives them as characters: on Windows they come from the wide command
/// line, whatever the console's code page; elsewhere they are the bytes of
/// `argv`.
/// ProgramArguments(3, {"cmdgen-cli", "-t", "交换机"}) -> {"-t", "交换机"}
std::vector<std::string> ProgramArguments(int argc, char** argv);

/// Whether a person may be watching the descriptor: a terminal, or on
/// Windows a console.
/// IsTerminal(open("/dev/null", O_WRONLY)) -> false
bool IsTerminal(int fd);

/// Whether the progress line can be drawn on the descriptor: a terminal that
/// takes "\r" and the sequence that clears the rest of the line.
/// CanDrawProgress(open("/dev/null", O_WRONLY)) -> false
bool CanDrawProgress(int fd);

/// Writes a message in UTF-8 in full; returns 0 or the errno value of the
/// failure. A Windows console is given the characters, so that Chinese
/// shows right whatever its code page; a file or a pipe gets the bytes.
/// WriteMessage(pipe, "交换机\n") -> 0, the pipe holds the UTF-8 bytes
int WriteMessage(int fd, std::string_view text);

/// Makes a terminal show the blocks' bytes as characters of `encoding`: a
/// Windows console is switched to that code page (UTF-8 or 936) until the
/// process ends; elsewhere the terminal's own setting counts, and nothing
/// changes. A file or a pipe gets the bytes as they are in any case.
/// ShowBlocksAs(open("/dev/null", O_WRONLY), Encoding::kUtf8) -> nothing changes
void ShowBlocksAs(int fd, Encoding encoding);

/// Opens a file by its UTF-8 name for reading bytes; the descriptor, or -1
/// with errno set.
/// OpenForReading("/nonexistent") -> -1, errno ENOENT
int OpenForReading(const std::string& path);

}  // namespace cmdgen::cli

#endif  // CMDGEN_CLI_PLATFORM_H_
