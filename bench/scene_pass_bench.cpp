// Pass-by-pass times of the scene frame, with the sun layer's chain and glow overlays
// bounded to the sun (as the demo draws them) and over the whole target (the unbounded
// reference), measured side by side in one run: the two kinds of frame alternate, so
// the machine's load falls on both alike.
//
// Probed frames wait for the driver (glFinish) at the end of every stretch of work and
// charge the time since the last wait to that stretch; unprobed frames time the whole
// frame with one wait at its end. Two states: before the light shafts (t = 30 s, no
// music event yet) and the final state (shafts, open orbits, glow; t = 75 s).
#include <CLI/CLI.hpp>

#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_display.h"
#include "platform/gl_window.h"
#include "platform/video.h"
#include "scene/pass_probe.h"
#include "scene/solar_scene.h"
#include "sys/gl_entry_points.h"

namespace {

using Clock = std::chrono::steady_clock;

struct PassTimes {
  std::array<double, kScenePassCount> ms{};
  double frameMs = 0.0;  // unprobed frames
};

PassTimes* g_times = nullptr;
Clock::time_point g_last;

void onPassDone(ScenePass finished) {
  glFinish();
  const Clock::time_point now = Clock::now();
  g_times->ms[static_cast<int>(finished)] += std::chrono::duration<double, std::milli>(now - g_last).count();
  g_last = now;
}

void setDirectorState(const DisplaySettings& s) {
  glViewport(0, 0, s.width, s.height);
  glShadeModel(GL_SMOOTH);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(30.0, s.aspect, 1.0, 10000.0);
}

// One director frame (clear, scene) with the layer bounded or not, probed or timed whole.
void frame(SolarScene& scene, float t, bool bounded, PassTimes* times, bool probed) {
  scene.sun->layer.everywhere = !bounded;
  glFinish();
  g_times = times;
  setScenePassProbe(probed ? &onPassDone : nullptr);
  const Clock::time_point start = Clock::now();
  g_last = start;
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  scene.renderFrame(t);
  glFinish();
  if (!probed) times->frameMs += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  setScenePassProbe(nullptr);
}

struct Row {
  const char* name;
  std::vector<ScenePass> passes;
};

const Row kRows[] = {
    {"light shafts", {ScenePass::LightShafts}},
    {"sun bloom", {ScenePass::Bloom}},
    {"chain copies, glow overlays, sun passes 1-3",
     {ScenePass::ChainCopy, ScenePass::GlowOverlay, ScenePass::SunPasses}},
    {"everything else (sky, bodies, clears, text)", {ScenePass::Sky, ScenePass::Bodies, ScenePass::Credits}},
};

double rowMs(const PassTimes& p, const Row& row, int frames) {
  double sum = 0.0;
  for (ScenePass pass : row.passes) sum += p.ms[static_cast<int>(pass)];
  return sum / frames;
}

void report(const char* title, const PassTimes& whole, const PassTimes& bounded, int frames) {
  std::printf("  %s\n", title);
  std::printf("    %-46s %10s %10s %7s\n", "pass", "whole ms", "bounded ms", "ratio");
  for (const Row& row : kRows) {
    const double a = rowMs(whole, row, frames);
    const double b = rowMs(bounded, row, frames);
    std::printf("    %-46s %10.1f %10.1f %6.2fx\n", row.name, a, b, b > 0.0 ? a / b : 0.0);
  }
  const double a = whole.frameMs / frames;
  const double b = bounded.frameMs / frames;
  std::printf("    %-46s %10.1f %10.1f %6.2fx\n", "frame (unprobed)", a, b, a / b);
}

void measureState(SolarScene& scene, const char* title, float t0, int frames) {
  PassTimes whole, bounded;
  PassTimes warmUp;
  for (bool b : {false, true}) frame(scene, t0, b, &warmUp, false);
  for (int i = 0; i < frames; ++i) {
    const float t = t0 + 0.04f * static_cast<float>(i);
    frame(scene, t, false, &whole, true);
    frame(scene, t, true, &bounded, true);
    frame(scene, t, false, &whole, false);
    frame(scene, t, true, &bounded, false);
  }
  report(title, whole, bounded, frames);
}

// A capture's frames: demo time 0 to `seconds` every 1 / fps, the events at the times
// the song fires them (shafts, orbits, glow near 58, 60, 62 s), each frame drawn once
// bounded and once whole, unprobed; the totals compare like two captures would.
void measureSpan(SolarScene& scene, double seconds, int fps) {
  PassTimes whole, bounded;
  int frames = 0;
  for (int k = 0; k <= seconds * fps; ++k, ++frames) {
    const float t = static_cast<float>(k) / static_cast<float>(fps);
    if (t >= 58.0f) scene.startLightShafts(58.0f);
    if (t >= 60.0f && scene.anim.orbitsOpenTime > 60.0f) scene.openOrbits(60.0f);
    if (t >= 62.0f) scene.startSunGlow(62.0f);
    frame(scene, t, false, &whole, false);
    frame(scene, t, true, &bounded, false);
  }
  std::printf(
      "  a capture's frames, 0 to %.0f s at %d fps (%d frames): whole %.1f s, "
      "bounded %.1f s, %.2fx\n",
      seconds, fps, frames, whole.frameMs / 1000.0, bounded.frameMs / 1000.0,
      whole.frameMs / bounded.frameMs);
}

int benchCombination(int width, int height, int framebuffer, int frames, double spanSeconds, int spanFps) {
  GlWindow* window = bench_window(width, height);
  if (window == nullptr) return 1;
  DisplaySettings s = bench_display_settings(width, height, framebuffer);
  setDirectorState(s);
  SolarScene* scene = createSolarScene(SceneCredits{}, s);
  if (scene == nullptr || scene->sun == nullptr) return 1;
  std::printf("%dx%d framebuffer %d, %d frames of each kind per state\n", width, height, framebuffer, frames);
  if (spanSeconds > 0.0) {
    measureSpan(*scene, spanSeconds, spanFps);
    gl_window_destroy(window);
    return 0;
  }
  measureState(*scene, "before the light shafts (t = 30 s)", 30.0f, frames);
  scene->startLightShafts(58.0f);
  scene->openOrbits(60.0f);
  scene->startSunGlow(62.0f);
  measureState(*scene, "final state (t = 75 s)", 75.0f, frames);
  gl_window_destroy(window);  // the scene's GL objects go with the context
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 6;
  std::vector<std::string> combinations{"640x480/512", "640x480/1024", "1024x768/512"};
  CLI::App app{"Times the scene frame pass by pass, the sun layer bounded and unbounded."};
  app.add_option("--frames", frames, "frames of each kind per state")->check(CLI::PositiveNumber);
  app.add_option("--runs", combinations, "window sizes and framebuffer, WxH/FB")->delimiter(',');
  double spanSeconds = 0.0;
  int spanFps = 10;
  app.add_option("--capture-span", spanSeconds,
                 "instead: a capture's frames from 0 to this demo time, whole and bounded");
  app.add_option("--capture-fps", spanFps, "frame rate of --capture-span")->check(CLI::PositiveNumber);
  CLI11_PARSE(app, argc, argv);
  if (!video_init(true)) {
    std::fprintf(stderr, "video: %s\n", platform_last_error());
    return 1;
  }
  int status = 0;
  for (const std::string& text : combinations) {
    int w = 0, h = 0, fb = 0;
    if (!parse_bench_run(text.c_str(), &w, &h, &fb)) return 2;
    status |= benchCombination(w, h, fb, frames, spanSeconds, spanFps);
  }
  video_quit();
  return status;
}
