// Moving a player to an order position without mixing what lies before it, so that a
// jump lands with the tempo, global volume and effect memories the song has there.
#pragma once
#include <cstdint>
#include <functional>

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

// The same for every order position at once, in one run over the pass from `start`:
// `visit(order, player, frames)` gets, for each order position the pass enters (in the
// order it enters them), the player exactly as xm_player_seek(order) from `start` leaves
// it, and what it returns. Positions the pass never enters are not visited.
void xm_player_seek_each(const XmPlayer& start, const std::function<void(int32_t, const XmPlayer&, int64_t)>& visit);
