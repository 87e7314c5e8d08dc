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
// the first pass) would go past it is skipped. The first pass itself walks no further
// than kFuzzPassLimit, so a song that loops for ever costs no more than one that ends
// there: the walks' cost is in ticks, and a walk's paths repeat long before an hour.
inline constexpr int64_t kFuzzWalkBudget = int64_t{30} * kXmOutputRate;
inline constexpr int64_t kFuzzPassLimit = kFuzzWalkBudget / 2;

// Values the mixer relies on.
void fuzz_check_voices(const XmPlayer& p);
// One short block through the mixer; every sample must be finite.
void fuzz_mix_block(XmPlayer& p);

// One pass of the row timeline, walked no further than kFuzzPassLimit: where each order
// position is first entered, and its end. A pass cut at the limit (a song that loops
// for long, or for ever) leaves the end unknown, and with it the cost of any seek that
// walks to the end.
struct FuzzPass {
  int64_t first[kXmOrderTableSize];
  int64_t length = 0;
  bool cut = false;
};
void fuzz_walk_pass(XmSong* song, FuzzPass* pass);
// Song time a seek from the start to `order` (inside the song) walks: to where the pass
// first enters it, or for one the pass never enters, the whole pass; -1 when unknown.
int64_t fuzz_seek_cost(const FuzzPass& pass, int64_t order);

// The player's seek from hostile order positions, and the row timeline to hostile times.
void fuzz_seeks(XmSong* song, XmPlayer* player, const FuzzPass& pass);
// The output stage as the command-line player and the demo drive it: play from hostile
// positions, previous and next at the ends, pause and resume, a clock that jumps,
// heard-position reads, stop and restart. A play from an order position whose seek
// cost the pass leaves unknown is left out. Every play mixes two seconds ahead and every
// clock jump up to two more, while the stage's own paths hardly depend on the song: it
// runs for one input in kFuzzOutputShare (chosen by the input's bytes, so a replay
// takes the same path), which keeps the average input cheap.
inline constexpr uint32_t kFuzzOutputShare = 16;
void fuzz_output(XmSong* song, const FuzzPass& pass);
