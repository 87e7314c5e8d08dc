// Decoding resource images ahead of their use, on a worker thread: started early
// during start-up, it decodes on the second core while the main thread creates the
// window, builds the meshes and compiles the shaders. The loaders then take the
// decoded pixels instead of decoding again; uploading stays with the GL thread.
#pragma once
#include <cstdint>

#include "sys/loaders/image.h"

struct ImageRef {
  const char* type;  // "JPG" or "PNG"
  uint16_t id;
};

// Starts decoding `count` images, in the order given, on one worker thread (the list
// is copied). An image needed twice is listed twice. A second start while a list is
// pending is ignored. Main thread.
void start_image_prefetch(const ImageRef* images, int count);

// Takes the first untaken decode of (type, id) from the list, waiting for the worker
// to reach it. False, with `image` untouched, when the image is not in the list.
bool take_prefetched_image(const char* type, uint16_t id, DecodedImage* image);

// Waits for the worker and frees every decode nobody took. Main thread; also done at
// exit if still pending.
void end_image_prefetch();
