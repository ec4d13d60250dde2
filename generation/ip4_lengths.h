// The bytes of a run of dotted quads, counted without writing them.
#ifndef CMDGEN_GENERATION_IP4_LENGTHS_H_
#define CMDGEN_GENERATION_IP4_LENGTHS_H_

#include <cstdint>

namespace cmdgen::detail {

// The bytes of the dotted quads of start + i x step, i = 0 .. count - 1,
// together; every one of these values lies within 0 .. 2^32 - 1. The cost
// grows with log(count), not with count.
// Ip4TextBytes(167772414, 1, 3) -> 28 ("10.0.0.254", "10.0.0.255", "10.0.1.0")
std::uint64_t Ip4TextBytes(std::uint32_t start, std::int64_t step, std::int64_t count);

}  // namespace cmdgen::detail

#endif  // CMDGEN_GENERATION_IP4_LENGTHS_H_
