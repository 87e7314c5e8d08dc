/*
 * Decodes a list of resource images in order on one worker thread, holding each result in a slot
 * until a loader takes it. All state sits in one function-local Prefetch. Its slots are sized
 * before the worker starts; after that, the worker and the takers change only slot images and
 * flags, under the mutex, and the condition variable wakes takers as each decode lands.
 */
#include "sys/loaders/image_prefetch.h"

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/resources.h"

namespace {

struct Slot {
  ImageRef ref;
  DecodedImage image;
  bool decoded = false;
  bool taken = false;
};

struct Prefetch {
  std::mutex mutex;
  std::condition_variable decodedOne;
  std::vector<Slot> slots;  // fixed once the worker runs; only the flags change
  std::thread worker;

  void run() {
    for (size_t i = 0; i < slots.size(); ++i) {
      const ImageRef ref = slots[i].ref;
      ResourceBytes bytes;
      DecodedImage image;
      // Finding and decoding run outside the lock, so takers are not held up meanwhile. A resource
      // that is not found still marks the slot decoded, with an empty image.
      if (find_resource(ref.type, ref.id, &bytes)) image = decode_image(bytes.data, bytes.size);
      std::lock_guard<std::mutex> lock(mutex);
      slots[i].image = image;
      slots[i].decoded = true;
      decodedOne.notify_all();
    }
  }

  void end() {
    if (worker.joinable()) worker.join();
    for (Slot& slot : slots) {
      if (!slot.taken) free_image(&slot.image);
    }
    slots.clear();
  }

  ~Prefetch() { end(); }
};

Prefetch& prefetch() {
  static Prefetch p;
  return p;
}

}  // namespace

void start_image_prefetch(const ImageRef* images, int count) {
  Prefetch& p = prefetch();
  // A second start is ignored until end() has joined the worker and cleared the slots.
  if (!p.slots.empty() || p.worker.joinable() || count <= 0) return;
  p.slots.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) p.slots[static_cast<size_t>(i)].ref = images[i];
  try {
    p.worker = std::thread([&p] { p.run(); });
  } catch (const std::system_error&) {
    // The system would not give a thread (its limits reached): with nothing listed, the
    // loaders decode each image on the spot, as without decoding ahead.
    p.slots.clear();
  }
}

bool take_prefetched_image(const char* type, uint16_t id, DecodedImage* image) {
  Prefetch& p = prefetch();
  std::unique_lock<std::mutex> lock(p.mutex);
  for (Slot& slot : p.slots) {
    if (slot.taken || slot.ref.id != id || std::strcmp(slot.ref.type, type) != 0) continue;
    // Blocks until the worker has passed this slot. The pixels are then moved out of the slot, so
    // end() has nothing of them to free.
    p.decodedOne.wait(lock, [&slot] { return slot.decoded; });
    *image = slot.image;
    slot.image = DecodedImage{};
    slot.taken = true;
    return true;
  }
  return false;
}

void end_image_prefetch() { prefetch().end(); }
