#include "app/frame_writer.h"

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/files.h"

namespace {
struct Slot {
  std::vector<unsigned char> pixels;
  int frame = 0;
};
}  // namespace

struct FrameWriter {
  FrameWriterSettings settings;
  PngEncoder* encoder = nullptr;
  std::vector<Slot> slots;  // a ring: `count` filled slots from `first`
  std::string prefix;       // "DIR/frame_"
  std::string path;         // the file being written; its capacity kept between frames

  std::mutex mutex;
  std::condition_variable filled;  // a slot was queued, or the writer is told to end
  std::condition_variable freed;   // a slot was written, or a write failed
  int first = 0;
  int count = 0;
  int written = 0;
  bool failed = false;
  bool ending = false;
  std::string error;
  std::thread thread;  // not joinable: frames are written on the caller's thread
};

namespace {

void set_path(FrameWriter* w, int frame) {
  char name[24];
  std::snprintf(name, sizeof name, "%06d.png", frame);
  w->path.assign(w->prefix);  // within the capacity reserved at the start
  w->path.append(name);
}

// Writes one frame; on failure records which file and why.
bool write_slot(FrameWriter* w, const Slot& slot, std::string* error) {
  set_path(w, slot.frame);
  std::string reason;
  if (png_encoder_write(w->encoder, w->path.c_str(), slot.pixels.data(), &reason)) return true;
  *error = "writing " + w->path + " failed: " + reason;
  return false;
}

// The thread: the oldest queued frame is written while the slot stays taken (the
// capture loop cannot refill it), then the slot is handed back.
void run(FrameWriter* w) {
  std::unique_lock<std::mutex> lock(w->mutex);
  for (;;) {
    w->filled.wait(lock, [w] { return w->count > 0 || w->ending; });
    if (w->count == 0) return;  // ending, with nothing left
    const Slot& slot = w->slots[static_cast<size_t>(w->first)];
    lock.unlock();
    std::string error;
    const bool ok = write_slot(w, slot, &error);
    lock.lock();
    if (!ok) {
      w->failed = true;
      w->error = error;
      w->freed.notify_all();
      return;  // the frames queued behind it are dropped
    }
    w->first = (w->first + 1) % static_cast<int>(w->slots.size());
    --w->count;
    ++w->written;
    w->freed.notify_all();
  }
}

bool threaded(const FrameWriter* w) { return w->thread.joinable(); }

void stop_thread(FrameWriter* w) {
  if (!threaded(w)) return;
  {
    std::lock_guard<std::mutex> lock(w->mutex);
    w->ending = true;
  }
  w->filled.notify_all();
  w->thread.join();
}

}  // namespace

FrameWriter* frame_writer_start(const FrameWriterSettings& settings) {
  auto* w = new FrameWriter;
  w->settings = settings;
  w->encoder = png_encoder_create(settings.width, settings.height, 3, settings.encoding);
  const size_t bytes = static_cast<size_t>(settings.width) * settings.height * 3;
  // One slot being written and `queued` waiting; the capture loop fills one more only
  // when one of them has been written.
  w->slots.resize(static_cast<size_t>(settings.queued > 0 ? settings.queued + 1 : 1));
  for (Slot& slot : w->slots) slot.pixels.resize(bytes);
  w->prefix = utf8_of_path(settings.directory / "frame_");
  w->path.reserve(w->prefix.size() + 24);
  if (settings.queued > 0) {
    try {
      w->thread = std::thread(run, w);
    } catch (const std::system_error&) {
      // No thread to be had (the system's limits reached): every frame is written on
      // the caller's thread instead, one buffer serving.
      w->slots.resize(1);
    }
  }
  return w;
}

unsigned char* frame_writer_buffer(FrameWriter* w) {
  std::unique_lock<std::mutex> lock(w->mutex);
  w->freed.wait(lock, [w] { return w->failed || w->count < static_cast<int>(w->slots.size()); });
  if (w->failed) return nullptr;
  const int next = (w->first + w->count) % static_cast<int>(w->slots.size());
  return w->slots[static_cast<size_t>(next)].pixels.data();
}

bool frame_writer_submit(FrameWriter* w, int frame) {
  std::unique_lock<std::mutex> lock(w->mutex);
  if (w->failed) return false;
  const int next = (w->first + w->count) % static_cast<int>(w->slots.size());
  Slot& slot = w->slots[static_cast<size_t>(next)];
  slot.frame = frame;
  if (!threaded(w)) {
    lock.unlock();
    std::string error;
    const bool ok = write_slot(w, slot, &error);
    lock.lock();
    if (ok) {
      ++w->written;
    } else {
      w->failed = true;
      w->error = error;
    }
    return ok;
  }
  ++w->count;
  lock.unlock();
  w->filled.notify_one();
  return true;
}

int frame_writer_written(FrameWriter* w) {
  std::lock_guard<std::mutex> lock(w->mutex);
  return w->written;
}

bool frame_writer_finish(FrameWriter* w, std::string* error) {
  stop_thread(w);  // it ends once the queue is empty, or at the first failure
  if (!w->failed) return true;
  *error = w->error;
  return false;
}

void frame_writer_destroy(FrameWriter* w) {
  if (w == nullptr) return;
  stop_thread(w);
  png_encoder_destroy(w->encoder);
  delete w;
}
