// What the operating system can still give this process: the one platform
// service of the window core, with one implementation per platform
// (memory_linux.cc, memory_windows.cc, memory_other.cc).
#ifndef CMDGEN_WINDOW_PLATFORM_MEMORY_H_
#define CMDGEN_WINDOW_PLATFORM_MEMORY_H_

#include <cstdint>
#include <optional>

namespace cmdgen {

/// The memory the process can still be given without the system swapping or
/// refusing; nothing when the platform cannot tell.
/// On Linux: the least of MemAvailable, the room under each cgroup v2 memory
/// limit above the process and the room under its address-space limit. On
/// Windows: the least of the free physical memory, the commit room left and
/// the free address space.
/// AvailableMemory() under ulimit -v of what the process holds plus 256 MiB -> at most 268435456
std::optional<std::uint64_t> AvailableMemory();

}  // namespace cmdgen

#endif  // CMDGEN_WINDOW_PLATFORM_MEMORY_H_
