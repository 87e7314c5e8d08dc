// The resource images the director's content uses, for decoding them ahead while the
// window and the rest of the content are built. Main thread.
#pragma once
#include <span>

#include "sys/loaders/image_prefetch.h"

// In the order the content loads them: the font atlas, the sun's surface and its
// masks and fire ramp, the sky faces, the nine planets (one image serves two).
std::span<const ImageRef> intro_images();

// Starts decoding them on a worker thread (see image_prefetch.h); the loaders take
// them as the content asks for them. end_image_prefetch releases what was left.
void intro_start_image_prefetch();
