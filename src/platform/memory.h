// Memory in bulk, straight from the system: how the heap grows, and zero-filled blocks
// that cost nothing until they are touched.
#pragma once
#include <cstddef>

// Asks for the heap to be reserved in one large step and backed by large pages where
// the system offers them on request, so that the start-up's hundreds of megabytes of
// images, textures and driver buffers are faulted in a large page at a time instead of
// a small page at a time. Call first thing in main, before any other thread starts.
// Returns whether the heap was so marked (never under the sanitizers, whose allocators
// are their own, and not where the system has no such pages).
bool prefer_large_pages();

// `bytes` zero-filled bytes in pages of their own, outside the heap: the system hands
// out a page of zeros as each is first touched, so a large block that stays mostly
// unused costs only the pages written. Null when `bytes` is 0 or cannot be had. Free
// with zeroed_pages_free and the same size.
void* zeroed_pages_allocate(size_t bytes);
void zeroed_pages_free(void* pages, size_t bytes);
