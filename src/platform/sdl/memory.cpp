// The heap's growth through the C library's tunables, and zero-filled blocks as
// anonymous mappings.
#include "platform/memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KELVARON_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define KELVARON_OWN_ALLOCATOR 1
#endif
#endif

namespace {

#if defined(__GLIBC__) && !defined(KELVARON_OWN_ALLOCATOR) && UINTPTR_MAX > 0xffffffffu
constexpr size_t kMiB = size_t{1} << 20;

// Settles the heap's growth, then marks the whole reserved heap for large pages.
//  - one arena: the image decoding thread's allocations land in the main heap too,
//    the one that gets marked;
//  - blocks up to 32 MiB come from the heap rather than from mappings of their own
//    (decoded images are 1-16 MiB, and a mapping of their own would be small pages);
//  - the heap grows 512 MiB of address space at a time and keeps what is freed: only
//    touched pages cost memory, and a heap given back would be faulted in again.
bool mark_heap() {
  if (mallopt(M_ARENA_MAX, 1) == 0 || mallopt(M_MMAP_THRESHOLD, 32 * kMiB) == 0 ||
      mallopt(M_TRIM_THRESHOLD, 1024 * kMiB) == 0 || mallopt(M_TOP_PAD, 512 * kMiB) == 0) {
    return false;
  }
  // One allocation makes the heap reach its padded size now, so that the range marked
  // below is the one the start-up fills.
  void* probe = std::malloc(4 * kMiB);
  if (probe == nullptr) return false;
  const auto start = reinterpret_cast<uintptr_t>(probe);
  std::free(probe);
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const uintptr_t first = start & ~(page - 1);
  const auto end = reinterpret_cast<uintptr_t>(sbrk(0));
  // The probe lies in the heap below the break unless the heap could not grow (it
  // then came from a mapping of its own); mark nothing then.
  if (end <= first || end - first > 1024 * kMiB) return false;
  return madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE) == 0;
}
#else
bool mark_heap() { return false; }
#endif

}  // namespace

bool prefer_large_pages() {
  static const bool marked = mark_heap();
  return marked;
}

void* zeroed_pages_allocate(size_t bytes) {
  if (bytes == 0) return nullptr;
  void* pages = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return pages == MAP_FAILED ? nullptr : pages;
}

void zeroed_pages_free(void* pages, size_t bytes) {
  if (pages != nullptr && bytes != 0) munmap(pages, bytes);
}
