// The demo maker's mode in the director. Everything the frame moves on from one frame to
// the next (the scene's ramps, orbit scale and glow, the scroller's offset, the music
// tracking and the cues) is copied whole: the start's copy is where a seek replays from,
// and the seek's copy is what a paused frame is drawn from each time.
#include "intro/intro_dev.h"

#include <algorithm>
#include <memory>

#include "intro/director.h"
#include "music/xm_heard_schedule.h"
#include "music/xm_output.h"
#include "music/xm_timeline.h"
#include "scene/solar_scene.h"
#include "sys/gl_entry_points.h"
#include "text/scroller.h"

namespace {

struct DirectorState {
  SceneAnimation anim{};
  float shaft_weight = 0;
  float orbit_scale = 0;
  GlowState glow{};
  float scroll_offset = 0;
  MusicTracking tracking;
  int32_t cue_count = 0;
  float time = 0;
};

// The state at the start of every kCheckpointFrames-th frame of the grid, as a replay
// from 0 has it: a seek replays from the last one before its target, so that it costs
// the same wherever it lands.
constexpr int64_t kCheckpointFrames = 300;
struct Checkpoint {
  DirectorState state;
  XmHeardSchedule schedule;
};

struct DevDirector {
  DirectorState start;
  DirectorState held;
  int32_t checkpoint_fps = 0;
  std::vector<Checkpoint> checkpoints;  // the one for frame i * kCheckpointFrames at i
  std::vector<IntroCue> replayed_cues;  // the cues up to the last checkpoint, as replayed
  std::unique_ptr<XmHeardSchedule> schedule;
  std::vector<IntroCue> cues;
  std::vector<int64_t> order_frames;  // where each order position starts in the first pass
  std::vector<XmBlockPosition> pass_records;  // each block's record over the first pass
  int64_t pass_frames = 0;
};
DevDirector g_dev;

DirectorState save(const Director& d) {
  DirectorState s;
  if (d.scene != nullptr) {
    s.anim = d.scene->anim;
    s.shaft_weight = d.scene->shafts.weight;
    if (d.scene->sun != nullptr) {
      s.orbit_scale = d.scene->sun->orbitScale;
      s.glow = d.scene->sun->glow;
    }
  }
  if (d.scroller != nullptr) s.scroll_offset = d.scroller->scroll_offset;
  s.tracking = d.tracking;
  s.cue_count = d.cue_count;
  s.time = d.time;
  return s;
}

// The cues beyond the saved count are dropped: a replay notes them again.
void restore(Director& d, const DirectorState& s) {
  if (d.scene != nullptr) {
    d.scene->anim = s.anim;
    d.scene->shafts.weight = s.shaft_weight;
    if (d.scene->sun != nullptr) {
      d.scene->sun->orbitScale = s.orbit_scale;
      d.scene->sun->glow = s.glow;
    }
  }
  if (d.scroller != nullptr) d.scroller->scroll_offset = s.scroll_offset;
  d.tracking = s.tracking;
  d.cue_count = s.cue_count;
  d.time = s.time;
}

// Frame k of a run stepped at fps, in whole milliseconds (as a capture times its frames).
uint32_t frame_ms(int64_t frame, int32_t fps) {
  return static_cast<uint32_t>((frame * 1000 + fps / 2) / fps);
}

// Hands over the records a steady sink has taken by `ms` that are not taken yet.
template <typename Take>
void take_scheduled(XmHeardSchedule* schedule, uint64_t ms, Take take) {
  const uint64_t heard = xm_block_heard_at_ms(ms);
  while (schedule->blocks <= heard) take(xm_schedule_next(schedule));
}

// Where each order position starts, and what the player reports block by block over
// the first pass (a few thousand records: the order heard at any time without a run).
void find_order_starts(XmSong* song) {
  g_dev.order_frames.assign(static_cast<size_t>(song->song_length), -1);
  g_dev.pass_frames = xm_row_timeline(song, -1, [](const XmRowStart& r) {
    auto& first = g_dev.order_frames[static_cast<size_t>(r.order)];
    if (first < 0) first = r.frame;
  });
  XmHeardSchedule schedule;
  xm_schedule_start(&schedule, song);
  g_dev.pass_records.clear();
  for (int64_t b = 0; b <= g_dev.pass_frames / kXmBlockFrames; ++b) g_dev.pass_records.push_back(xm_schedule_next(&schedule));
}

}  // namespace

const char* cue_name(SceneEvent event) {
  switch (event) {
    case SceneEvent::StartLightShafts: return "shafts";
    case SceneEvent::OpenOrbits: return "orbits";
    case SceneEvent::StartSunGlow: return "sun";
    case SceneEvent::PulseLightShafts: return "pulse";
  }
  return "?";
}

void note_cues(Director& d, const XmNote* cells, XmBlockPosition p, float t) {
  SceneEvent fired[kTriggerRuleCount];
  const int count = matchTriggers(cells, d.song->channels, fired);
  for (int i = 0; i < count && d.cue_count < kCueCapacity; ++i) {
    d.cues[d.cue_count++] = IntroCue{fired[i], t, p.order, p.row};
  }
}

void intro_dev_begin() {
  Director& d = g_director;
  if (d.cues != nullptr) return;  // begun already: the start's state stays the one kept
  g_dev.cues.assign(kCueCapacity, IntroCue{});
  d.cues = g_dev.cues.data();
  d.cue_count = 0;
  g_dev.start = save(d);
  g_dev.schedule = std::make_unique<XmHeardSchedule>();
  if (d.song != nullptr) find_order_starts(d.song);
}

namespace {

// Puts the director where a replay from 0 stands at the start of frame `k`, from the
// last checkpoint at or before it (or the start); returns the frame it stands at.
int64_t restore_before(Director& d, int64_t k, int32_t fps) {
  if (fps != g_dev.checkpoint_fps) {
    g_dev.checkpoints.clear();
    g_dev.replayed_cues.clear();
    g_dev.checkpoint_fps = fps;
  }
  const auto index = std::min<int64_t>(k / kCheckpointFrames, static_cast<int64_t>(g_dev.checkpoints.size()) - 1);
  if (index < 0) {
    restore(d, g_dev.start);
    if (d.song != nullptr) xm_schedule_start(g_dev.schedule.get(), d.song);
    return 0;
  }
  const Checkpoint& c = g_dev.checkpoints[static_cast<size_t>(index)];
  restore(d, c.state);
  *g_dev.schedule = c.schedule;
  // The cues fired before it: the live frames since may have noted others in their place.
  std::copy_n(g_dev.replayed_cues.begin(), c.state.cue_count, d.cues);
  return index * kCheckpointFrames;
}

// Keeps the state at the start of frame `k` when it is the next checkpoint.
void keep_checkpoint(const Director& d, int64_t k) {
  if (k != static_cast<int64_t>(g_dev.checkpoints.size()) * kCheckpointFrames) return;
  g_dev.checkpoints.push_back(Checkpoint{save(d), *g_dev.schedule});
  g_dev.replayed_cues.insert(g_dev.replayed_cues.end(), d.cues + g_dev.replayed_cues.size(), d.cues + d.cue_count);
}

// Computes the frames up to `ms` without drawing them, then the frame at `ms` takes its
// records.
void replay_to(uint32_t ms, int32_t fps) {
  Director& d = g_director;
  auto take = [](float t) {
    return [t](XmBlockPosition p) { take_heard_record(g_director, p, t); };
  };
  for (int64_t k = restore_before(d, static_cast<int64_t>(ms) * fps / 1000, fps);; ++k) {
    keep_checkpoint(d, k);
    const uint32_t at = std::min(frame_ms(k, fps), ms);
    const float t = static_cast<float>(at) * 0.001f;
    if (d.song != nullptr) take_scheduled(g_dev.schedule.get(), at, take(t));
    d.time = t;
    if (at >= ms) break;
    advance_content(d, t);
  }
}

}  // namespace

void intro_dev_prepare(int32_t fps) {
  replay_to(static_cast<uint32_t>(g_dev.pass_frames * 1000 / kXmOutputRate), fps);
}

void intro_dev_seek(uint32_t ms, int32_t fps, bool paused) {
  Director& d = g_director;
  replay_to(ms, fps);
  g_dev.held = save(d);
  if (d.song == nullptr) return;
  // The device stays open: a jump refills the ring, and a paused one lets nothing out.
  xm_jump_to_frame(d.song, xm_frame_at_ms(ms), paused);
  // The restarted journal's first record stands for the block the seek has just taken.
  d.tracking.next_block = 1;
  g_dev.held.tracking.next_block = 1;
}

void intro_dev_draw_held() {
  Director& d = g_director;
  restore(d, g_dev.held);
  begin_frame(d);
  draw_content(d, d.time);
}

void intro_dev_resume() { xm_pause(g_director.song, false); }

void intro_dev_set_framebuffer(int32_t width, int32_t height) {
  Director& d = g_director;
  d.settings->framebuffer_width = width;
  d.settings->framebuffer_height = height;
  if (d.scene != nullptr) resizeSceneTargets(*d.scene, width, height);
}

int32_t intro_dev_cues(const IntroCue** cues) {
  *cues = g_director.cues;
  return g_director.cue_count;
}

std::vector<IntroCue> intro_dev_cue_schedule(int32_t fps) {
  std::vector<IntroCue> out;
  Director& d = g_director;
  if (d.song == nullptr) return out;
  XmHeardSchedule schedule;
  xm_schedule_start(&schedule, d.song);
  MusicTracking tracking;
  const int64_t end_ms = g_dev.pass_frames * 1000 / kXmOutputRate;
  for (int64_t k = 0; frame_ms(k, fps) <= end_ms; ++k) {
    const float t = static_cast<float>(frame_ms(k, fps)) * 0.001f;
    take_scheduled(&schedule, frame_ms(k, fps), [&](XmBlockPosition p) {
      const XmNote* cells = music_tracking_update(&tracking, d.song, p.order, p.row);
      if (cells == nullptr) return;
      SceneEvent fired[kTriggerRuleCount];
      const int count = matchTriggers(cells, d.song->channels, fired);
      for (int i = 0; i < count; ++i) out.push_back(IntroCue{fired[i], t, p.order, p.row});
    });
  }
  return out;
}

double intro_dev_song_seconds() { return static_cast<double>(g_dev.pass_frames) / kXmOutputRate; }

void intro_dev_position(int32_t* order, int32_t* pattern, int32_t* row) {
  const Director& d = g_director;
  *order = *pattern = *row = 0;
  if (!xm_is_playing(d.song)) return;
  const XmBlockPosition p = xm_get_position(d.song);
  *order = p.order;
  *pattern = d.song->orders[p.order];
  *row = p.row;
}

int32_t intro_dev_order_heard_at(uint32_t ms) {
  if (g_dev.pass_records.empty()) return 0;
  const uint64_t block = std::min<uint64_t>(xm_block_heard_at_ms(ms), g_dev.pass_records.size() - 1);
  return g_dev.pass_records[block].order;
}

int64_t intro_dev_order_frame(int32_t order) {
  if (order < 0 || order >= static_cast<int32_t>(g_dev.order_frames.size())) return -1;
  return g_dev.order_frames[static_cast<size_t>(order)];
}

double intro_dev_order_start(int32_t order) {
  if (order < 0 || order >= static_cast<int32_t>(g_dev.order_frames.size())) return -1;
  const int64_t frame = g_dev.order_frames[static_cast<size_t>(order)];
  return frame < 0 ? -1 : static_cast<double>(frame) / kXmOutputRate;
}
