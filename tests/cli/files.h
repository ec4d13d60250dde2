// Small file helpers that the command-line tool's tests share.
#ifndef CMDGEN_TESTS_CLI_FILES_H_
#define CMDGEN_TESTS_CLI_FILES_H_

#include <stdlib.h>  // mkdtemp

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace cmdgen {

/// The whole file, byte for byte; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Replaces the file's contents with `bytes`.
inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// A new, empty folder in the system's temporary folder, its name starting
/// with `prefix`; an empty path when it cannot be made.
inline std::filesystem::path MakeTemporaryFolder(std::string_view prefix) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

}  // namespace cmdgen

#endif  // CMDGEN_TESTS_CLI_FILES_H_
