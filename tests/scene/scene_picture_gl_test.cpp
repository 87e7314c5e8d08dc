// The demo's picture, byte for byte: frames of the director's drawing (the scene with
// its credits, then the scroller) at fixed demo times, hashed and compared with the
// hashes stored in scene_picture_hashes.txt. Any change to the passes that is meant to
// leave the picture alone (doing less work, reordering state) must keep every hash.
//
// The frames run on a virtual 30 fps clock from t = 0, as a capture does, and the
// music's events fire where the song's rows put them: the row heard at each frame
// comes from the module's row timeline, and a new row goes through the director's row
// tracking to the scene's trigger table. The picture at t depends on the frames before
// it (the light-shaft ramps and the glow advance once per drawn frame) but not on
// their pixels (every target is cleared before it is drawn), so the frames in between
// run with GL_RASTERIZER_DISCARD: all the CPU-side state advances exactly as in a
// real run while the driver rasterises nothing.
//
// llvmpipe's output can depend on the CPU's vector features; the stored hashes come
// from the machines that run scripts/test. To rewrite them after an intended change of
// the picture: KELVARON_WRITE_PICTURE_HASHES=1 build-test/tests/scene/scene_picture_gl_test
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "intro/intro.h"
#include "intro/music_tracking.h"
#include "music/xm_file_io.h"
#include "music/xm_load.h"
#include "music/xm_mixer.h"
#include "music/xm_timeline.h"
#include "platform/gl_window.h"
#include "platform/video.h"
#include "scene/solar_scene.h"
#include "sys/gl_entry_points.h"
#include "text/credits_roll.h"
#include "text/scroller.h"

#ifndef GL_RASTERIZER_DISCARD
#define GL_RASTERIZER_DISCARD 0x8C89
#endif

namespace {

constexpr int kFps = 30;
constexpr int kMusicResource = 142;
// The moments the picture is checked: the camera flight, the close view, the light
// shafts swelling, the orbits opening with the glow starting, the settled state.
constexpr int kShotMs[] = {5000, 45000, 57000, 63000, 66000, 80000};

const char* hashFile() { return KELVARON_SOURCE_DIR "/tests/scene/scene_picture_hashes.txt"; }

struct Combination {
  int width;
  int height;
  int framebuffer;  // 0: the window's size
  bool postprocessing;
};

std::string nameOf(const Combination& c) {
  char text[64];
  std::snprintf(text, sizeof text, "%dx%d_fb%s%s", c.width, c.height,
                c.framebuffer == 0 ? "screen" : std::to_string(c.framebuffer).c_str(),
                c.postprocessing ? "" : "_nopostfx");
  return text;
}

// The song's row starts over one pass, read once.
struct RowTimeline {
  XmSong* song = nullptr;
  std::vector<XmRowStart> rows;
};

RowTimeline& timeline() {
  static RowTimeline t = [] {
    RowTimeline r;
    xm_set_file_io(res_stream_open, res_stream_close, res_stream_read, res_stream_seek, res_stream_tell);
    r.song = xm_load(kMusicResource);
    if (r.song == nullptr) return r;
    xm_row_timeline(r.song, -1, [&r](const XmRowStart& row) { r.rows.push_back(row); });
    return r;
  }();
  return t;
}

uint32_t frameMs(int frame) {
  return static_cast<uint32_t>((static_cast<uint64_t>(frame) * 1000 + kFps / 2) / kFps);
}

// The row heard `ms` after the music started: the last one that has begun.
const XmRowStart* rowAt(const std::vector<XmRowStart>& rows, uint32_t ms) {
  const int64_t frame = static_cast<int64_t>(ms) * kXmOutputRate / 1000;
  const XmRowStart* heard = nullptr;
  for (const XmRowStart& r : rows) {
    if (r.frame > frame) break;
    heard = &r;
  }
  return heard;
}

uint64_t fnv1a(const std::vector<unsigned char>& bytes) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char b : bytes) {
    h ^= b;
    h *= 1099511628211ull;
  }
  return h;
}

std::string hex(uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

std::map<std::string, std::string> readStoredHashes() {
  std::map<std::string, std::string> hashes;
  std::ifstream in(hashFile());
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string key, value;
    if (fields >> key >> value) hashes[key] = value;
  }
  return hashes;
}

std::string keyOf(const Combination& c, uint32_t ms) {
  return nameOf(c) + "@" + std::to_string(ms / 1000) + "s";
}

class ScenePicture : public ::testing::TestWithParam<Combination> {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(video_init(true)) << platform_last_error(); }
  static void TearDownTestSuite() { video_quit(); }
};

// A shot to draw: the scene and scroller standing just before the frame at `ms`.
struct Shot {
  SolarScene* scene;
  Scroller* scroller;
  uint32_t ms;
  float t;
};
using ShotReader = std::function<void(const Shot&)>;

void drawFrame(SolarScene* scene, Scroller* scroller, float t) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  scene->renderFrame(t);
  draw_scroller(scroller, t);
}

// Renders the director's frames on the virtual clock up to the last of `shotMs` (in
// order), drawing only the shots: `read` draws each (drawFrame) and reads it.
void renderShots(const Combination& c, const std::vector<int>& shotMs, const ShotReader& read) {
  GlWindowDesc desc;
  desc.width = c.width;
  desc.height = c.height;
  desc.hidden = true;
  GlWindow* window = gl_window_create(desc);
  EXPECT_NE(window, nullptr) << platform_last_error();
  if (window == nullptr || load_gl_extensions() != 1) return;

  DisplaySettings s;
  s.width = c.width;
  s.height = c.height;
  s.aspect = static_cast<float>(c.width) / static_cast<float>(c.height);
  s.framebuffer_width = c.framebuffer == 0 ? c.width : c.framebuffer;
  s.framebuffer_height = c.framebuffer == 0 ? c.height : c.framebuffer;
  s.postprocessing = c.postprocessing ? 1 : 0;
  intro_set_gl_state(s);
  BitmapFont* font = load_bitmap_font();
  CreditsRoll* credits = create_credits_roll(font);
  Scroller* scroller = create_scroller(font);
  SolarScene* scene = createSolarScene(SceneCredits{credits, &draw_credits}, s);
  EXPECT_NE(scene, nullptr);
  if (scene == nullptr) return;

  const RowTimeline& music = timeline();
  MusicTracking tracking;
  size_t next = 0;
  for (int frame = 0; next < shotMs.size(); ++frame) {
    const uint32_t ms = frameMs(frame);
    const float t = static_cast<float>(ms) * 0.001f;
    const bool shot = ms == static_cast<uint32_t>(shotMs[next]);
    if (const XmRowStart* row = rowAt(music.rows, ms)) {
      const XmNote* cells = music_tracking_update(&tracking, music.song, row->order, row->row);
      if (cells != nullptr) dispatchRowEvents(*scene, cells, music.song->channels, t);
    }
    if (shot) {
      glDisable(GL_RASTERIZER_DISCARD);
    } else {
      glEnable(GL_RASTERIZER_DISCARD);
    }
    if (!shot) {
      drawFrame(scene, scroller, t);
      continue;
    }
    read(Shot{scene, scroller, ms, t});
    ++next;
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  gl_window_destroy(window);  // the scene's GL objects go with the context
}

std::vector<unsigned char> readPixels(const Combination& c) {
  std::vector<unsigned char> pixels(static_cast<size_t>(c.width) * c.height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, c.width, c.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

// Per checked time, the hash of the window's RGBA pixels.
std::map<std::string, std::string> renderShots(const Combination& c) {
  std::map<std::string, std::string> shots;
  renderShots(c, std::vector<int>(std::begin(kShotMs), std::end(kShotMs)), [&](const Shot& shot) {
    drawFrame(shot.scene, shot.scroller, shot.t);
    shots[keyOf(c, shot.ms)] = hex(fnv1a(readPixels(c)));
  });
  return shots;
}

TEST_P(ScenePicture, FramesMatchTheStoredHashes) {
  ASSERT_NE(timeline().song, nullptr);
  ASSERT_FALSE(timeline().rows.empty());
  const std::map<std::string, std::string> shots = renderShots(GetParam());
  ASSERT_EQ(shots.size(), std::size(kShotMs));
  if (std::getenv("KELVARON_WRITE_PICTURE_HASHES") != nullptr) {
    std::map<std::string, std::string> all = readStoredHashes();
    for (const auto& [key, value] : shots) all[key] = value;
    std::ofstream out(hashFile());
    out << "# FNV-1a 64 of the window's RGBA pixels: <size>_fb<framebuffer>@<demo time> "
           "<hash>\n# Written by scene_picture_gl_test (Mesa llvmpipe).\n";
    for (const auto& [key, value] : all) out << key << ' ' << value << '\n';
    GTEST_SKIP() << "hashes written to " << hashFile();
  }
  const std::map<std::string, std::string> stored = readStoredHashes();
  for (const auto& [key, value] : shots) {
    const auto it = stored.find(key);
    ASSERT_NE(it, stored.end()) << "no stored hash for " << key;
    EXPECT_EQ(value, it->second) << "the picture changed at " << key;
  }
}

INSTANTIATE_TEST_SUITE_P(
    SizesAndTargets, ScenePicture,
    ::testing::Values(Combination{640, 480, 512, true}, Combination{640, 480, 1024, true},
                      Combination{1024, 768, 512, true}, Combination{1024, 768, 1024, true},
                      Combination{640, 480, 0, true}, Combination{640, 480, 512, false}),
    [](const ::testing::TestParamInfo<Combination>& info) { return nameOf(info.param); });

// The fast light shafts against the exact ones: each checked frame is drawn from the
// same state in both qualities, and the fast picture stays within 40 dB PSNR (RGB) of
// the exact one, from the shafts' swell (they come on at 61.4 s) to the song's end. The silhouettes' edges
// near the sun and the swell's bright, clamped rings are where a cheaper walk would show.
constexpr int kShaftShotMs[] = {61500, 62500, 63000, 63500, 64000,  65000,
                                66000, 70000, 73500, 80000, 150000, 290000};
constexpr double kShaftPsnrBound = 40.0;

// What a frame moves on from the one before, put back so the frame can be drawn again.
struct FrameState {
  SceneAnimation anim;
  float weight, orbitScale, scrollOffset;
  GlowState glow;
};

FrameState saveState(const Shot& s) {
  return FrameState{s.scene->anim, s.scene->shafts.weight, s.scene->sun->orbitScale,
                    s.scroller->scroll_offset, s.scene->sun->glow};
}

void restoreState(const Shot& s, const FrameState& f) {
  s.scene->anim = f.anim;
  s.scene->shafts.weight = f.weight;
  s.scene->sun->orbitScale = f.orbitScale;
  s.scroller->scroll_offset = f.scrollOffset;
  s.scene->sun->glow = f.glow;
}

double rgbPsnr(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
  double sum = 0.0;
  size_t count = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    if (i % 4 == 3) continue;
    const double e = static_cast<double>(a[i]) - static_cast<double>(b[i]);
    sum += e * e;
    ++count;
  }
  return sum == 0.0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 * static_cast<double>(count) / sum);
}

class FastShafts : public ::testing::TestWithParam<Combination> {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(video_init(true)) << platform_last_error(); }
  static void TearDownTestSuite() { video_quit(); }
};

TEST_P(FastShafts, StayWithin40DbOfTheExactPicture) {
  const Combination& c = GetParam();
  int shots = 0;
  renderShots(c, std::vector<int>(std::begin(kShaftShotMs), std::end(kShaftShotMs)), [&](const Shot& shot) {
    const FrameState before = saveState(shot);
    drawFrame(shot.scene, shot.scroller, shot.t);
    const std::vector<unsigned char> exact = readPixels(c);
    restoreState(shot, before);
    setLightShaftQuality(shot.scene->shafts, ShaftQuality::Fast);
    drawFrame(shot.scene, shot.scroller, shot.t);
    const std::vector<unsigned char> fast = readPixels(c);
    setLightShaftQuality(shot.scene->shafts, ShaftQuality::Exact);
    ASSERT_TRUE(shot.scene->anim.lightShaftsOn) << "no shafts at " << shot.ms << " ms";
    const double psnr = rgbPsnr(exact, fast);
    EXPECT_GE(psnr, kShaftPsnrBound) << "at " << shot.ms << " ms";
    EXPECT_LT(psnr, 99.0) << "the fast picture is the exact one at " << shot.ms << " ms";
    ++shots;
  });
  EXPECT_EQ(shots, static_cast<int>(std::size(kShaftShotMs)));
}

// The fast blur draws only where the silhouette's bright boxes can reach: outside the
// boxes the scene reports, every texel of the silhouette must be black. Checked before
// and after the glow lights the planets, and with a planet at the window's edge.
constexpr int kSilhouetteShotMs[] = {40000, 63000, 80000, 150000, 210000, 290000};

bool inBrightBox(const BrightBoxes& bright, double u, double v) {
  for (int32_t i = 0; i < bright.count; ++i) {
    const LayerBox& b = bright.boxes[i];
    if (u >= b.x0 && u <= b.x1 && v >= b.y0 && v <= b.y1) return true;
  }
  return false;
}

TEST_P(FastShafts, SilhouetteIsBlackOutsideItsBrightBoxes) {
  const Combination& c = GetParam();
  int shots = 0;
  renderShots(c, std::vector<int>(std::begin(kSilhouetteShotMs), std::end(kSilhouetteShotMs)),
              [&](const Shot& shot) {
                drawFrame(shot.scene, shot.scroller, shot.t);
                const LightShafts& shafts = shot.scene->shafts;
                const int w = shafts.sizes.framebufferWidth, h = shafts.sizes.framebufferHeight;
                std::vector<unsigned char> texels(static_cast<size_t>(w) * h * 4);
                glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, shafts.godraysTarget.framebuffer);
                glPixelStorei(GL_PACK_ALIGNMENT, 1);
                glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
                glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
                ASSERT_GE(shafts.bright.count, 1) << "at " << shot.ms << " ms";
                int lit = 0, stray = 0;
                for (int y = 0; y < h; ++y) {
                  for (int x = 0; x < w; ++x) {
                    const unsigned char* p = &texels[(static_cast<size_t>(y) * w + x) * 4];
                    if (p[0] == 0 && p[1] == 0 && p[2] == 0) continue;
                    ++lit;
                    if (!inBrightBox(shafts.bright, (x + 0.5) / w, (y + 0.5) / h)) ++stray;
                  }
                }
                EXPECT_GT(lit, 0) << "an all-black silhouette at " << shot.ms << " ms";
                EXPECT_EQ(stray, 0) << "bright texels outside every box at " << shot.ms << " ms";
                ++shots;
              });
  EXPECT_EQ(shots, static_cast<int>(std::size(kSilhouetteShotMs)));
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, FastShafts,
                         ::testing::Values(Combination{640, 480, 512, true},
                                           Combination{1280, 720, 512, true}),
                         [](const ::testing::TestParamInfo<Combination>& info) {
                           return nameOf(info.param);
                         });

}  // namespace
