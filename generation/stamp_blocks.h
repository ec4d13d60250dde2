// The fast path of the ordinary run: blocks between two changes of layout,
// each made from an earlier block by counting its numbers up in place. The
// exact path beside it (BlockLayout in compiled_run.cc) writes or patches each
// block from the value texts; the tests compare the two.
#ifndef CMDGEN_GENERATION_STAMP_BLOCKS_H_
#define CMDGEN_GENERATION_STAMP_BLOCKS_H_

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "generation/piece_buffer.h"

namespace cmdgen::detail {

// Where StampBlocks counts up each slot's number: its last digit's offset in
// the block, the digit after which it carries and the digit after "9".
struct StampSlots {
  std::vector<std::size_t> last_digits;
  std::vector<char> top_digits;
  std::vector<char> after_nine;
  // The radix shared by every slot, 0 when they differ.
  std::int64_t period = 0;
};

// Copies `size` bytes, at most Chunks * kChunk, from `from` to `to` in
// exactly that many chunks (any number for 0): no loop and no test of the
// size. `to` lies at least `size` bytes behind `from`; each chunk is loaded
// whole before it is stored, so a source that runs into the target still
// gives the target the source's first `size` bytes.
template <std::size_t Chunks>
inline void CopyBlock(char* to, const char* from, std::size_t size) {
  if constexpr (Chunks == 0) {
    CopyForward(to, from, size);
  } else {
    char chunk[kChunk];
    for (std::size_t at = 0; at < Chunks * kChunk; at += kChunk) {
      std::memcpy(chunk, from + at, kChunk);
      std::memcpy(to + at, chunk, kChunk);
    }
  }
}

// Counts the number that ends at `digit` up by `unit` in place, where `unit`
// is 1 for the last digit and the radix for the one before it, carrying to
// the left. The number does not grow longer (StepsBeforeGrowth).
inline void CountUp(char* digit, char top, char after_nine) {
  while (*digit == top) *digit-- = '0';
  // In decimal "9" is the top digit and never reaches here.
  *digit = *digit == '9' ? after_nine : static_cast<char>(*digit + 1);
}

// Makes `count` blocks of `size` bytes behind the one that ends at `out`,
// each the one before with every slot's number one higher: the common step,
// with no bookkeeping per block. The first blocks are copies of the block
// just before, with their last digits counted up. Once `period` (the radix)
// blocks stand in a row, a block is the one `period` blocks back with the
// digit before the last counted up: a block just written, whose digits were
// just stored one byte at a time, is never read back whole, which would stall
// the processor until those stores reach the cache. `Slots` is the number of
// slots and `Chunks` the copy's chunks when they are small, so that the loops
// unroll; 0 for any.
template <std::size_t Slots, std::size_t Chunks>
inline char* StampBlocks(char* out, std::size_t size, const StampSlots& stamp, std::int64_t count) {
  const std::size_t n = Slots != 0 ? Slots : stamp.last_digits.size();
  // Local copies, which the stores into the blocks cannot alias, so that
  // they can stay in registers.
  constexpr std::size_t kLocal = Slots != 0 ? Slots : 1;
  std::array<std::size_t, kLocal> last_digits{};
  std::array<char, kLocal> top_digits{};
  std::array<char, kLocal> after_nine{};
  const auto slot = [&](auto&& local, const auto& shared, std::size_t s) {
    if constexpr (Slots != 0) {
      return local[s];
    } else {
      return shared[s];
    }
  };
  if constexpr (Slots != 0) {
    for (std::size_t s = 0; s < Slots; ++s) {
      last_digits[s] = stamp.last_digits[s];
      top_digits[s] = stamp.top_digits[s];
      after_nine[s] = stamp.after_nine[s];
    }
  }
  const std::int64_t first =
      stamp.period == 0 ? count : std::min<std::int64_t>(count, stamp.period - 1);
  for (std::int64_t i = 0; i < first; ++i) {
    CopyBlock<Chunks>(out, out - size, size);
    for (std::size_t s = 0; s < n; ++s) {
      CountUp(out + slot(last_digits, stamp.last_digits, s), slot(top_digits, stamp.top_digits, s),
              slot(after_nine, stamp.after_nine, s));
    }
    out += size;
  }
  const std::size_t back = static_cast<std::size_t>(stamp.period) * size;
  for (std::int64_t i = first; i < count; ++i) {
    CopyBlock<Chunks>(out, out - back, size);
    for (std::size_t s = 0; s < n; ++s) {
      CountUp(out + slot(last_digits, stamp.last_digits, s) - 1,
              slot(top_digits, stamp.top_digits, s), slot(after_nine, stamp.after_nine, s));
    }
    out += size;
  }
  return out;
}

template <std::size_t Slots>
char* StampBlocksOfSize(char* out, std::size_t size, const StampSlots& stamp, std::int64_t count) {
  switch ((size + kChunk - 1) / kChunk) {
    case 1:
      return StampBlocks<Slots, 1>(out, size, stamp, count);
    case 2:
      return StampBlocks<Slots, 2>(out, size, stamp, count);
    case 3:
      return StampBlocks<Slots, 3>(out, size, stamp, count);
    case 4:
      return StampBlocks<Slots, 4>(out, size, stamp, count);
    default:
      return StampBlocks<Slots, 0>(out, size, stamp, count);
  }
}

inline char* StampBlocks(char* out, std::size_t size, const StampSlots& stamp, std::int64_t count) {
  switch (stamp.last_digits.size()) {
    case 1:
      return StampBlocksOfSize<1>(out, size, stamp, count);
    case 2:
      return StampBlocksOfSize<2>(out, size, stamp, count);
    case 3:
      return StampBlocksOfSize<3>(out, size, stamp, count);
    default:
      return StampBlocksOfSize<0>(out, size, stamp, count);
  }
}

}  // namespace cmdgen::detail

#endif  // CMDGEN_GENERATION_STAMP_BLOCKS_H_
