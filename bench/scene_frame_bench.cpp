// Frame benchmark of the solar-system scene in its heaviest state (light shafts on,
// orbits open, sun glow running, bloom on): wall time per frame at each window size,
// and the operator-new calls made while frames run (the frame path must make none).
//
// Under callgrind (bench/scene-profile) only the measured frames are instrumented,
// so the instruction counts split into our code and the GL driver's.
#include <CLI/CLI.hpp>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "platform/gl_window.h"
#include "platform/video.h"
#include "scene/solar_scene.h"
#include "sys/gl_entry_points.h"

namespace {

struct Size {
  int width;
  int height;
};

struct Result {
  double meanMs;
  double medianMs;
  long allocations;
};

void setDirectorState(const DisplaySettings& s) {
  glViewport(0, 0, s.width, s.height);
  glShadeModel(GL_SMOOTH);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(30.0, s.aspect, 1.0, 10000.0);
}

// One director frame: clear, scene, and wait until the driver has drawn it all.
void frame(SolarScene& scene, float t) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  scene.renderFrame(t);
  glFinish();
}

// Fires the events and draws a few frames, so that every pass runs (and the driver
// has compiled what it needs) before the measured frames. The cost of a frame does
// not depend on how far the light-shaft ramps have gone.
void reachFinalState(SolarScene& scene) {
  scene.startLightShafts(58.0f);
  scene.openOrbits(60.0f);
  scene.startSunGlow(62.0f);
  for (float t : {62.0f, 68.0f, 74.0f}) frame(scene, t);
}

Result measure(SolarScene& scene, int frames) {
  std::vector<double> ms;
  ms.reserve(static_cast<size_t>(frames));
  const long before = allocationCount();
  CALLGRIND_START_INSTRUMENTATION;
  for (int i = 0; i < frames; ++i) {
    const auto start = std::chrono::steady_clock::now();
    frame(scene, 75.0f + 0.04f * static_cast<float>(i));
    const auto end = std::chrono::steady_clock::now();
    ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
  CALLGRIND_STOP_INSTRUMENTATION;
  const long allocations = allocationCount() - before;
  double total = 0.0;
  for (double m : ms) total += m;
  std::sort(ms.begin(), ms.end());
  return Result{total / frames, ms[ms.size() / 2], allocations};
}

int benchSize(const Size& size, int framebuffer, int frames) {
  GlWindowDesc desc;
  desc.width = size.width;
  desc.height = size.height;
  desc.hidden = true;
  GlWindow* window = gl_window_create(desc);
  if (window == nullptr || load_gl_extensions() != 1) {
    std::fprintf(stderr, "GL: %s\n", platform_last_error());
    return 1;
  }
  DisplaySettings s;
  s.width = size.width;
  s.height = size.height;
  s.aspect = static_cast<float>(size.width) / static_cast<float>(size.height);
  s.framebuffer_width = s.framebuffer_height = framebuffer;
  s.postprocessing = 1;
  setDirectorState(s);
  SolarScene* scene = createSolarScene(SceneCredits{}, s);
  reachFinalState(*scene);
  const Result r = measure(*scene, frames);
  std::printf(
      "%4dx%-4d framebuffer %d: %7.2f ms/frame mean, %7.2f median (%5.1f fps), "
      "operator new during %d frames: %ld\n",
      size.width, size.height, framebuffer, r.meanMs, r.medianMs, 1000.0 / r.meanMs, frames, r.allocations);
  gl_window_destroy(window);  // the scene's GL objects go with the context
  return r.allocations == 0 ? 0 : 3;
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 30;
  int framebuffer = 512;
  std::vector<std::string> sizes{"640x480", "1024x768"};
  CLI::App app{"Times scene frames in the final state (shafts, orbits, glow, bloom)."};
  app.add_option("--frames", frames, "measured frames per size")->check(CLI::PositiveNumber);
  app.add_option("--framebuffer", framebuffer, "off-screen target size (square)");
  app.add_option("--sizes", sizes, "window sizes WxH")->delimiter(',');
  CLI11_PARSE(app, argc, argv);

  if (!video_init(true)) {
    std::fprintf(stderr, "video: %s\n", platform_last_error());
    return 1;
  }
  int status = 0;
  for (const std::string& text : sizes) {
    Size size{};
    if (std::sscanf(text.c_str(), "%dx%d", &size.width, &size.height) != 2) {
      std::fprintf(stderr, "--sizes: expected WxH, got %s\n", text.c_str());
      return 2;
    }
    status = std::max(status, benchSize(size, framebuffer, frames));
  }
  video_quit();
  return status;
}
