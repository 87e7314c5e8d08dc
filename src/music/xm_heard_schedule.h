// The rows a listener hears when the sound follows a steady clock: which block records
// a sink playing at the output rate has taken by a given play time, and what each record
// says, found by running the sequencer alone (no mixing), as the block filler would.
// The demo rebuilds its music-driven state at any time from this, without playing the
// song up to there. One thread.
#pragma once
#include <cstdint>

#include "music/xm_block_ring.h"
#include "music/xm_player.h"

struct XmHeardSchedule {
  XmPlayer player;
  int32_t samples_left = 0;  // in the current tick, carried as the filler carries it
  uint64_t blocks = 0;       // records produced so far
};

// From the song's start: block 0 comes next.
void xm_schedule_start(XmHeardSchedule* schedule, XmSong* song);
// The record of the next block: where the song is once that block has been mixed.
XmBlockPosition xm_schedule_next(XmHeardSchedule* schedule);

// The number of the block being heard after `ms` of steady playback from block 0: the
// records 0 to this one have been taken by then.
uint64_t xm_block_heard_at_ms(uint64_t ms);
// The output frame `ms` of steady playback have reached.
int64_t xm_frame_at_ms(uint64_t ms);
