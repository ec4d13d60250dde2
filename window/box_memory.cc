#include "window/box_memory.h"

#include <algorithm>

namespace cmdgen {
namespace {

std::optional<std::uint64_t> BoxMemory(std::uint64_t most_characters, std::uint64_t per_byte,
                                       std::uint64_t per_line, std::uint64_t held,
                                       std::uint64_t bytes, std::uint64_t line_breaks) {
  if (held > most_characters || bytes > most_characters - held) return std::nullopt;
  // Every line break takes at least one byte, so a larger count is a caller's
  // slip that must not inflate the figure; below 2^31 bytes nothing overflows.
  return bytes * per_byte + std::min(line_breaks, bytes) * per_line;
}

}  // namespace

std::optional<std::uint64_t> QtBoxMemory(std::uint64_t held_characters, std::uint64_t bytes,
                                         std::uint64_t line_breaks) {
  return BoxMemory(kQtBoxMostCharacters, kQtBoxMemoryPerByte, kQtBoxMemoryPerLine, held_characters,
                   bytes, line_breaks);
}

std::optional<std::uint64_t> Win32EditMemory(std::uint64_t held_characters, std::uint64_t bytes,
                                             std::uint64_t line_breaks) {
  return BoxMemory(kWin32EditMostCharacters, kWin32EditMemoryPerByte, kWin32EditMemoryPerLine,
                   held_characters, bytes, line_breaks);
}

}  // namespace cmdgen
