/*
 * Works out how much memory this process can still get on Linux by taking the least of several
 * bounds read from /proc and /sys. AvailableMemory starts from MemAvailable, then walks the
 * process's cgroup v2 path up to the root, and finally subtracts the size that statm reports from
 * the address-space limit. The detail parsers take texts rather than files, and TakeLeast skips
 * any bound that comes back as nothing, so a source that is missing or can't be parsed just drops
 * out.
 */
#include "window/platform/memory_linux.h"

#include "window/platform/memory.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>

#include <sys/resource.h>  // getrlimit, the address-space limit
#include <unistd.h>        // sysconf, the page size

namespace cmdgen {
namespace detail {
namespace {

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\n");
  return text.substr(first, last - first + 1);
}

// from_chars takes no sign or leading blank, so callers trim first; trailing text is allowed ("4
// kB" gives 4), while an overflowing number gives nothing.
std::optional<std::uint64_t> ParseNumber(std::string_view text) {
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop == text.data()) return std::nullopt;
  return value;
}

}  // namespace

// Lines split on LF alone, and the key must start the line; at may step past the end after a final
// line.
std::optional<std::string_view> LineAfter(std::string_view text, std::string_view key) {
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(at, end - at);
    if (line.starts_with(key)) return line.substr(key.size());
    at = end + 1;
  }
  return std::nullopt;
}

std::optional<std::uint64_t> ParseMemAvailable(std::string_view meminfo) {
  const std::optional<std::string_view> line = LineAfter(meminfo, "MemAvailable:");
  if (!line) return std::nullopt;
  const std::string_view rest = Trim(*line);
  const std::optional<std::uint64_t> kib = ParseNumber(rest);
  // The check keeps the multiplication from wrapping: "MemAvailable: 4 kB" gives 4 * 1024 = 4096.
  if (!kib || !rest.ends_with("kB") || *kib > UINT64_MAX / 1024) return std::nullopt;
  return *kib * 1024;
}

std::optional<std::string> ParseCgroupPath(std::string_view cgroup) {
  // The unified hierarchy's line is "0::" and a path from the root.
  const std::optional<std::string_view> path = LineAfter(cgroup, "0::");
  // A version 1 line or an empty file has no "0::/" line and gives nothing.
  if (!path || !path->starts_with('/')) return std::nullopt;
  return std::string(*path);
}

std::optional<std::uint64_t> CgroupRoom(std::string_view max, std::string_view current) {
  // "max" does not parse, so an unlimited group adds no bound; use above the limit gives 0.
  const std::optional<std::uint64_t> limit = ParseNumber(Trim(max));
  const std::optional<std::uint64_t> used = ParseNumber(Trim(current));
  if (!limit || !used) return std::nullopt;
  return *limit > *used ? *limit - *used : 0;
}

}  // namespace detail

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream file(path);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void TakeLeast(std::optional<std::uint64_t>& least, std::optional<std::uint64_t> bound) {
  if (bound) least = least ? std::min(*least, *bound) : *bound;
}

}  // namespace

std::optional<std::uint64_t> AvailableMemory() {
  std::optional<std::uint64_t> least = detail::ParseMemAvailable(ReadFile("/proc/meminfo"));

  // A control group's limit binds the groups below it, so each level counts.
  if (std::optional<std::string> group = detail::ParseCgroupPath(ReadFile("/proc/self/cgroup"))) {
    std::string path = *group;
    for (;;) {
      const std::string directory = "/sys/fs/cgroup" + path;
      TakeLeast(least, detail::CgroupRoom(ReadFile(directory + "/memory.max"),
                                          ReadFile(directory + "/memory.current")));
      if (path.empty() || path == "/") break;
      // "/a/b" becomes "/a" and then "", whose directory is /sys/fs/cgroup itself; after that, the
      // loop stops.
      path.erase(path.rfind('/'));
    }
  }

  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    if (statm >> pages) {
      // statm's first figure counts pages, hence the page size.
      const auto used = pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
      const auto cap = static_cast<std::uint64_t>(limit.rlim_cur);
      TakeLeast(least, cap > used ? cap - used : 0);
    }
  }
  return least;
}
}  // namespace cmdgen
