// Renders the solar-system scene headless and writes PNG screenshots at given demo
// times. The music's events are replayed from a fixed stand-in timeline, and frames
// are stepped at a fixed rate from the first event on (the light-shaft ramps and the
// glow advance per frame), so the same command always gives the same pictures.
//
//   kelvaron_scene_shot --out docs --times 5,30,55,75 [--size 800x600] [--fps 25]
#include <CLI/CLI.hpp>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "intro/intro.h"
#include "platform/gl_window.h"
#include "platform/video.h"
#include "scene/solar_scene.h"
#include "sys/gl_entry_points.h"
#include "sys/log.h"

namespace {

// When the music fires its events in this stand-in timeline (seconds of demo time).
constexpr float kStartLightShafts = 58.0f;
constexpr float kOpenOrbits = 60.0f;
constexpr float kStartSunGlow = 62.0f;
constexpr float kFirstPulse = 57.5f;
constexpr float kPulseEvery = 0.96f;

struct Options {
  std::string out = "docs";
  std::vector<float> times{5.0f, 30.0f, 55.0f, 75.0f};
  std::string size = "800x600";
  int framebuffer = 512;
  float fps = 25.0f;
  bool postprocessing = true;
};

// Fires the timeline's events that fall in (from, to].
void fireEvents(SolarScene& scene, float from, float to) {
  auto due = [&](float at) { return at > from && at <= to; };
  if (due(kStartLightShafts)) scene.startLightShafts(to);
  if (due(kOpenOrbits)) scene.openOrbits(to);
  if (due(kStartSunGlow)) scene.startSunGlow(to);
  for (float p = kFirstPulse; p <= to; p += kPulseEvery) {
    if (due(p)) scene.pulseLightShafts(to);
  }
}

void frame(SolarScene& scene, float previous, float t) {
  fireEvents(scene, previous, t);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  scene.renderFrame(t);
}

bool writeShot(const std::string& path, int width, int height) {
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  stbi_flip_vertically_on_write(1);  // GL reads bottom row first
  return stbi_write_png(path.c_str(), width, height, 3, pixels.data(), width * 3) != 0;
}

int run(const Options& o, const DisplaySettings& s) {
  if (!video_init(true)) return std::fprintf(stderr, "video: %s\n", platform_last_error()), 1;
  GlWindowDesc desc;
  desc.width = s.width;
  desc.height = s.height;
  desc.hidden = true;
  GlWindow* window = gl_window_create(desc);
  if (window == nullptr || load_gl_extensions() != 1) {
    return std::fprintf(stderr, "GL: %s\n", platform_last_error()), 1;
  }
  intro_set_gl_state(s);
  SolarScene* scene = createSolarScene(SceneCredits{}, s);
  if (scene == nullptr) return std::fprintf(stderr, "out of memory\n"), 1;

  std::vector<float> times = o.times;
  std::sort(times.begin(), times.end());
  const float step = 1.0f / o.fps;
  float t = std::min(kFirstPulse, times.front()) - step;
  for (float shot : times) {
    // Before the first event nothing depends on earlier frames: jump straight there.
    if (t < kFirstPulse - step) t = std::min(shot, kFirstPulse) - step;
    while (t + step < shot) {
      frame(*scene, t, t + step);
      t += step;
    }
    frame(*scene, t, shot);
    t = shot;
    char name[64];
    std::snprintf(name, sizeof name, "/scene-t%03d.png", static_cast<int>(shot));
    if (!writeShot(o.out + name, s.width, s.height)) {
      return std::fprintf(stderr, "cannot write %s%s\n", o.out.c_str(), name), 1;
    }
    std::printf("%s%s\n", o.out.c_str(), name);
  }
  gl_window_destroy(window);
  video_quit();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  CLI::App app{"Writes PNG screenshots of the solar-system scene at given demo times."};
  app.add_option("--out", o.out, "folder for the PNG files")->check(CLI::ExistingDirectory);
  app.add_option("--times", o.times, "demo times in seconds")->delimiter(',');
  app.add_option("--size", o.size, "window size WxH");
  app.add_option("--framebuffer", o.framebuffer, "off-screen target size (square)");
  app.add_option("--fps", o.fps, "frame rate of the stepped frames")->check(CLI::PositiveNumber);
  app.add_flag("!--no-postfx", o.postprocessing, "no bloom on the sun layer");
  app.footer("Events: light shafts at 58 s, orbits open at 60 s, sun glow at 62 s, "
             "light-shaft pulses every 0.96 s from 57.5 s.");
  CLI11_PARSE(app, argc, argv);

  DisplaySettings s;
  if (std::sscanf(o.size.c_str(), "%dx%d", &s.width, &s.height) != 2 || s.width <= 0 || s.height <= 0) {
    std::fprintf(stderr, "--size: expected WxH, got %s\n", o.size.c_str());
    return 2;
  }
  if (o.times.empty()) return 0;
  s.aspect = static_cast<float>(s.width) / static_cast<float>(s.height);
  s.framebuffer_width = s.framebuffer_height = o.framebuffer;
  s.postprocessing = o.postprocessing ? 1 : 0;
  return run(o, s);
}
