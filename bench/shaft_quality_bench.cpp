// The light shafts in exact and fast quality, side by side in one process: each frame
// of the measured stretch is drawn twice from the same state, once per quality, in
// alternating order, so the machine's load falls on both alike. Prints the frame times
// and their ratio, and the PSNR of each fast frame against its exact twin.
//
// The frames run on a capture's 30 fps clock from t = 0 with the music's events where
// the song's rows fire them (the light-shaft ramps advance once per frame, so the state
// at t needs every frame before it); frames outside the measured ones are computed with
// GL_RASTERIZER_DISCARD.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_display.h"
#include "intro/intro.h"
#include "intro/music_tracking.h"
#include "music/xm_file_io.h"
#include "music/xm_load.h"
#include "music/xm_mixer.h"
#include "music/xm_timeline.h"
#include "platform/gl_window.h"
#include "platform/image_file.h"
#include "platform/video.h"
#include "scene/solar_scene.h"
#include "sys/gl_entry_points.h"
#include "text/credits_roll.h"
#include "text/scroller.h"

#ifndef GL_RASTERIZER_DISCARD
#define GL_RASTERIZER_DISCARD 0x8C89
#endif

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFps = 30;
std::string g_writeDir;

struct Options {
  double timeFrom = 55.0, timeTo = 70.0;  // the stretch timed
  double psnrFrom = 58.0, psnrTo = 0.0;   // the stretch compared (0: the song's end)
  double psnrEvery = 1.0;
};

// What a frame moves on from the one before: restored so a frame can be drawn twice.
struct FrameState {
  SceneAnimation anim;
  float weight, orbitScale, scrollOffset;
  GlowState glow;
};

FrameState save(const SolarScene& scene, const Scroller& scroller) {
  return FrameState{scene.anim, scene.shafts.weight, scene.sun->orbitScale, scroller.scroll_offset,
                    scene.sun->glow};
}

void restore(SolarScene& scene, Scroller& scroller, const FrameState& s) {
  scene.anim = s.anim;
  scene.shafts.weight = s.weight;
  scene.sun->orbitScale = s.orbitScale;
  scroller.scroll_offset = s.scrollOffset;
  scene.sun->glow = s.glow;
}

struct Demo {
  SolarScene* scene = nullptr;
  Scroller* scroller = nullptr;
  XmSong* song = nullptr;
  std::vector<XmRowStart> rows;
  int64_t passFrames = 0;  // one pass of the song
  size_t nextRow = 0;
  MusicTracking tracking;
};

// The rows heard by `ms` fire their events.
void fireRows(Demo& d, uint32_t ms, float t) {
  const int64_t frame = static_cast<int64_t>(ms) * kXmOutputRate / 1000;
  const XmRowStart* heard = nullptr;
  while (d.nextRow < d.rows.size() && d.rows[d.nextRow].frame <= frame) heard = &d.rows[d.nextRow++];
  if (heard == nullptr) return;
  const XmNote* cells = music_tracking_update(&d.tracking, d.song, heard->order, heard->row);
  if (cells != nullptr) dispatchRowEvents(*d.scene, cells, d.song->channels, t);
}

double drawTimed(Demo& d, float t, ShaftQuality quality) {
  setLightShaftQuality(d.scene->shafts, quality);
  glFinish();
  const Clock::time_point start = Clock::now();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  d.scene->renderFrame(t);
  draw_scroller(d.scroller, t);
  glFinish();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double psnr(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
  double sum = 0.0;
  for (size_t i = 0; i < a.size(); ++i) {
    const double e = static_cast<double>(a[i]) - static_cast<double>(b[i]);
    sum += e * e;
  }
  const double mse = sum / static_cast<double>(a.size());
  return mse == 0.0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

struct Figures {
  double exactMs = 0, fastMs = 0;
  int timed = 0;
  double worstPsnr = 99.0, worstPsnrAt = 0.0;
  int compared = 0;
};

// Draws the frame at t once per quality from the same state; the state then stands
// after the frame, as after one frame.
void drawBoth(Demo& d, float t, bool exactFirst, int width, int height, Figures* f, bool timed, bool compared,
              std::vector<unsigned char> pixels[2]) {
  const FrameState before = save(*d.scene, *d.scroller);
  for (int k = 0; k < 2; ++k) {
    const bool exact = (k == 0) == exactFirst;
    restore(*d.scene, *d.scroller, before);
    const double ms = drawTimed(d, t, exact ? ShaftQuality::Exact : ShaftQuality::Fast);
    if (timed) (exact ? f->exactMs : f->fastMs) += ms;
    if (compared) {
      glPixelStorei(GL_PACK_ALIGNMENT, 1);
      glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels[exact ? 0 : 1].data());
    }
  }
  if (timed) ++f->timed;
  if (!compared) return;
  const double p = psnr(pixels[0], pixels[1]);
  if (!g_writeDir.empty()) {
    for (int k = 0; k < 2; ++k) {
      const std::string path = g_writeDir + "/" + std::to_string(width) + "x" + std::to_string(height) + "-" +
                               std::to_string(static_cast<int>(t * 10.0f)) +
                               (k == 0 ? "-exact.png" : "-fast.png");
      std::string reason;
      if (!write_png_bottom_up(path.c_str(), width, height, 3, pixels[k].data(), &reason)) {
        std::fprintf(stderr, "%s\n", reason.c_str());
      }
    }
  }
  std::printf("    t = %6.1f s: %5.1f dB\n", static_cast<double>(t), p);
  if (p < f->worstPsnr) f->worstPsnr = p, f->worstPsnrAt = t;
  ++f->compared;
}

Figures runDemo(Demo& d, int width, int height, const Options& o, double songEnd) {
  Figures f;
  std::vector<unsigned char> pixels[2];
  for (auto& p : pixels) p.resize(static_cast<size_t>(width) * height * 3);
  const double psnrTo = o.psnrTo > 0.0 ? o.psnrTo : songEnd;
  const double end = std::max(o.timeTo, psnrTo);
  double nextCompare = o.psnrFrom;
  for (int frame = 0;; ++frame) {
    const uint32_t ms = static_cast<uint32_t>((static_cast<uint64_t>(frame) * 1000 + kFps / 2) / kFps);
    const float t = static_cast<float>(ms) * 0.001f;
    if (t > end) break;
    fireRows(d, ms, t);
    const bool timed = t >= o.timeFrom && t <= o.timeTo;
    const bool compared = o.psnrEvery > 0.0 && t >= nextCompare && t <= psnrTo;
    if (compared) nextCompare += o.psnrEvery;
    if (!timed && !compared) {
      glEnable(GL_RASTERIZER_DISCARD);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      d.scene->renderFrame(t);
      draw_scroller(d.scroller, t);
      glDisable(GL_RASTERIZER_DISCARD);
      continue;
    }
    drawBoth(d, t, frame % 2 == 0, width, height, &f, timed, compared, pixels);
  }
  return f;
}

int benchCombination(int width, int height, int framebuffer, const Options& o, Demo d) {
  GlWindow* window = bench_window(width, height);
  if (window == nullptr) return 1;
  const DisplaySettings s = bench_display_settings(width, height, framebuffer);
  intro_set_gl_state(s);
  BitmapFont* font = load_bitmap_font();
  CreditsRoll* credits = create_credits_roll(font);
  d.scroller = create_scroller(font);
  d.scene = createSolarScene(SceneCredits{credits, &draw_credits}, s);
  if (d.scene == nullptr || d.scene->sun == nullptr || d.scroller == nullptr) return 1;
  const double songEnd = static_cast<double>(d.passFrames) / kXmOutputRate;
  std::printf("%dx%d framebuffer %d\n", width, height, framebuffer);
  const Figures f = runDemo(d, width, height, o, songEnd);
  if (f.timed > 0) {
    const double exact = f.exactMs / f.timed, fast = f.fastMs / f.timed;
    std::printf(
        "  %.0f-%.0f s, %d frames of each: exact %.1f ms (%.1f fps), fast %.1f ms (%.1f fps): %.2fx\n",
        o.timeFrom, o.timeTo, f.timed, exact, 1000.0 / exact, fast, 1000.0 / fast, exact / fast);
  }
  if (f.compared > 0) {
    std::printf("  PSNR of fast against exact over %d frames: lowest %.1f dB at %.1f s\n", f.compared,
                f.worstPsnr, f.worstPsnrAt);
  }
  gl_window_destroy(window);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  std::vector<std::string> combinations{"640x480/512", "1280x720/512"};
  CLI::App app{"Light shafts, exact against fast: frame times side by side and the fast frames' PSNR."};
  app.add_option("--runs", combinations, "window sizes and framebuffer, WxH/FB")->delimiter(',');
  app.add_option("--time-from", o.timeFrom, "start of the timed stretch, seconds");
  app.add_option("--time-to", o.timeTo, "end of the timed stretch, seconds (below --time-from: none)");
  app.add_option("--psnr-from", o.psnrFrom, "first compared time, seconds");
  app.add_option("--psnr-to", o.psnrTo, "last compared time, seconds (0: the song's end)");
  app.add_option("--psnr-every", o.psnrEvery, "seconds between compared frames (0: none)");
  app.add_option("--write", g_writeDir, "write each compared pair of frames as PNGs into DIR");
  CLI11_PARSE(app, argc, argv);
  if (!video_init(true)) {
    std::fprintf(stderr, "video: %s\n", platform_last_error());
    return 1;
  }
  Demo demo;
  xm_set_file_io(res_stream_open, res_stream_close, res_stream_read, res_stream_seek, res_stream_tell);
  demo.song = xm_load(142);
  if (demo.song == nullptr) return 1;
  demo.passFrames =
      xm_row_timeline(demo.song, -1, [&demo](const XmRowStart& row) { demo.rows.push_back(row); });
  int status = 0;
  for (const std::string& text : combinations) {
    int w = 0, h = 0, fb = 0;
    if (!parse_bench_run(text.c_str(), &w, &h, &fb)) return 2;
    status |= benchCombination(w, h, fb, o, demo);
  }
  video_quit();
  return status;
}
