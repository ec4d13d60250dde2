#include "generation/ip4_lengths.h"

#include <utility>

namespace cmdgen::detail {
namespace {

// The sum of floor((a + b x i) / m) over i = 0 .. n - 1, by the Euclidean
// reduction: whole multiples of m in a and b are summed at once, and what is
// left, below the line y = (a + b x i) / m, is counted as the same kind of
// sum with the roles of m and b exchanged, so the loop runs O(log m) times.
// Every term added is part of the sum, so nothing overflows while the sum
// itself fits, and b x n + a stays below m x (n + 1): for m <= 2^32 and
// n <= 2^31, below 2^64.
std::uint64_t FloorSum(std::uint64_t n, std::uint64_t m, std::uint64_t a, std::uint64_t b) {
  std::uint64_t sum = 0;
  while (true) {
    if (b >= m) {
      sum += (n * (n - 1) / 2) * (b / m);
      b %= m;
    }
    if (a >= m) {
      sum += n * (a / m);
      a %= m;
    }
    const std::uint64_t top = b * n + a;
    if (top < m) return sum;
    n = top / m;
    a = top % m;
    std::swap(m, b);
  }
}

}  // namespace

// A dotted quad has three dots and, for each byte, one digit, one more from
// 10 and one more from 100. Byte p of v is at least t exactly when
// v mod 2^(8p + 8) >= t x 2^(8p), and [x mod M >= L] is
// floor((x + M - L) / M) - floor(x / M), so each count is two floor sums
// over the progression.
std::uint64_t Ip4TextBytes(std::uint32_t start, std::int64_t step, std::int64_t count) {
  if (count <= 0) return 0;
  auto n = static_cast<std::uint64_t>(count);
  std::uint64_t first = start;
  std::uint64_t rise = 0;
  if (count > 1) {
    // Counted down, the same values counted up from the last.
    if (step < 0) {
      first = static_cast<std::uint64_t>(static_cast<std::int64_t>(start) + (count - 1) * step);
      rise = static_cast<std::uint64_t>(-step);
    } else {
      rise = static_cast<std::uint64_t>(step);
    }
  }
  std::uint64_t bytes = 7 * n;
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint64_t modulus = std::uint64_t{256} << shift;
    const std::uint64_t below = FloorSum(n, modulus, first, rise);
    for (const std::uint64_t threshold : {std::uint64_t{10}, std::uint64_t{100}}) {
      const std::uint64_t least = threshold << shift;
      bytes += FloorSum(n, modulus, first + modulus - least, rise) - below;
    }
  }
  return bytes;
}

}  // namespace cmdgen::detail
