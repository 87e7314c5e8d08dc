#include "intro/intro.h"

#include "intro/music_tracking.h"
#include "music/xm_load.h"
#include "music/xm_output.h"
#include "platform/clock.h"
#include "scene/solar_scene.h"
#include "sys/gl_entry_points.h"
#include "sys/log.h"
#include "text/credits_roll.h"
#include "text/scroller.h"

namespace {
DisplaySettings* g_settings = nullptr;
// The content, built once; each is null if it could not be built, and is then not drawn.
BitmapFont* g_font = nullptr;
CreditsRoll* g_credits = nullptr;
Scroller* g_scroller = nullptr;
SolarScene* g_scene = nullptr;     // null if it could not be built: then not drawn
uint32_t g_start_time = 0;
float g_time = 0.0f;

constexpr double kFieldOfView = 30.0;
constexpr double kNear = 1.0;
constexpr double kFar = 10000.0;
constexpr float kWideAspect = 1.6f;

}  // namespace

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

namespace {

// The content slot: font, credits, scroller and scene are built here. The scene
// comes after the text objects and draws the credits at the end of its frame.
void build_content() {
  g_font = load_bitmap_font();
  g_credits = create_credits_roll(g_font);
  log_printf("* INIT SCROLLER\n");
  g_scroller = create_scroller(g_font);
  log_printf("* INIT PLANETS\n");
  g_scene = createSolarScene(SceneCredits{g_credits, &draw_credits}, *g_settings);
}

// The soundtrack: the embedded module, or none if it did not load (then the demo runs
// without music and without music events).
constexpr int kMusicResource = 142;
XmSong* g_song = nullptr;
MusicTracking g_tracking;

// The music slot: the soundtrack is loaded and started here.
void start_music() {
  log_printf("* INIT MUSIC\n");
  g_song = xm_play_resource(kMusicResource);
}

// The music and event slot: the row being heard, and the scene events of a new row.
void track_music(float t) {
  const XmNote* cells =
      music_tracking_update(&g_tracking, g_song, xm_get_order(g_song), xm_get_row(g_song));
  if (cells != nullptr) intro_fire_row_events(cells, g_song->channels, t);
}

// The drawing slot: the scene frame, then the scroller (which lies over it).
void draw_content(float t) {
  if (g_scene != nullptr) g_scene->renderFrame(t);
  if (g_scroller != nullptr) draw_scroller(g_scroller, t);
}
}  // namespace

int32_t intro_init(int32_t /*reserved*/, const LoadingProgress& progress, DisplaySettings* settings) {
  report_progress(progress, 0);
  g_settings = settings;
  if (g_settings->height == 0) g_settings->height = 1;
  intro_set_gl_state(*g_settings);
  report_progress(progress, 50);
  g_start_time = time_get_time();  // loading time counts as demo time
  build_content();
  report_progress(progress, 60);
  report_progress(progress, 100);
  start_music();
  report_progress(progress, 200);
  return 1;
}

int32_t intro_frame() {
  const int32_t elapsed = static_cast<int32_t>(time_get_time() - g_start_time);
  const float t = static_cast<float>(elapsed) * 0.001f;
  g_time = t;
  track_music(t);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  draw_content(t);
  return 0;
}

void intro_end() { xm_stop(g_song); }

void intro_fire_row_events(const XmNote* cells, int32_t channel_count, float t) {
  if (g_scene != nullptr) dispatchRowEvents(*g_scene, cells, channel_count, t);
}

float intro_time() { return g_time; }
