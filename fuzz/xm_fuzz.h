// The pieces of the fuzz target's run over one loaded module, and what they share.
#pragma once
#include <climits>
#include <cstdint>

#include "music/xm_player.h"
#include "music/xm_song.h"

// A broken expectation aborts, so that libFuzzer (or the replay driver) keeps the input.
inline void fuzz_check(bool ok) {
  if (!ok) __builtin_trap();
}

// Positions, rows and times that break players: the edges of 8, 16 and 32 bits, both
// signs. Each part adds the values that lie at its own ends (the song's length).
inline constexpr int64_t kHostileValues[] = {0,     16,     57,       255,     256,          32768,  1000000,
                                             INT_MAX, -1,   -255,     -32769,  -1000000,     INT_MIN};

// Song time one input may spend in seeks and timelines: a walk whose length (known from
// the first pass, or bounded by it) would go past it is skipped. The first pass itself
// always runs; a song with an endless pattern loop costs the whole pass limit there.
inline constexpr int64_t kFuzzWalkBudget = int64_t{300} * kXmOutputRate;

// Values the mixer relies on.
void fuzz_check_voices(const XmPlayer& p);
// One short block through the mixer; every sample must be finite.
void fuzz_mix_block(XmPlayer& p);

// The player's seek from hostile order positions, and the row timeline to hostile times.
void fuzz_seeks(XmSong* song, XmPlayer* player);
// The output stage as the command-line player and the demo drive it: play from hostile
// positions, previous and next at the ends, pause and resume, a clock that jumps,
// heard-position reads, stop and restart. Every play mixes two seconds ahead and every
// clock jump up to two more, while the stage's own paths hardly depend on the song: it
// runs for one input in kFuzzOutputShare (chosen by the input's bytes, so a replay
// takes the same path), which keeps the average input cheap.
inline constexpr uint32_t kFuzzOutputShare = 16;
void fuzz_output(XmSong* song);
