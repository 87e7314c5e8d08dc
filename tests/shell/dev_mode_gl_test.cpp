// The demo maker's mode in one process with real GL, keys and clicks going through the
// platform's event queue. The reference is an uninterrupted run stepped as a capture
// steps (the virtual clock, the music following it through the offline sink, frames
// before the wanted ones computed without drawing): after every jump, forwards,
// backwards and across cues, the frame F12 saves must be that run's frame at the time,
// and the cues fired so far that run's cues. Then a pause must hold the frame and the
// heard position, and a loop must wrap.
#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/capture.h"
#include "app/dev_overlay.h"
#include "app/dev_session.h"
#include "app/gl_check.h"
#include "intro/director.h"
#include "intro/intro.h"
#include "music/xm_heard_schedule.h"
#include "music/xm_output.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/vk.h"
#include "platform/wave_out.h"
#include "scene/pass_probe.h"
#include "support/counting_sink.h"
#include "support/gl_fixture.h"
#include "sys/app_window.h"

namespace {
constexpr int kW = 320;
constexpr int kH = 240;

struct Moment {
  std::vector<unsigned char> rgb;  // bottom row first
  std::vector<IntroCue> cues;
};

std::vector<IntroCue> fired_cues() {
  const IntroCue* cues = nullptr;
  const int32_t n = intro_dev_cues(&cues);
  return {cues, cues + n};
}

std::vector<unsigned char> read_rgb() {
  std::vector<unsigned char> rgb(static_cast<size_t>(kW) * kH * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, kW, kH, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  return rgb;
}

// A saved PNG as RGB rows, bottom row first (as the reference was read).
std::vector<unsigned char> load_png(const std::string& name) {
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load(name.c_str(), &w, &h, &n, 3);
  std::vector<unsigned char> rgb;
  if (data != nullptr && w == kW && h == kH) {
    rgb.resize(static_cast<size_t>(w) * h * 3);
    const size_t row = static_cast<size_t>(w) * 3;
    for (int y = 0; y < h; ++y) std::copy_n(data + static_cast<size_t>(h - 1 - y) * row, row, &rgb[static_cast<size_t>(y) * row]);
  }
  stbi_image_free(data);
  return rgb;
}

// Where two pictures differ, for the failure message.
std::string difference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
  if (a.size() != b.size()) return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
  int count = 0, x0 = kW, x1 = -1, y0 = kH, y1 = -1, most = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    const int d = std::abs(a[i] - b[i]);
    if (d == 0) continue;
    ++count;
    const int p = static_cast<int>(i / 3);
    x0 = std::min(x0, p % kW), x1 = std::max(x1, p % kW);
    y0 = std::min(y0, p / kW), y1 = std::max(y1, p / kW);
    most = std::max(most, d);
  }
  return std::to_string(count) + " channels differ, by up to " + std::to_string(most) + ", in x " +
         std::to_string(x0) + ".." + std::to_string(x1) + ", y " + std::to_string(y0) + ".." + std::to_string(y1) +
         " (from the bottom)";
}

bool same_cues(const std::vector<IntroCue>& a, const std::vector<IntroCue>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const IntroCue& x, const IntroCue& y) {
    return x.event == y.event && x.time == y.time && x.order == y.order && x.row == y.row;
  });
}

uint32_t snapped(double seconds) {
  const auto ms = static_cast<int64_t>(seconds * 1000.0 + 0.5);
  return capture_frame_ms(static_cast<int>((ms * kDevFps + 500) / 1000), kDevFps);
}

PlatformEvent key(int vk, bool shift = false) {
  PlatformEvent e;
  e.kind = EventKind::kKeyDown;
  e.key = vk;
  e.shift = shift;
  return e;
}

PlatformEvent character(int code) {
  PlatformEvent e;
  e.kind = EventKind::kChar;
  e.code = code;
  return e;
}

PlatformEvent mouse(EventKind kind, int x, int y) {
  PlatformEvent e;
  e.kind = kind;
  e.x = x;
  e.y = y;
  return e;
}
}  // namespace

class DevModeTest : public GlTest {
 protected:
  static void SetUpTestSuite() {
    GlTest::SetUpTestSuite();
    dir_ = std::make_unique<ScopedWorkDir>();
    settings_.width = kW;
    settings_.height = kH;
    settings_.aspect = static_cast<float>(kW) / kH;
    settings_.framebuffer_width = settings_.framebuffer_height = 256;
    settings_.postprocessing = 1;
    clock_use_virtual(kDevClockStart);
    wave_out_use_offline(std::filesystem::path(dir_->path()) / "audio.wav");
    xm_output_set_pacing(XmPacing::kCallerSteps);
    ASSERT_EQ(intro_init(0, LoadingProgress{}, &settings_), 1);
    intro_dev_begin();
    app_ = AppWindow{nullptr, window_, &settings_};
  }
  static void TearDownTestSuite() {
    intro_end();
    clock_use_real();
    dir_.reset();
  }

  // The uninterrupted run up to the last of `times`, keeping its frames and cues there.
  static void run_reference(std::vector<uint32_t> times) {
    std::sort(times.begin(), times.end());
    for (int k = 0; capture_frame_ms(k, kDevFps) <= times.back(); ++k) {
      const uint32_t ms = capture_frame_ms(k, kDevFps);
      clock_set_virtual(kDevClockStart + ms);
      xm_output_step();
      if (!std::binary_search(times.begin(), times.end(), ms)) {
        intro_skip_frame();
        continue;
      }
      intro_frame();
      reference_[ms] = Moment{read_rgb(), fired_cues()};
    }
  }

  // The session paused at 0 as the jumps leave it, with the reference's frame at 1 s; made
  // here when this test runs alone (each test is a process of its own under CTest).
  static void open_paused_at_start() {
    if (session_.app != nullptr) {
      // Left by an earlier test of this process: paused at 0 again, no loop.
      session_.loop_start.reset();
      session_.loop_end.reset();
      if (!session_.paused) push_test_event(key(vk::kSpace));
      push_test_event(key(vk::kHome));
      EXPECT_TRUE(dev_pump(&session_, 0));
      return;
    }
    if (reference_.count(1000) == 0) run_reference({0, 1000});  // drawn after a frame, as in the jumps
    dev_open(&session_, &app_, DevStart{0, true, std::nullopt});
    after({}, 0);
  }

  // Queues the events, then one frame and a screenshot; what the screenshot shows.
  static std::vector<unsigned char> after(const std::vector<PlatformEvent>& events, uint32_t real_ms) {
    for (const PlatformEvent& e : events) push_test_event(e);
    push_test_event(key(vk::kF12));
    const size_t saved = session_.saved.size();
    EXPECT_TRUE(dev_pump(&session_, real_ms));
    EXPECT_EQ(session_.saved.size(), saved + 1);
    return session_.saved.size() > saved ? load_png(session_.saved.back()) : std::vector<unsigned char>{};
  }

  static std::unique_ptr<ScopedWorkDir> dir_;
  static DisplaySettings settings_;
  static AppWindow app_;
  static DevSession session_;
  static std::map<uint32_t, Moment> reference_;
};

std::unique_ptr<ScopedWorkDir> DevModeTest::dir_;
DisplaySettings DevModeTest::settings_;
AppWindow DevModeTest::app_;
DevSession DevModeTest::session_;
std::map<uint32_t, Moment> DevModeTest::reference_;

TEST_F(DevModeTest, JumpsGiveTheUninterruptedRunsFrameAndCues) {
  const DevRect bar = timeline_rect(kW, kH);
  const uint32_t song_ms = static_cast<uint32_t>(intro_dev_song_seconds() * 1000.0);
  ASSERT_GT(song_ms, 60000u);
  // A click just after the third cue of the song, so that the jump crosses cues.
  const std::vector<IntroCue> schedule = intro_dev_cue_schedule(kDevFps);
  ASSERT_GE(schedule.size(), 3u);
  const auto third_ms = static_cast<int>(schedule[2].time * 1000.0f) + 1500;
  const int click_x = bar.left + static_cast<int>(static_cast<int64_t>(bar.right - bar.left) * third_ms / song_ms);
  const uint32_t clicked = snapped(timeline_ms_at(bar, click_x, song_ms) / 1000.0);
  // The order after the one playing at 11 s, as PgDn finds it.
  int32_t order = 0;
  while (intro_dev_order_start(order + 1) >= 0 && intro_dev_order_start(order + 1) <= 11.0) ++order;
  const uint32_t next_order = snapped(intro_dev_order_start(order + 1));
  struct Step {
    const char* what;
    std::vector<PlatformEvent> events;
    uint32_t expected_ms;
  };
  const std::vector<Step> steps = {
      {"the start", {}, 0},
      {"right", {key(vk::kRight)}, 1000},
      {"shift right", {key(vk::kRight, true)}, 11000},
      {"page down", {key(vk::kNext)}, next_order},
      {"left", {key(vk::kLeft)}, next_order - 1000},
      {"a click on the timeline", {mouse(EventKind::kMouseDown, click_x, bar.top + 2)}, clicked},
      {"a drag back", {mouse(EventKind::kMouseMove, bar.left, bar.top + 2),
                       mouse(EventKind::kMouseMove, click_x / 2, bar.top + 2),
                       mouse(EventKind::kMouseUp, click_x / 2, bar.top + 2)},
       snapped(timeline_ms_at(bar, click_x / 2, song_ms) / 1000.0)},
      {"shift left", {key(vk::kLeft, true)}, snapped(timeline_ms_at(bar, click_x / 2, song_ms) / 1000.0) - 10000},
      {"home", {key(vk::kHome)}, 0},
  };
  std::vector<uint32_t> times;
  for (const Step& s : steps) times.push_back(s.expected_ms);
  run_reference(times);
  ASSERT_GE(reference_[clicked].cues.size(), 3u) << "the click should land after some cues";

  dev_open(&session_, &app_, DevStart{0, true, std::nullopt});
  for (const Step& s : steps) {
    const std::vector<unsigned char> shown = after(s.events, 0);
    EXPECT_EQ(session_.time_ms, s.expected_ms) << s.what;
    const Moment& m = reference_[s.expected_ms];
    // The reference's frame at 0 is the first the process draws, straight after the
    // set-up (and after the test fixture's own state); the mode's comes after others.
    EXPECT_TRUE(shown == m.rgb) << s.what << " at " << s.expected_ms << " ms: " << difference(shown, m.rgb);
    EXPECT_TRUE(same_cues(fired_cues(), m.cues))
        << s.what << ": " << fired_cues().size() << " cues fired, " << m.cues.size() << " expected";
  }
}

// A frame's picture depends on its time only: not on the GL state that whatever was
// drawn before it (a frame at another time, the overlay, anything else) left behind.
TEST_F(DevModeTest, AFramesPictureDependsOnlyOnItsTime) {
  open_paused_at_start();
  for (uint32_t ms : {1000u, 0u}) {
    glViewport(3, 5, 17, 23);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 1, 0, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(0.5f, 0.25f, 0);
    glMatrixMode(GL_TEXTURE);
    glClearColor(1, 0, 0, 1);
    glDisable(GL_DEPTH_TEST);
    glShadeModel(GL_FLAT);
    session_.overlay = ms == 0;
    // Two jumps asked for before the frame: it makes one, to the second's target.
    const std::vector<unsigned char> shown =
        after(ms == 0 ? std::vector{key(vk::kRight), key(vk::kHome)} : std::vector{key(vk::kHome), key(vk::kRight)}, 0);
    glMatrixMode(GL_MODELVIEW);
    EXPECT_EQ(session_.time_ms, ms);
    EXPECT_TRUE(shown == reference_[ms].rgb) << ms << " ms: " << difference(shown, reference_[ms].rgb);
  }
  session_.overlay = false;
}

// Past the song's first pass there is nothing to jump to: the time stops at its last
// frame, paused, and a jump asked for beyond lands there; Space plays from the start.
// A loop reaching past the end wraps there instead.
TEST_F(DevModeTest, TheTimeStopsAtTheSongsEndOrWrapsInALoop) {
  open_paused_at_start();
  const DevRect bar = timeline_rect(kW, kH);
  ASSERT_GT(session_.end_ms, 60000u);
  ASSERT_LE(session_.end_ms, session_.song_ms);
  after({mouse(EventKind::kMouseDown, bar.right - 1, bar.top + 2), mouse(EventKind::kMouseUp, bar.right + 50, bar.top + 2)},
        40000);
  EXPECT_EQ(session_.time_ms, session_.end_ms) << "the timeline's right end";
  after({key(vk::kLeft), key(vk::kSpace)}, 40000);
  ASSERT_FALSE(session_.paused);
  for (uint32_t real = 40000; real <= 41500; real += 100) EXPECT_TRUE(dev_pump(&session_, real));
  EXPECT_TRUE(session_.paused);
  EXPECT_TRUE(dev_at_end(session_));
  EXPECT_EQ(session_.time_ms, session_.end_ms);
  after({key(vk::kRight, true)}, 41500);
  EXPECT_EQ(session_.time_ms, session_.end_ms) << "no further";
  after({key(vk::kSpace)}, 41600);
  EXPECT_FALSE(session_.paused);
  EXPECT_EQ(session_.time_ms, 0u) << "played on from the start";
  // A loop over the end: wraps at the end to the loop's start.
  session_.loop_start = session_.end_ms - 500;
  session_.loop_end = session_.end_ms + 2000;
  after({mouse(EventKind::kMouseDown, bar.right - 1, bar.top + 2), mouse(EventKind::kMouseUp, bar.right - 1, bar.top + 2)},
        42000);
  EXPECT_EQ(session_.time_ms, session_.end_ms);
  dev_pump(&session_, 42100);
  uint32_t lowest = session_.end_ms;
  for (uint32_t real = 42100; real <= 43000; real += 100) {
    EXPECT_TRUE(dev_pump(&session_, real));
    lowest = std::min(lowest, session_.time_ms);
  }
  EXPECT_FALSE(session_.paused);
  EXPECT_EQ(lowest, *session_.loop_start) << "wrapped";
  session_.loop_start.reset();
  session_.loop_end.reset();
}

// The overlay's pass timer and the GL check share the scene's pass probe: with both on,
// an error is still found after the pass it followed, and the overlay going off leaves
// the check's probe in place.
TEST_F(DevModeTest, TheOverlayKeepsTheGlChecksProbe) {
  open_paused_at_start();
  gl_check_enable(true);
  const ScenePassProbe check = scenePassProbe();
  ASSERT_NE(check, nullptr);
  session_.overlay = true;
  EXPECT_TRUE(dev_pump(&session_, 50000));
  session_.overlay = false;
  EXPECT_TRUE(dev_pump(&session_, 50100));
  EXPECT_EQ(scenePassProbe(), check);
  session_.overlay = true;
  glEnable(0x1234);  // an error before the frame: the first pass reports it
  EXPECT_FALSE(dev_pump(&session_, 50200));
  EXPECT_NE(gl_check_report().find("after sky"), std::string::npos) << gl_check_report();
  session_.overlay = false;
  gl_check_enable(false);
}

// The framebuffer buttons stay inside the window, apart, at the widths a maker uses.
TEST_F(DevModeTest, TheButtonsStayInsideTheWindow) {
  for (int width : {1920, 1280, 640, 320}) {
    for (int i = 0; i < kFramebufferChoices; ++i) {
      const DevRect r = framebuffer_button(i, width);
      EXPECT_GE(r.left, 0) << width << " " << framebuffer_choice_name(i);
      EXPECT_LE(r.right, width) << width << " " << framebuffer_choice_name(i);
      EXPECT_GT(r.right - r.left, 40) << width << " " << framebuffer_choice_name(i);
      if (i > 0) {
        EXPECT_LT(framebuffer_button(i - 1, width).right, r.left) << width;
      }
    }
  }
}

TEST_F(DevModeTest, APauseHoldsTheFrameAndTheSound) {
  open_paused_at_start();
  const std::vector<unsigned char> first = after({key(vk::kRight)}, 10000);
  ASSERT_TRUE(session_.paused);
  const int32_t heard = xm_heard_block();
  // A second of clock passes for the sink: paused, it plays none of it.
  clock_advance_virtual(1000);
  xm_output_step();
  EXPECT_EQ(xm_heard_block(), heard);
  const std::vector<unsigned char> later = after({}, 12000);
  EXPECT_TRUE(first == later) << difference(first, later);
  EXPECT_EQ(xm_heard_block(), heard);
  EXPECT_EQ(session_.time_ms, 1000u);
  // Space: picture and sound go on together.
  after({key(vk::kSpace)}, 12000);
  for (uint32_t real = 12000; real <= 13000; real += 100) EXPECT_TRUE(dev_pump(&session_, real));
  EXPECT_EQ(session_.time_ms, 2000u);
  EXPECT_NE(xm_heard_block(), heard);
  // Space again: the frame of the grid the time had reached, held.
  const std::vector<unsigned char> paused = after({key(vk::kSpace)}, 13010);
  EXPECT_TRUE(session_.paused);
  EXPECT_EQ(session_.time_ms, snapped(2.010));
  EXPECT_TRUE(after({}, 15000) == paused);
}

// Q draws the light shafts in the other quality from the next frame on, and back.
TEST_F(DevModeTest, QSwitchesTheLightShaftsQuality) {
  open_paused_at_start();
  const ShaftQuality first = intro_shaft_quality();
  after({character('q')}, 30000);
  EXPECT_NE(intro_shaft_quality(), first);
  after({character('Q')}, 30100);
  EXPECT_EQ(intro_shaft_quality(), first);
}

TEST_F(DevModeTest, ALoopWrapsPictureAndMusic) {
  open_paused_at_start();
  after({key(vk::kHome), key(vk::kRight)}, 20000);  // paused at 1 s
  after({character('['), key(vk::kSpace)}, 20000);
  for (uint32_t real = 20000; real < 20500; real += 100) dev_pump(&session_, real);
  // The end set where the time is: the frame wraps at once to the loop's start, as the
  // uninterrupted run has it there.
  const std::vector<unsigned char> wrapped = after({character(']')}, 20500);
  EXPECT_EQ(session_.loop_start, 1000u);
  EXPECT_EQ(session_.loop_end, 1500u);
  EXPECT_EQ(session_.time_ms, 1000u);
  EXPECT_TRUE(wrapped == reference_[1000].rgb);
  // And again, for as long as it plays.
  for (uint32_t real = 20500; real <= 22000; real += 100) {
    dev_pump(&session_, real);
    EXPECT_LT(session_.time_ms, 1500u);
  }
  // Cleared: the time runs past the end again.
  after({character('\\')}, 22000);
  for (uint32_t real = 22000; real <= 23000; real += 100) dev_pump(&session_, real);
  EXPECT_GT(session_.time_ms, 1500u);
}

// Page Down from every order position of the soundtrack reaches the next, Page Up the
// one before, paused and playing: each lands on the first frame of the grid at or after
// the order's start (the nearest may lie before it, where the order before is heard),
// the player reports that order there, and the overlay says what the player says.
TEST_F(DevModeTest, PageKeysLandOnEveryOrderThePlayerReports) {
  open_paused_at_start();
  const XmSong* song = g_director.song;
  ASSERT_NE(song, nullptr);
  int32_t orders = 0;
  while (intro_dev_order_start(orders) >= 0) ++orders;
  ASSERT_GT(orders, 30);
  // The first frame of the grid whose song position is at or past the order's start.
  auto landing = [](int32_t order) {
    int k = 0;
    while (xm_frame_at_ms(capture_frame_ms(k, kDevFps)) < intro_dev_order_frame(order)) ++k;
    return capture_frame_ms(k, kDevFps);
  };
  uint32_t real = 30000;
  auto press = [&](int vk_key) {
    push_test_event(key(vk_key));
    EXPECT_TRUE(dev_pump(&session_, real));
    // Playing, the frame after the jump hears the sound start (the offline sink hears
    // it at once) and the time runs on from there.
    if (!session_.paused) {
      EXPECT_TRUE(dev_pump(&session_, real += 100));
    }
  };
  auto expect_at = [&](int32_t order, const char* how) {
    const XmBlockPosition heard = xm_get_position(song);
    int32_t o = -1, pattern = -1, row = -1;
    intro_dev_position(&o, &pattern, &row);
    EXPECT_EQ(heard.order, order) << how << " to order " << order << " at " << session_.time_ms << " ms";
    EXPECT_EQ(o, heard.order) << how << " to order " << order;
    EXPECT_EQ(pattern, song->orders[heard.order]) << how << " to order " << order;
    EXPECT_EQ(row, heard.row) << how << " to order " << order;
  };
  for (bool paused : {true, false}) {
    const char* state = paused ? "paused" : "playing";
    push_test_event(key(vk::kHome));
    EXPECT_TRUE(dev_pump(&session_, real));
    if (session_.paused != paused) press(vk::kSpace);
    ASSERT_EQ(session_.paused, paused);
    for (int32_t order = 1; order < orders; ++order) {
      press(vk::kNext);
      EXPECT_EQ(session_.time_ms, landing(order)) << state << " page down to order " << order;
      expect_at(order, paused ? "paused, page down" : "playing, page down");
      if (HasFailure()) return;
    }
    for (int32_t order = orders - 2; order >= 0; --order) {
      press(vk::kPrior);
      EXPECT_EQ(session_.time_ms, landing(order)) << state << " page up to order " << order;
      expect_at(order, paused ? "paused, page up" : "playing, page up");
      if (HasFailure()) return;
    }
  }
}

// Twenty jumps of every kind while playing, on the silent sink's real clock: after each,
// once the new sound is heard, the demo time and the song position being heard (the
// journal's block since the jump) agree within a block, however long the jump and its
// frame took. The device is opened once for all of them.
TEST_F(DevModeTest, TwentyJumpsKeepPictureAndSoundInStep) {
  open_paused_at_start();
  xm_stop(g_director.song);
  wave_out_use_backend(CountingSink::backend());
  CountingSink::opens = CountingSink::closes = 0;
  const DevRect bar = timeline_rect(kW, kH);
  const std::vector<PlatformEvent> jumps = {
      key(vk::kRight), key(vk::kNext), key(vk::kLeft), key(vk::kRight, true), key(vk::kPrior),
      mouse(EventKind::kMouseDown, (bar.left + bar.right) / 3, bar.top + 2), key(vk::kHome)};
  push_test_event(key(vk::kHome));
  if (session_.paused) push_test_event(key(vk::kSpace));
  const double block_ms = 1000.0 * kXmBlockFrames / kXmOutputRate;
  for (int i = 0; i < 20; ++i) {
    if (i > 0) push_test_event(jumps[static_cast<size_t>(i) % jumps.size()]);
    const PlatformEvent up = mouse(EventKind::kMouseUp, 0, 0);
    if (i % jumps.size() == 5) push_test_event(up);
    ASSERT_TRUE(dev_pump(&session_, clock_real_ms()));
    ASSERT_FALSE(session_.paused);
    const uint32_t target = session_.time_ms;
    // The frame holds until the sound is heard, then runs on with it.
    for (int frame = 0; frame < 3 || session_.awaiting_sound; ++frame) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      ASSERT_TRUE(dev_pump(&session_, clock_real_ms()));
      ASSERT_LT(frame, 100) << "the sound was never heard";
    }
    // The block being heard now (the journal's newest entry) and the demo time now, read
    // together: the heard position lies within that block, the demo time should too
    // (give or take the clocks' whole milliseconds).
    xm_output_step();
    const double heard_ms = static_cast<double>(xm_heard_count()) * block_ms;
    const uint32_t demo_ms = session_.resume_demo_ms + (clock_real_ms() - session_.resume_real_ms);
    EXPECT_NEAR(static_cast<double>(demo_ms - target), heard_ms + block_ms / 2, block_ms / 2 + 2.0)
        << "jump " << i << " to " << target << " ms";
  }
  std::printf("20 jumps: the sound device was opened %d time(s) and closed %d time(s)\n", CountingSink::opens.load(),
              CountingSink::closes.load());
  EXPECT_EQ(CountingSink::opens, 1);
  EXPECT_EQ(CountingSink::closes, 0);
  // The other tests' sink again.
  push_test_event(key(vk::kSpace));
  dev_pump(&session_, clock_real_ms());
  xm_stop(g_director.song);
  wave_out_use_offline(std::filesystem::path(dir_->path()) / "audio.wav");
}
