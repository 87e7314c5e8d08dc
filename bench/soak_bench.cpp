// Soak: the whole demo (scene, text, music and its events) run for an hour of demo time
// on the virtual clock at a small size, with the music mixed as it would be heard. It
// prints the resident memory and the count of live GL objects of each kind at the start
// and at the end, and their growth. Nothing should grow: every object is made at set-up.
//
//   kelvaron_soak_bench [--seconds 3600] [--fps 5] [--size 160x120]
#include <CLI/CLI.hpp>
#include <unistd.h>  // sysconf

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "intro/intro.h"
#include "music/xm_output.h"
#include "platform/clock.h"
#include "platform/gl_proc.h"
#include "platform/gl_window.h"
#include "platform/memory.h"
#include "platform/video.h"
#include "platform/wave_out.h"
#include "sys/gl_entry_points.h"

namespace {

struct Options {
  double seconds = 3600;
  int fps = 5;
  std::string size = "160x120";
};

struct Figures {
  long resident_kb = 0;
  int textures = 0, buffers = 0, programs = 0, shaders = 0, framebuffers = 0, renderbuffers = 0;
};

long resident_kb() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

using IsName = GLboolean(APIENTRY*)(GLuint);

// GL names are handed out from 1 upwards and the demo makes a few dozen: a name that
// exists among the first few thousand is a live object.
int count_live(IsName is_name) {
  if (is_name == nullptr) return -1;
  int n = 0;
  for (GLuint name = 1; name < 4096; ++name) n += is_name(name) == GL_TRUE;
  return n;
}

IsName lookup(const char* name, const char* requirement) {
  return reinterpret_cast<IsName>(gl_proc_address(name, requirement));
}

Figures measure() {
  Figures f;
  f.resident_kb = resident_kb();
  f.textures = count_live(&glIsTexture);
  f.buffers = count_live(lookup("glIsBufferARB", "GL_ARB_vertex_buffer_object"));
  f.programs = count_live(lookup("glIsProgram", "2.0"));
  f.shaders = count_live(lookup("glIsShader", "2.0"));
  f.framebuffers = count_live(lookup("glIsFramebufferEXT", "GL_EXT_framebuffer_object"));
  f.renderbuffers = count_live(lookup("glIsRenderbufferEXT", "GL_EXT_framebuffer_object"));
  return f;
}

void print(const char* when, const Figures& f) {
  std::printf(
      "%-7s resident %7ld kB  textures %3d  buffers %3d  programs %3d  shaders %3d  "
      "framebuffers %3d  renderbuffers %3d\n",
      when, f.resident_kb, f.textures, f.buffers, f.programs, f.shaders, f.framebuffers, f.renderbuffers);
}

int run(const Options& o, DisplaySettings s) {
  if (!video_init(true)) return std::fprintf(stderr, "video: %s\n", platform_last_error()), 1;
  GlWindowDesc desc;
  desc.width = s.width;
  desc.height = s.height;
  desc.hidden = true;
  GlWindow* window = gl_window_create(desc);
  if (window == nullptr || load_gl_extensions() != 1) {
    return std::fprintf(stderr, "GL: %s\n", platform_last_error()), 1;
  }
  // The music is mixed and "played" on the virtual clock, its sound thrown away.
  clock_use_virtual(1000);
  wave_out_use_offline("/dev/null");
  xm_output_set_pacing(XmPacing::kCallerSteps);
  intro_init(0, LoadingProgress{}, &s);
  if (std::string(xm_output_name()) != "offline") std::fprintf(stderr, "the music did not start\n");
  const auto wall_start = std::chrono::steady_clock::now();
  const long frames = static_cast<long>(o.seconds * o.fps);
  for (long k = 0; k <= frames; ++k) {
    clock_set_virtual(1000 + static_cast<uint32_t>(k * 1000 / o.fps));
    xm_output_step();
    intro_frame();
    gl_window_swap(window);
    // After 10 s (the set-up's leftovers gone), and after 10 minutes (every text shown,
    // every event fired, the driver's shader variants made): growth after that is ours.
    if (k == o.fps * 10) print("10 s", measure());
    if (k == o.fps * 600) print("10 min", measure());
  }
  const Figures end = measure();
  print("end", end);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
  std::printf("%ld frames, %.0f s of demo time at %d fps, %dx%d, in %.0f s of wall time\n", frames + 1,
              o.seconds, o.fps, s.width, s.height, wall);
  intro_end();
  gl_window_destroy(window);
  video_quit();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  prefer_large_pages();  // as the demo does
  Options o;
  CLI::App app{"Runs the demo for an hour of demo time and prints memory and GL object counts."};
  app.add_option("--seconds", o.seconds, "demo time to run")->check(CLI::PositiveNumber);
  app.add_option("--fps", o.fps, "frames per second of demo time")->check(CLI::Range(1, 240));
  app.add_option("--size", o.size, "window size WxH");
  CLI11_PARSE(app, argc, argv);
  DisplaySettings s;
  if (std::sscanf(o.size.c_str(), "%dx%d", &s.width, &s.height) != 2 || s.width < 16 || s.height < 16) {
    std::fprintf(stderr, "--size: expected WxH, got %s\n", o.size.c_str());
    return 2;
  }
  s.aspect = static_cast<float>(s.width) / static_cast<float>(s.height);
  s.framebuffer_width = s.framebuffer_height = 256;
  s.postprocessing = 1;
  return run(o, s);
}
