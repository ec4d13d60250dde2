// Powers of ten and decimal digit counts, shared by the number writer and the
// measure of a run.
#ifndef CMDGEN_GENERATION_DECIMAL_H_
#define CMDGEN_GENERATION_DECIMAL_H_

#include <array>
#include <cstddef>
#include <cstdint>

namespace cmdgen::detail {

// base^0, base^1, ... base^(N-1).
template <typename T, std::size_t N>
constexpr std::array<T, N> Powers(T base) {
  std::array<T, N> powers{};
  T p = 1;
  for (auto& power : powers) {
    power = p;
    p *= base;
  }
  return powers;
}

// 10^0 .. 10^19, every power of ten below 2^64.
inline constexpr auto kPowersOfTen = Powers<std::uint64_t, 20>(10);

// The number of decimal digits of a value; 0 has one.
constexpr std::size_t DecimalDigits(std::uint64_t value) {
  std::size_t digits = 1;
  while (digits < kPowersOfTen.size() && value >= kPowersOfTen[digits]) ++digits;
  return digits;
}

}  // namespace cmdgen::detail

#endif  // CMDGEN_GENERATION_DECIMAL_H_
