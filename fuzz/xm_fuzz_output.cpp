// The output stage driven as the command-line player (play from an order position,
// left and right at the song's ends, pause) and the demo (a clock that the music
// follows, heard positions read every frame) drive it, with hostile orders, clock jumps
// and reads, then stopped and started again.
//
// The device is a stepped one: its position is the clock the harness sets, and it
// stands still while paused.
#include <iterator>
#include <memory>
#include <vector>

#include "music/xm_output.h"
#include "platform/wave_out.h"
#include "xm_fuzz.h"

namespace {

struct SteppedDevice {
  uint64_t clock = 0;     // bytes the harness says have been played
  uint64_t position = 0;  // what the device reports: the clock, held while paused
  bool paused = false;
};
SteppedDevice g_device;

const WaveOutBackend kStepped = {
    "stepped",
    [](const WaveFormat&) -> void* { return &g_device; },
    [](void*, const void*, uint32_t) { g_device = SteppedDevice{}; },
    [](void*) -> uint64_t {
      if (!g_device.paused) g_device.position = g_device.clock;
      return g_device.position;
    },
    [](void*) { g_device = SteppedDevice{}; },
    [](void*) { g_device = SteppedDevice{}; },
    [](void*, bool paused) { g_device.paused = paused; },
};

bool in_song(const XmSong& song, int64_t order) { return order >= 0 && order < song.song_length; }

int32_t as_int32(int64_t v) { return v < INT32_MIN || v > INT32_MAX ? -1 : static_cast<int32_t>(v); }

// What the demo reads each frame, with hostile block numbers and counts.
void read_positions(const XmSong& song) {
  static auto records = std::make_unique<XmBlockPosition[]>(kXmHeardBlocksKept);
  const XmBlockPosition now = xm_get_position(&song);
  fuzz_check(now.order < song.song_length || (now.order == 0 && now.row == 0));
  fuzz_check(xm_heard_block() >= 0 && xm_heard_block() < kXmRingBlocks);
  for (int64_t start : {int64_t{0}, int64_t{-1}, int64_t{1000000}}) {
    for (int64_t max : {int64_t{1}, int64_t{-1}, int64_t{0}, int64_t{INT_MAX}, int64_t{INT_MIN}}) {
      uint64_t next = static_cast<uint64_t>(start);
      const int32_t n = xm_get_heard_positions(&song, &next, records.get(), static_cast<int32_t>(max));
      fuzz_check(n >= 0 && n <= kXmHeardBlocksKept && (max > 0 || n == 0));
      for (int32_t i = 0; i < n; ++i) fuzz_check(records[i].order < song.song_length || records[i].order == 0);
    }
  }
}

// The clock jumps to four hostile times from the `first`th on (frames of 4 bytes; below
// 0 it wraps, as a 64-bit count read from a broken device would), the music following
// each step. The plays below take turns, so that all the times come up.
void step_clock(const XmSong& song, size_t first) {
  constexpr size_t n = std::size(kHostileValues);
  for (size_t i = first; i < first + 4; ++i) {
    g_device.clock = static_cast<uint64_t>(kHostileValues[i % n]) * 4;
    xm_output_step();
    read_positions(song);
  }
}

// Pausing holds the heard block however far the clock moves; resuming lets it follow.
void pause_and_resume(const XmSong& song) {
  fuzz_check(xm_pause(&song, true));
  const int32_t held = xm_heard_block();
  g_device.clock += 40000;
  xm_output_step();
  fuzz_check(xm_heard_block() == held);
  read_positions(song);
  fuzz_check(xm_pause(&song, false));
  xm_output_step();
  fuzz_check(!xm_pause(nullptr, true));
}

void play_from(XmSong* song, const FuzzPass& pass, int64_t order, size_t times) {
  if (in_song(*song, order) && fuzz_seek_cost(pass, order) < 0) return;
  int64_t start = -2;
  const bool played = xm_play_from(song, as_int32(order), &start);
  fuzz_check(played == in_song(*song, order));
  if (!played) return;
  fuzz_check(start >= 0 && xm_is_playing(song));
  step_clock(*song, times);
}

}  // namespace

void fuzz_output(XmSong* song, const FuzzPass& pass) {
  wave_out_use_backend(&kStepped);
  xm_output_set_pacing(XmPacing::kCallerSteps);
  // Refused before anything plays: orders outside the song, left from the first.
  std::vector<int64_t> outside(std::begin(kHostileValues), std::end(kHostileValues));
  for (int64_t o : {int64_t{song->song_length}, int64_t{-song->song_length}, int64_t{-1}}) outside.push_back(o);
  for (int64_t order : outside) {
    if (in_song(*song, order)) continue;
    fuzz_check(!xm_play_from(song, as_int32(order), nullptr) && !xm_is_playing(song));
  }
  read_positions(*song);
  play_from(song, pass, 0, 0);
  pause_and_resume(*song);
  // Right at the last order position, then past it: the last play goes on.
  play_from(song, pass, song->song_length - 1, 4);
  fuzz_check(!xm_play_from(song, song->song_length, nullptr) && xm_is_playing(song));
  // One order position in the middle of a long song, when there is one.
  for (int64_t order : {int64_t{57}, int64_t{16}}) {
    if (order < song->song_length - 1) {
      play_from(song, pass, order, 8);
      break;
    }
  }
  // Stopped twice; everything answers as for a song not playing.
  fuzz_check(xm_stop(song) && xm_stop(song) && !xm_stop(nullptr));
  fuzz_check(!xm_is_playing(song) && !xm_pause(song, true));
  xm_output_step();
  read_positions(*song);
  // And started again.
  fuzz_check(xm_play(song));
  step_clock(*song, 12);
}
