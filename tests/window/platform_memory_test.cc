// Reading how much memory the process can still be given on Linux.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "window/platform/memory.h"
#include "window/platform/memory_linux.h"

namespace cmdgen {
namespace {

using detail::CgroupRoom;
using detail::LineAfter;
using detail::ParseCgroupPath;
using detail::ParseMemAvailable;

// The cases show that LineAfter matches the key only at the start of a line and returns the rest
// of the first such line without its break. A last line with no break works, an empty rest is kept
// as "", and no matching line gives nullopt.
TEST(AvailableMemoryTest, LineAfterFindsTheFirstLineWithTheKey) {
  struct Case {
    std::string_view text, key;
    std::optional<std::string_view> rest;
  } cases[] = {
      {"a: 1\nb: 2\n", "b:", " 2"},    {"a: 1\nb: 2", "b:", " 2"}, {"b: 1\nb: 2\n", "b:", " 1"},
      {"ab: 1\n", "b:", std::nullopt}, {"a: 1\n\nb:", "b:", ""},   {"", "b:", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(LineAfter(c.text, c.key), c.rest) << c.text;
}

TEST(AvailableMemoryTest, ReadsMemAvailable) {
  EXPECT_EQ(ParseMemAvailable("MemTotal:       24683572 kB\n"
                              "MemFree:        22000000 kB\n"
                              "MemAvailable:   23991680 kB\n"
                              "Buffers:           12345 kB\n"),
            std::optional<std::uint64_t>(23991680ull * 1024));
  // A value in kB is multiplied by 1024, so 4 kB reads as 4096 bytes.
  EXPECT_EQ(ParseMemAvailable("MemAvailable: 4 kB"), std::optional<std::uint64_t>(4096));
  // A kernel too old to tell, a line that is not in kB, or one without a number.
  EXPECT_EQ(ParseMemAvailable("MemTotal: 8 kB\nMemFree: 4 kB\n"), std::nullopt);
  EXPECT_EQ(ParseMemAvailable("MemAvailable: 4 MB\n"), std::nullopt);
  EXPECT_EQ(ParseMemAvailable("MemAvailable: kB\n"), std::nullopt);
  // The key must open its line, so a prefix such as "X" hides it.
  EXPECT_EQ(ParseMemAvailable("XMemAvailable: 4 kB\n"), std::nullopt);
  EXPECT_EQ(ParseMemAvailable(""), std::nullopt);
}

TEST(AvailableMemoryTest, FindsTheUnifiedControlGroup) {
  EXPECT_EQ(ParseCgroupPath("0::/user.slice/user-1000.slice/session-2.scope\n"),
            std::optional<std::string>("/user.slice/user-1000.slice/session-2.scope"));
  // With both version 1 lines and a "0::" line, only the "0::" line's path is taken.
  EXPECT_EQ(ParseCgroupPath("12:memory:/docker/abc\n0::/\n"), std::optional<std::string>("/"));
  // Only the version 1 hierarchies: no unified group to read.
  EXPECT_EQ(ParseCgroupPath("12:memory:/docker/abc\n11:cpu:/docker/abc\n"), std::nullopt);
  EXPECT_EQ(ParseCgroupPath(""), std::nullopt);
}

TEST(AvailableMemoryTest, RoomUnderAControlGroupLimit) {
  // Room is the limit less the usage: 1073741824 - 73741824 = 1000000000.
  EXPECT_EQ(CgroupRoom("1073741824\n", "73741824\n"), std::optional<std::uint64_t>(1000000000));
  // Usage above the limit gives zero rather than wrapping below it.
  EXPECT_EQ(CgroupRoom("100\n", "150\n"), std::optional<std::uint64_t>(0));
  // A limit of "max" sets no bound, so there is no room figure.
  EXPECT_EQ(CgroupRoom("max\n", "150\n"), std::nullopt);
  // Files that are not there read as empty.
  EXPECT_EQ(CgroupRoom("", ""), std::nullopt);
}

// Checks the live reading against the first entry of /proc/meminfo, which the test requires to be
// MemTotal in kB.
TEST(AvailableMemoryTest, ThisMachineTellsNoMoreThanItHas) {
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  std::uint64_t total_kib = 0;
  ASSERT_TRUE(meminfo >> key >> total_kib);
  ASSERT_EQ(key, "MemTotal:");
  const std::optional<std::uint64_t> available = AvailableMemory();
  ASSERT_TRUE(available.has_value());
  EXPECT_GT(*available, 0u);
  // Multiplying total_kib by 1024 gives bytes, the unit that AvailableMemory is compared in.
  EXPECT_LE(*available, total_kib * 1024);
}

}  // namespace
}  // namespace cmdgen
