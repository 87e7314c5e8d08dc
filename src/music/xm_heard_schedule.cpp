/*
 * Steps the sequencer through block-sized spans of output frames without mixing, ticking whenever
 * the current tick's frames run out, and reports the song position after each block. It also
 * converts play time into output frames and block numbers. xm_schedule_start must run before
 * xm_schedule_next.
 */
#include "music/xm_heard_schedule.h"

#include <algorithm>

#include "music/xm_mixer.h"

void xm_schedule_start(XmHeardSchedule* s, XmSong* song) {
  xm_player_start(&s->player, song);
  s->samples_left = s->player.state.samples_left;
  s->blocks = 0;
}

// The filler's tick loop over one block, with nothing mixed.
XmBlockPosition xm_schedule_next(XmHeardSchedule* s) {
  XmPlayer& p = s->player;
  int32_t done = 0;
  int32_t left = s->samples_left;
  while (done < kXmBlockFrames) {
    if (left <= 0) {
      xm_tick(&p);
      // Taking at least one frame keeps a zero or negative tick length from stalling the loop.
      left = std::max(1, p.state.samples_per_tick);
    }
    const int32_t n = std::min(left, kXmBlockFrames - done);
    done += n;
    left -= n;
  }
  s->samples_left = left;
  ++s->blocks;
  return {static_cast<uint8_t>(p.state.order), static_cast<uint8_t>(p.state.row)};
}

// Multiplying before dividing keeps times under a second from truncating to frame zero.
int64_t xm_frame_at_ms(uint64_t ms) { return static_cast<int64_t>(ms * kXmOutputRate / 1000); }

uint64_t xm_block_heard_at_ms(uint64_t ms) { return static_cast<uint64_t>(xm_frame_at_ms(ms)) / kXmBlockFrames; }
