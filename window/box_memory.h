// The memory an output box needs to take more text, one reckoning per kind
// of box, so that the run guard can weigh a run before it starts; and the
// browser page's limits, for its text area and for its file.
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

/// The browser page's output box, a text area, lays out its whole text again
/// after every change, a typed character included, with the page frozen
/// meanwhile: in Chromium about 10 µs per line and 0.3 µs per byte
/// (docs/BENCHMARKS.md, "The page"). Its limit is time, not memory: above
/// 150,000 lines or 4 MiB, 2 to 3 s and about a second for each key typed
/// into the box afterwards, the page asks first; above 600,000 lines or
/// 16 MiB, where that becomes 10 s and several seconds a key, it refuses,
/// and saving the run as a file is the way. From 10,000 lines or 256 KiB, a
/// tenth of a second, it shows that it is busy.
inline constexpr std::uint64_t kPageBoxAskAboveLines = 150'000;
inline constexpr std::uint64_t kPageBoxAskAboveBytes = std::uint64_t{4} << 20;
inline constexpr std::uint64_t kPageBoxRefuseAboveLines = 600'000;
inline constexpr std::uint64_t kPageBoxRefuseAboveBytes = std::uint64_t{16} << 20;
inline constexpr std::uint64_t kPageBusyFromLines = 10'000;
inline constexpr std::uint64_t kPageBusyFromBytes = std::uint64_t{256} << 10;

/// The page makes a file at a few hundred MiB a second and the browser holds
/// it until it is saved: above 256 MiB (or kAskAboveBlocks blocks, as the
/// desktop window) the page asks first, and above 2 GiB, more than a browser
/// tab is sure to hold, it refuses.
inline constexpr std::uint64_t kPageFileAskAboveBytes = std::uint64_t{256} << 20;
inline constexpr std::uint64_t kPageFileRefuseAboveBytes = std::uint64_t{2} << 30;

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
