// What the Windows side of the tool's files share: names in UTF-16 and the
// errno value that stands for a system error.
#ifndef CMDGEN_CLI_PLATFORM_WINDOWS_H_
#define CMDGEN_CLI_PLATFORM_WINDOWS_H_

#include <windows.h>

#include <string>
#include <string_view>

namespace cmdgen::cli {

// UTF-8 text as UTF-16, as the wide functions of Windows take it; a byte
// that is not UTF-8 becomes U+FFFD.
// Utf8ToWide("交换机") -> L"交换机"
std::wstring Utf8ToWide(std::string_view utf8);

// The errno value whose message tells what the system error means, so that
// the messages read as they do on other systems.
// ErrnoFromSystemError(ERROR_FILE_NOT_FOUND) -> ENOENT
int ErrnoFromSystemError(DWORD error);

}  // namespace cmdgen::cli

#endif  // CMDGEN_CLI_PLATFORM_WINDOWS_H_
