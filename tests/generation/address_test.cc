#include "generation/address.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>

#include "generation/run_plan.h"
#include "generation/value_text.h"

namespace cmdgen::detail {
namespace {

// The slow path: every address written out and measured.
std::uint64_t WrittenBytes(std::uint32_t start, std::int64_t step, std::int64_t count) {
  const PlaceholderOptions ip4{.base = NumberBase::kIp4};
  std::array<char, kMaxValueTextLength> text{};
  std::uint64_t bytes = 0;
  for (std::int64_t i = 0; i < count; ++i) {
    const auto value = static_cast<double>(static_cast<std::int64_t>(start) + i * step);
    bytes += static_cast<std::uint64_t>(WriteValueText(value, ip4, text.data()) - text.data());
  }
  return bytes;
}

constexpr std::int64_t kTop = 4294967295;  // 255.255.255.255

// The examples that messages and help show are what the form writes, and
// read back as the address they stand for; the names are unique.
TEST(AddressForms, EveryFormWritesItsExampleAndReadsItBack) {
  constexpr double kExampleMac = 0x001a2b3c4d5e;
  constexpr double kExampleIp4 = 167772161;  // 10.0.0.1
  for (const AddressForm& form : kAddressForms) {
    SCOPED_TRACE(form.name);
    const double value = form.base == NumberBase::kIp4 ? kExampleIp4 : kExampleMac;
    EXPECT_EQ(AddressText(value, form.base, form.upper_case), form.example);
    EXPECT_EQ(ReadAddress(form.example, form.base), value);
    EXPECT_EQ(FindAddressForm(form.name), &form);
    EXPECT_EQ(AddressText(MaxAddress(form.base), form.base, form.upper_case).size(),
              form.example.size() + (form.base == NumberBase::kIp4 ? 7 : 0));
  }
  EXPECT_EQ(FindAddressForm("Mac"), nullptr);
  EXPECT_EQ(AddressText(5, NumberBase::kHexLower), "");
}

TEST(Ip4TextBytes, HeaderExample) {
  EXPECT_EQ(Ip4TextBytes(167772414, 1, 3), 28u);
  EXPECT_EQ(WrittenBytes(167772414, 1, 3), 28u);
}

// The edges of the range and of each byte, up and down, small and large
// steps, against the addresses written out.
TEST(Ip4TextBytes, MatchesTheWrittenAddressesOnATable) {
  const struct {
    std::int64_t start, step, count;
  } rows[] = {
      {0, 1, 0},
      {0, 1, 1},
      {0, 1, 1000},
      {5, 1, 300},                  // 9/10, 99/100, 255/256 in the last byte
      {65530, 1, 70000},            // carries into the third byte
      {16777200, 1, 200000},        // into the first
      {kTop, -1, 70000},            // down from 255.255.255.255
      {70000, -1, 70001},           // down to 0.0.0.0
      {kTop - 99999, 1, 100000},    // up to 255.255.255.255
      {1, 4, 100000},               // a /30 per link
      {0, 256, 100000},             // one byte fixed
      {167772160, 65536, 65536},    // the top bytes only
      {0, 16777216, 256},           // 0.0.0.0 to 255.0.0.0
      {kTop, -16777216, 256},       // 255.255.255.255 down to 0.255.255.255
      {0, kTop, 2},                 // the two ends at once
      {kTop, -kTop, 2},             // and back
      {123456789, 0, 1000},         // a step of 0 repeats one address
      {3000000000, 1234567, 1000},  // beyond 2^31, an odd step
      {17, 2147483647, 2},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.start) + " " + std::to_string(row.step) + " " +
                 std::to_string(row.count));
    EXPECT_EQ(Ip4TextBytes(static_cast<std::uint32_t>(row.start), row.step, row.count),
              WrittenBytes(static_cast<std::uint32_t>(row.start), row.step, row.count));
  }
}

TEST(Ip4TextBytes, MatchesTheWrittenAddressesOnRandomRuns) {
  std::mt19937_64 random(2101);
  for (int i = 0; i < 2000; ++i) {
    const std::int64_t count =
        1 + static_cast<std::int64_t>(random() % (i % 10 == 0 ? 50000 : 300));
    // Steps of every size, up to the largest that keeps the run in range.
    const std::int64_t widest = count > 1 ? kTop / (count - 1) : kTop;
    const int bits = static_cast<int>(random() % 33);
    std::int64_t step = static_cast<std::int64_t>(random() % (std::uint64_t{1} << bits));
    step = std::min(step, widest);
    if (random() % 2 == 0) step = -step;
    const std::int64_t span = step * (count - 1);
    const std::int64_t lowest = step < 0 ? -span : 0;
    const std::int64_t highest = kTop - (step > 0 ? span : 0);
    // Starts near the ends of the room left, or anywhere in it.
    std::int64_t start = lowest + static_cast<std::int64_t>(
                                      random() % static_cast<std::uint64_t>(highest - lowest + 1));
    if (random() % 4 == 0) start = random() % 2 == 0 ? lowest : highest;
    SCOPED_TRACE(std::to_string(start) + " " + std::to_string(step) + " " + std::to_string(count));
    ASSERT_EQ(Ip4TextBytes(static_cast<std::uint32_t>(start), step, count),
              WrittenBytes(static_cast<std::uint32_t>(start), step, count));
  }
}

// The whole range, 2^32 addresses, in a sum known by hand: each byte takes
// every value 2^24 times, and the 256 byte values have 10 + 90 x 2 + 156 x 3
// = 658 digits.
TEST(Ip4TextBytes, TheWholeRange) {
  const std::uint64_t all = std::uint64_t{1} << 32;
  const std::uint64_t expected = 3 * all + 4 * (all / 256) * 658;
  // 2^32 values do not fit one run; its two halves do.
  EXPECT_EQ(Ip4TextBytes(0, 1, std::int64_t{1} << 31) +
                Ip4TextBytes(2147483648u, 1, std::int64_t{1} << 31),
            expected);
  EXPECT_EQ(Ip4TextBytes(static_cast<std::uint32_t>(kTop), -1, std::int64_t{1} << 31) +
                Ip4TextBytes(2147483647u, -1, std::int64_t{1} << 31),
            expected);
}

}  // namespace
}  // namespace cmdgen::detail
