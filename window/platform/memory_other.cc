#include "window/platform/memory.h"

namespace cmdgen {

// No figure that this program knows how to read: the run guard then decides
// by the size of the run alone.
std::optional<std::uint64_t> AvailableMemory() { return std::nullopt; }

}  // namespace cmdgen
