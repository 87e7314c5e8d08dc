// Large pages on Windows need a privilege a demo does not hold, so the heap stays as
// the system keeps it; zero-filled blocks are committed virtual memory, which the
// system zero-fills page by page as it is first touched.
#include "platform/memory.h"

#include <windows.h>

bool prefer_large_pages() { return false; }

void* zeroed_pages_allocate(size_t bytes) {
  if (bytes == 0) return nullptr;
  return VirtualAlloc(nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

void zeroed_pages_free(void* pages, size_t bytes) {
  if (pages != nullptr && bytes != 0) VirtualFree(pages, 0, MEM_RELEASE);
}
