/*
 * Finds each row's start frame by driving a fresh player one tick at a time, without mixing. Each
 * tick-0 row goes to `visit`, and every tick's samples_per_tick adds to the frame count.
 */
#include "music/xm_timeline.h"

#include <memory>

#include "music/xm_player.h"

int64_t xm_row_timeline(XmSong* song, int64_t max_frames,
                        const std::function<void(const XmRowStart&)>& visit, int64_t pass_limit) {
  auto player = std::make_unique<XmPlayer>();
  xm_player_start(player.get(), song);
  const XmPlayState& s = player->state;
  bool one_pass = max_frames < 0;
  int64_t limit = one_pass ? pass_limit : max_frames;
  bool visited[kXmOrderTableSize] = {};
  visited[0] = true;
  int64_t frame = 0;
  while (frame < limit) {
    bool row_tick = s.tick == 0;
    // The check runs before the tick, so a row that returns to a visited order position ends the
    // pass and is neither visited nor counted.
    if (row_tick && one_pass && s.next_order >= 0 && visited[s.next_order]) break;
    xm_tick(player.get());
    if (row_tick) {
      visited[s.order] = true;
      visit(XmRowStart{frame, s.order, song->orders[s.order], s.row});
    }
    frame += s.samples_per_tick;
  }
  return frame;
}
