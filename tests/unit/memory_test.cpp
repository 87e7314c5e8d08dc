#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/memory.h"

TEST(ZeroedPages, BlocksComeZeroFilledAndWritable) {
  constexpr size_t kBytes = 9 * 1024 * 1024 + 123;  // not a whole number of pages
  auto* block = static_cast<unsigned char*>(zeroed_pages_allocate(kBytes));
  ASSERT_NE(block, nullptr);
  for (size_t at = 0; at < kBytes; at += 4093) ASSERT_EQ(block[at], 0) << at;
  EXPECT_EQ(block[kBytes - 1], 0);
  std::memset(block, 0xA5, kBytes);  // every byte of the size asked for is ours
  EXPECT_EQ(block[kBytes - 1], 0xA5);
  zeroed_pages_free(block, kBytes);

  EXPECT_EQ(zeroed_pages_allocate(0), nullptr);
  EXPECT_EQ(zeroed_pages_allocate(SIZE_MAX / 2), nullptr);  // refused, not a crash
  zeroed_pages_free(nullptr, 0);
}

#if defined(__linux__)
namespace {

// The VmFlags line of the mapping that holds `address`, from the process's own map.
std::string flags_of_mapping_holding(const void* address) {
  const auto at = reinterpret_cast<uintptr_t>(address);
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool inside = false;
  while (std::getline(smaps, line)) {
    uintptr_t start = 0, end = 0;
    if (std::sscanf(line.c_str(), "%lx-%lx ", &start, &end) == 2) inside = start <= at && at < end;
    if (inside && line.rfind("VmFlags:", 0) == 0) return line;
  }
  return "";
}

// Marks the heap and checks that a large block the start-up would allocate lands in a
// mapping marked for large pages ("hg"). Exits 0 when it does.
[[noreturn]] void check_heap_marked() {
  if (!prefer_large_pages()) {
    std::fprintf(stderr, "the heap was not marked\n");
    std::exit(1);
  }
  void* image = std::malloc(16 * 1024 * 1024);  // a decoded 2048x2048 image
  const std::string flags = flags_of_mapping_holding(image);
  std::fprintf(stderr, "%s\n", flags.c_str());
  std::exit(flags.find(" hg") != std::string::npos ? 0 : 1);
}

}  // namespace

// In a process of its own: the heap's settings are the whole process's.
TEST(LargePages, ImagesOnTheHeapLieInLargePages) {
  if (!std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled")) {
    GTEST_SKIP() << "this system offers no large pages on request";
  }
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers' allocator is their own";
#endif
  EXPECT_EXIT(check_heap_marked(), testing::ExitedWithCode(0), "");
}
#endif
