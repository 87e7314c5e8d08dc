#include "intro/intro.h"

#include "intro/director.h"
#include "music/xm_load.h"
#include "music/xm_output.h"
#include "platform/clock.h"
#include "scene/solar_scene.h"
#include "sys/gl_entry_points.h"
#include "sys/log.h"
#include "text/credits_roll.h"
#include "text/scroller.h"

Director g_director;

namespace {

constexpr double kFieldOfView = 30.0;
constexpr double kNear = 1.0;
constexpr double kFar = 10000.0;
constexpr float kWideAspect = 1.6f;

// The soundtrack's resource id.
constexpr int kMusicResource = 142;

// The content slot: font, credits, scroller and scene are built here. The scene
// comes after the text objects and draws the credits at the end of its frame.
void build_content(Director& d) {
  d.font = load_bitmap_font();
  d.credits = create_credits_roll(d.font);
  log_printf("* INIT SCROLLER\n");
  d.scroller = create_scroller(d.font);
  log_printf("* INIT PLANETS\n");
  d.scene = createSolarScene(SceneCredits{d.credits, &draw_credits}, *d.settings);
}

// The music slot: the soundtrack is loaded and started here.
void start_music(Director& d) {
  log_printf("* INIT MUSIC\n");
  d.song = xm_play_resource(kMusicResource);
}

// The music and event slot: every block heard since the last frame, in the order heard,
// so that a row which began and ended between two frames still fires its events (all
// with this frame's time).
void track_music(Director& d, float t) {
  const int32_t n = xm_get_heard_positions(d.song, &d.tracking.next_block, d.heard, kXmHeardBlocksKept);
  for (int32_t i = 0; i < n; ++i) take_heard_record(d, d.heard[i], t);
}

// The demo time now, kept as the last frame's.
float frame_time(Director& d) {
  const int32_t elapsed = static_cast<int32_t>(time_get_time() - d.start_time);
  d.time = static_cast<float>(elapsed) * 0.001f;
  return d.time;
}

}  // namespace

void take_heard_record(Director& d, XmBlockPosition p, float t) {
  const XmNote* cells = music_tracking_update(&d.tracking, d.song, p.order, p.row);
  if (cells == nullptr) return;
  if (d.cues != nullptr) note_cues(d, cells, p, t);
  intro_fire_row_events(cells, d.song->channels, t);
}

// The state a frame starts from, the same for every frame: the scene frame places its
// camera on the modelview matrix it finds and draws its sky in the viewport it finds,
// through the projection set up here. Set before each frame, not only at the start, so
// that nothing drawn in between (the dev mode's overlay, a test's own drawing) and no
// earlier frame can change the picture of the next.
void begin_frame(const Director& d) {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  intro_set_gl_state(*d.settings);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// The drawing slot: the scene frame, then the scroller (which lies over it).
void draw_content(const Director& d, float t) {
  if (d.scene != nullptr) d.scene->renderFrame(t);
  if (d.scroller != nullptr) draw_scroller(d.scroller, t);
}

void advance_content(Director& d, float t) {
  if (d.scene != nullptr) d.scene->advanceWithoutDrawing(t);
  if (d.scroller != nullptr) d.scroller->scroll_offset = scroll_offset_at(t);
}

void intro_set_gl_state(const DisplaySettings& s) {
  glViewport(0, 0, s.width, s.height);
  glShadeModel(GL_SMOOTH);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glClearColor(0, 0, 0, 0);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  const float aspect = s.widescreen != 0 ? kWideAspect : s.aspect;
  gluPerspective(kFieldOfView, aspect, kNear, kFar);
}

int32_t intro_init(int32_t /*reserved*/, const LoadingProgress& progress, DisplaySettings* settings) {
  Director& d = g_director;
  report_progress(progress, 0);
  d.settings = settings;
  if (d.settings->height == 0) d.settings->height = 1;
  intro_set_gl_state(*d.settings);
  report_progress(progress, 50);
  d.start_time = time_get_time();  // loading time counts as demo time
  build_content(d);
  report_progress(progress, 60);
  report_progress(progress, 100);
  start_music(d);
  report_progress(progress, 200);
  return 1;
}

int32_t intro_frame() {
  Director& d = g_director;
  const float t = frame_time(d);
  track_music(d, t);
  begin_frame(d);
  draw_content(d, t);
  return 0;
}

void intro_skip_frame() {
  Director& d = g_director;
  const float t = frame_time(d);
  track_music(d, t);
  advance_content(d, t);
}

void intro_end() { xm_stop(g_director.song); }

void intro_fire_row_events(const XmNote* cells, int32_t channel_count, float t) {
  if (g_director.scene != nullptr) dispatchRowEvents(*g_director.scene, cells, channel_count, t);
}

float intro_time() { return g_director.time; }
