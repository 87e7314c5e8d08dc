// Moving a player to an order position without mixing what lies before it, so that a
// jump lands with the tempo, global volume and effect memories the song has there.
#pragma once
#include <cstdint>

#include "music/xm_player.h"

// Runs the sequencer from the player's state, without mixing, up to the row tick that
// enters order position `order`, and returns the frames of song time it passed over
// (from a fresh start: where the order position begins in the song). When one pass of
// the song never gets there (a jump skips it), the player goes there directly with the
// state it has at the end of the pass. The voices are silenced: what was triggered
// before the jump point would otherwise all sound at once, from its start.
// An order outside the song (below 0, at or past its length) moves nothing and
// returns -1.
int64_t xm_player_seek(XmPlayer* player, int32_t order);
