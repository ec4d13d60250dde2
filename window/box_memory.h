// The memory an output box needs to take more text, one reckoning per kind
// of box, so that the run guard can weigh a run before it starts.
#ifndef CMDGEN_WINDOW_BOX_MEMORY_H_
#define CMDGEN_WINDOW_BOX_MEMORY_H_

#include <cstdint>
#include <optional>

namespace cmdgen {

/// Qt's QPlainTextEdit: a QTextDocument counts its characters in int.
inline constexpr std::uint64_t kQtBoxMostCharacters = 0x7FFFFFFF;

/// A QPlainTextEdit keeps two bytes of UTF-16 per character and, for each
/// line, a text block and its fragments, which bench/window measures at 150
/// to 200 bytes; Copy reads it all back, about three bytes more per byte for
/// a moment. The figures reckon about half again as much: Qt's text classes
/// do not all survive a failed allocation, so the run guard must stop well
/// before the memory ends.
inline constexpr std::uint64_t kQtBoxMemoryPerByte = 8;
inline constexpr std::uint64_t kQtBoxMemoryPerLine = 256;

/// A Win32 EDIT control holds at most this many characters (EM_SETLIMITTEXT 0).
inline constexpr std::uint64_t kWin32EditMostCharacters = 0x7FFFFFFE;

/// An EDIT control keeps its text once, in the ANSI code page, and a start
/// for each line; the figures allow for it growing its buffer and for the
/// two copies that Copy makes.
inline constexpr std::uint64_t kWin32EditMemoryPerByte = 4;
inline constexpr std::uint64_t kWin32EditMemoryPerLine = 8;

/// The memory a Qt output box that holds `held_characters` characters needs
/// to take `bytes` more bytes of UTF-8 text in `line_breaks` more line
/// breaks, Copy's reading back included; nothing when the box cannot hold
/// that much text whatever the memory. Each byte of UTF-8 makes at most one
/// UTF-16 unit, so the bytes bound the characters to come.
/// QtBoxMemory(0, 1000, 10) -> 10560
std::optional<std::uint64_t> QtBoxMemory(std::uint64_t held_characters, std::uint64_t bytes,
                                         std::uint64_t line_breaks);

/// The same for a Win32 EDIT control holding `held_characters` characters,
/// taking `bytes` more bytes of ANSI text in `line_breaks` more line breaks.
/// Win32EditMemory(0, 1000, 10) -> 4080
std::optional<std::uint64_t> Win32EditMemory(std::uint64_t held_characters, std::uint64_t bytes,
                                             std::uint64_t line_breaks);

}  // namespace cmdgen

#endif  // CMDGEN_WINDOW_BOX_MEMORY_H_
