// The readers of Linux's /proc and /sys files behind AvailableMemory, apart
// so that tests can give them texts of their own.
#ifndef CMDGEN_WINDOW_PLATFORM_MEMORY_LINUX_H_
#define CMDGEN_WINDOW_PLATFORM_MEMORY_LINUX_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cmdgen::detail {

/// The rest of the first line of `text` that begins with `key`, without its
/// line feed; nothing when no line does.
/// LineAfter("a: 1\nb: 2\n", "b:") -> " 2"
std::optional<std::string_view> LineAfter(std::string_view text, std::string_view key);

/// The MemAvailable line of /proc/meminfo, in bytes.
/// ParseMemAvailable("MemTotal: 8 kB\nMemAvailable: 4 kB\n") -> 4096
std::optional<std::uint64_t> ParseMemAvailable(std::string_view meminfo);

/// The unified (version 2) control group of the process, from
/// /proc/self/cgroup.
/// ParseCgroupPath("0::/user.slice/session-2.scope\n") -> "/user.slice/session-2.scope"
std::optional<std::string> ParseCgroupPath(std::string_view cgroup);

/// The room left under a control group's memory.max, given memory.current;
/// nothing for "max", which sets no limit.
/// CgroupRoom("1073741824\n", "73741824\n") -> 1000000000
std::optional<std::uint64_t> CgroupRoom(std::string_view max, std::string_view current);

}  // namespace cmdgen::detail

#endif  // CMDGEN_WINDOW_PLATFORM_MEMORY_LINUX_H_
