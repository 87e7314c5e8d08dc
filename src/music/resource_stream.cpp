// Module streams over embedded resources, read in place.
#include <algorithm>  // std::clamp
#include <cstdint>
#include <cstring>  // memcpy

#include "music/xm_file_io.h"
#include "platform/resources.h"

namespace {

ResourceStream* as_resource(XmStream stream) { return static_cast<ResourceStream*>(stream); }

// Keeps a position inside 0..size; resource streams never point before their start
// or past their end.
int32_t clamp_position(int64_t position, int32_t size) {
  return static_cast<int32_t>(std::clamp<int64_t>(position, 0, size));
}

}  // namespace

// A stream is returned even when the resource is missing or too large. It then keeps its
// value-initialised fields, so every read gives 0 bytes.
XmStream res_stream_open(intptr_t resource_id) {
  auto* stream = new ResourceStream{};
  ResourceBytes bytes;
  if (find_resource("XMAUDIO", static_cast<int>(resource_id), &bytes) &&
      bytes.size <= static_cast<size_t>(INT32_MAX)) {
    stream->data = bytes.data;
    stream->size = static_cast<int32_t>(bytes.size);
  }
  return stream;
}

void res_stream_close(XmStream stream) { delete as_resource(stream); }

int32_t res_stream_read(void* destination, int32_t count, XmStream stream) {
  ResourceStream* s = as_resource(stream);
  if (count <= 0) return 0;
  // Bytes are copied straight from the resource, at most as many as are left. With size 10,
  // position 8 and count 5, two bytes are copied and position becomes 10. At the end n is 0.
  int32_t n = std::min(count, s->size - s->position);
  if (n > 0) std::memcpy(destination, s->data + s->position, static_cast<size_t>(n));
  s->position += n;
  return n;
}

int32_t res_stream_seek(XmStream stream, int32_t offset, int32_t origin) {
  ResourceStream* s = as_resource(stream);
  int64_t base = origin == kXmSeekCur ? s->position : origin == kXmSeekEnd ? s->size : 0;
  // Because the target is clamped, every seek reports success; offset -5 from the start lands on
  // 0.
  s->position = clamp_position(base + offset, s->size);
  return 0;
}

int32_t res_stream_tell(XmStream stream) { return as_resource(stream)->position; }

// The integer points to a ResourceStream that describes a memory view. The new stream takes its
// size and data and starts at position 0. The bytes are read in place, so they must outlive the
// stream.
XmStream mem_stream_open(intptr_t view) {
  const auto* bytes = reinterpret_cast<const ResourceStream*>(view);
  if (bytes == nullptr) return nullptr;
  return new ResourceStream{bytes->size, 0, bytes->data};
}
