#include "window/platform/memory.h"

#include <windows.h>

#include <algorithm>

namespace cmdgen {

std::optional<std::uint64_t> AvailableMemory() {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  if (!GlobalMemoryStatusEx(&status)) return std::nullopt;
  // Beyond the free physical memory the system pages, and the window would
  // stand frozen for far longer than the run itself.
  return std::min({status.ullAvailPhys, status.ullAvailPageFile, status.ullAvailVirtual});
}

}  // namespace cmdgen
