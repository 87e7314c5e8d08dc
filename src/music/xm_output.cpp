// The audio thread (or the caller's steps) and the process-wide output state.
//
// A poll asks the device how far it has played and refills every block it has finished
// with new music. It moves the heard-block index on before it refills the block just
// played, so a query never reads the record being rewritten. Each block that starts to
// be heard also goes into a journal of the last heard blocks, numbered from 0 at
// xm_play, so the director can take every row heard since its last frame however long
// that frame took. All that crosses threads is atomic: the stop request, the heard-block
// index, the count of heard blocks and the journal entries (release on write, acquire on
// read); a journal entry carries its block number beside the position, so a reader that
// was overtaken sees it. The ring itself is written by one thread at a time: xm_play
// prefills it before the thread exists, the thread (or the stepping caller) refills it,
// and xm_stop releases it only after the thread has ended.
//
// A change of how the mix is heard (muted channels, stereo) should not wait the ring's
// two seconds: the player's state is kept as it was before each block was mixed, and
// the blocks from a little after the one being heard on are mixed again from there. The
// lead is beyond what the device has already taken from the ring.
#include "music/xm_output.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <system_error>
#include <thread>

#include "music/xm_block_ring.h"
#include "music/xm_seek.h"
#include "music/xm_timeline.h"
#include "platform/thread_priority.h"
#include "platform/wave_out.h"

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(5);
constexpr int32_t kFrameBytes = 4;  // two 16-bit samples
// Blocks after the one being heard that stay as they are when the mix changes (200 ms).
constexpr int32_t kRemixLeadBlocks = 10;

// A journal entry: the block number above the order position and the row.
uint64_t journal_entry(uint64_t block, XmBlockPosition p) {
  return block << 16 | static_cast<uint64_t>(p.order) << 8 | p.row;
}
uint64_t entry_block(uint64_t entry) { return entry >> 16; }
XmBlockPosition entry_position(uint64_t entry) {
  return {static_cast<uint8_t>(entry >> 8), static_cast<uint8_t>(entry)};
}

struct XmOutput;
void shut_down(XmOutput& out);

struct XmOutput {
  // A program that ends without xm_stop must not leave the thread running.
  ~XmOutput() { shut_down(*this); }

  XmSong* song = nullptr;
  XmPacing pacing = XmPacing::kAudioThread;
  std::unique_ptr<XmBlockRing> ring;
  WaveOut device;
  std::thread thread;
  std::atomic<bool> stop_request{false};
  std::atomic<int32_t> heard_block{0};
  std::atomic<uint64_t> heard_count{0};  // number of the block being heard
  std::atomic<uint64_t> journal[kXmHeardBlocksKept];
  std::unique_ptr<XmPlayer[]> before_block;  // the player before each ring block was mixed
  std::atomic<uint32_t> muted_channels{0};
  std::atomic<int32_t> stereo_percent{100};
  std::atomic<bool> mix_changed{false};
};
// The heard count and the journal are read by the frame loop while the audio thread
// writes them: no lock may stand between the two, on 32-bit x86 either.
static_assert(std::atomic<uint64_t>::is_always_lock_free);

void shut_down(XmOutput& out) {
  out.stop_request.store(true, std::memory_order_release);
  if (out.thread.joinable()) out.thread.join();
  wave_out_reset(&out.device);
  wave_out_close(&out.device);
  out.ring.reset();
  out.before_block.reset();
  out.song = nullptr;
  out.heard_block.store(0, std::memory_order_release);
  out.heard_count.store(0, std::memory_order_release);
}

XmOutput g_out;

int32_t playing_block(uint64_t bytes_played) {
  uint64_t ring_frame = bytes_played / kFrameBytes % kXmRingFrames;
  return static_cast<int32_t>(ring_frame / kXmBlockFrames);
}

void journal_heard(XmOutput& out, uint64_t block, int32_t ring_block) {
  const XmBlockPosition p = xm_block_position(*out.ring, ring_block);
  out.journal[block % kXmHeardBlocksKept].store(journal_entry(block, p), std::memory_order_release);
  out.heard_count.store(block, std::memory_order_release);
}

// Mixes the block at the mix index, keeping the player's state from before it.
void fill_next(XmOutput& out) {
  XmBlockRing& ring = *out.ring;
  ring.player.muted_channels = out.muted_channels.load(std::memory_order_relaxed);
  ring.player.stereo_percent = out.stereo_percent.load(std::memory_order_relaxed);
  out.before_block[ring.mix_index] = ring.player;
  xm_fill_block(&ring);
}

// After a change of the mix: the blocks from the lead on, up to the one being heard
// (where the filling stands), are mixed again from the state they were mixed from.
void remix_ahead(XmOutput& out) {
  if (!out.mix_changed.exchange(false, std::memory_order_acquire)) return;
  XmBlockRing& ring = *out.ring;
  const int32_t stop = ring.mix_index;
  const int32_t first = (out.heard_block.load(std::memory_order_relaxed) + kRemixLeadBlocks) % kXmRingBlocks;
  ring.player = out.before_block[first];
  ring.mix_index = first;
  while (ring.mix_index != stop) fill_next(out);
}

void refill_played_blocks(XmOutput& out) {
  int32_t playing = playing_block(wave_out_position(&out.device));
  while (out.ring->mix_index != playing) {
    int32_t heard = (out.heard_block.load(std::memory_order_relaxed) + 1) % kXmRingBlocks;
    // The block's record first: whoever sees the new heard block then finds its record.
    journal_heard(out, out.heard_count.load(std::memory_order_relaxed) + 1, heard);
    out.heard_block.store(heard, std::memory_order_release);
    fill_next(out);
  }
  remix_ahead(out);
}

void xm_audio_thread() {
  while (!g_out.stop_request.load(std::memory_order_acquire)) {
    refill_played_blocks(g_out);
    std::this_thread::sleep_for(kPollInterval);
  }
}

// The journal entry of block `block`, or false when it has been overwritten since.
bool heard_entry(uint64_t block, XmBlockPosition* p) {
  const uint64_t e = g_out.journal[block % kXmHeardBlocksKept].load(std::memory_order_acquire);
  if (entry_block(e) != block) return false;
  *p = entry_position(e);
  return true;
}

// The order position of the last row that starts at or before `frame` in the first pass.
int32_t order_at_frame(XmSong* song, int64_t frame) {
  int32_t order = 0;
  xm_row_timeline(song, frame + 1, [&order](const XmRowStart& r) { order = r.order; });
  return order;
}

}  // namespace

void xm_output_set_pacing(XmPacing pacing) { g_out.pacing = pacing; }

namespace {

// Opens the device and sets up a ring for `song` from its start; false when no device.
bool open_ring(XmSong* song) {
  xm_stop(song);
  WaveFormat format{kXmOutputRate, 2, 16};
  if (!wave_out_open(&g_out.device, format)) return false;
  // Value-initialised: the ring and the records start at zero.
  g_out.ring = std::make_unique<XmBlockRing>();
  g_out.before_block = std::make_unique<XmPlayer[]>(kXmRingBlocks);
  xm_ring_start(g_out.ring.get(), song);
  g_out.mix_changed.store(false, std::memory_order_relaxed);
  return true;
}

bool start_ring(XmSong* song);

}  // namespace

bool xm_play(XmSong* song) { return xm_play_from(song, 0, nullptr); }

bool xm_play_from(XmSong* song, int32_t order, int64_t* start_frame) {
  if (song == nullptr || order < 0 || order >= song->song_length) return false;
  if (!open_ring(song)) return false;
  const int64_t skipped = order == 0 ? 0 : xm_player_seek(&g_out.ring->player, order);
  if (start_frame != nullptr) *start_frame = skipped;
  return start_ring(song);
}

bool xm_play_from_frame(XmSong* song, int64_t frame) {
  if (song == nullptr) return false;
  const int32_t order = frame > 0 ? order_at_frame(song, frame) : 0;
  if (order < 0 || order >= song->song_length) return false;
  if (!open_ring(song)) return false;
  const int64_t skipped = order == 0 ? 0 : xm_player_seek(&g_out.ring->player, order);
  if (frame > skipped) xm_ring_skip(g_out.ring.get(), frame - skipped);
  return start_ring(song);
}

bool xm_play_at(XmSong* song, int64_t frame, int64_t* start_frame) {
  if (song == nullptr || frame < 0) return false;
  if (!open_ring(song)) return false;
  const int64_t blocks = frame / kXmBlockFrames;
  for (int64_t i = 0; i < blocks; ++i) {
    g_out.ring->mix_index = 0;
    fill_next(g_out);
  }
  g_out.ring->mix_index = 0;
  if (start_frame != nullptr) *start_frame = blocks * kXmBlockFrames;
  return start_ring(song);
}

void xm_output_set_mix(uint32_t muted_channels, int32_t stereo_percent) {
  g_out.muted_channels.store(muted_channels, std::memory_order_relaxed);
  g_out.stereo_percent.store(stereo_percent, std::memory_order_relaxed);
  g_out.mix_changed.store(true, std::memory_order_release);
}

namespace {

// Mixes the first two seconds, starts the device and, paced by a thread, the thread.
bool start_ring(XmSong* song) {
  g_out.song = song;
  // The first two seconds are mixed before the device starts; the mix index is back at 0.
  for (int32_t i = 0; i < kXmRingBlocks; ++i) fill_next(g_out);
  g_out.mix_changed.store(false, std::memory_order_relaxed);
  journal_heard(g_out, 0, 0);
  wave_out_start(&g_out.device, g_out.ring->pcm, sizeof g_out.ring->pcm);
  g_out.stop_request.store(false, std::memory_order_release);
  if (g_out.pacing == XmPacing::kAudioThread) {
    try {
      g_out.thread = std::thread(xm_audio_thread);
    } catch (const std::system_error&) {
      shut_down(g_out);  // the system would not give a thread: nothing plays
      return false;
    }
    raise_thread_priority(g_out.thread);
  }
  return true;
}

}  // namespace

bool xm_stop(XmSong* song) {
  if (song == nullptr) return false;
  shut_down(g_out);
  return true;
}

bool xm_pause(const XmSong* song, bool paused) {
  return xm_is_playing(song) && wave_out_pause(&g_out.device, paused);
}

void xm_output_step() {
  if (g_out.ring != nullptr && !g_out.thread.joinable()) refill_played_blocks(g_out);
}

XmBlockPosition xm_get_position(const XmSong* song) {
  if (!xm_is_playing(song)) return {0, 0};
  XmBlockPosition p{0, 0};
  // Only a reader stalled for the whole journal's length can be overtaken; then the
  // block now being heard is asked for again.
  while (!heard_entry(g_out.heard_count.load(std::memory_order_acquire), &p)) {
  }
  return p;
}

int32_t xm_get_order(const XmSong* song) { return xm_get_position(song).order; }

int32_t xm_get_row(const XmSong* song) { return xm_get_position(song).row; }

int32_t xm_get_heard_positions(const XmSong* song, uint64_t* next, XmBlockPosition* out, int32_t max) {
  if (max <= 0) return 0;
  if (!xm_is_playing(song)) {
    out[0] = {0, 0};
    return 1;
  }
  const uint64_t now = g_out.heard_count.load(std::memory_order_acquire);
  if (*next > now + 1) *next = 0;
  const uint64_t kept = static_cast<uint64_t>(std::min(max, kXmHeardBlocksKept));
  uint64_t block = std::max(*next, now + 1 >= kept ? now + 1 - kept : 0);
  int32_t count = 0;
  for (; block <= now; ++block) {
    if (heard_entry(block, &out[count])) ++count;
  }
  *next = now + 1;
  return count;
}

bool xm_is_playing(const XmSong* song) {
  return song != nullptr && song == g_out.song && g_out.ring != nullptr;
}

int32_t xm_heard_block() { return g_out.heard_block.load(std::memory_order_acquire); }

const char* xm_output_name() { return wave_out_name(&g_out.device); }

void xm_output_watch() {
  if (g_out.ring != nullptr) wave_out_watch(&g_out.device);
}

bool xm_output_lost() { return wave_out_lost(); }
