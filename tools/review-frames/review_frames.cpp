// Writes frames to look at (not to check) while working on the text: the title, a
// credit, a greeting and the scroller alone over black, then whole demo frames (scene,
// credits, scroller) at times when each of the texts shows. 640 x 480, headless.
//
//   kelvaron_review_frames --out DIR    text-<tenths of s>.png, demo-<tenths of s>.png
#include <GL/glu.h>
#include <stb_image_write.h>
#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "intro/intro.h"
#include "platform/clock.h"
#include "platform/gl_window.h"
#include "platform/video.h"
#include "sys/gl_entry_points.h"
#include "text/bitmap_font.h"
#include "text/credits_roll.h"
#include "text/scroller.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

bool write_frame(const std::string& path) {
  std::vector<unsigned char> px(static_cast<size_t>(kWidth) * kHeight * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  stbi_flip_vertically_on_write(1);  // GL reads the bottom row first
  if (stbi_write_png(path.c_str(), kWidth, kHeight, 4, px.data(), kWidth * 4) == 0) {
    std::fprintf(stderr, "kelvaron_review_frames: cannot write %s\n", path.c_str());
    return false;
  }
  std::printf("%s\n", path.c_str());
  return true;
}

std::string frame_path(const std::string& dir, const char* kind, float t) {
  return dir + "/" + kind + "-" + std::to_string(static_cast<int>(t * 10.0f + 0.5f)) + ".png";
}

// What the director and the scene leave before the text draws: the 30-degree
// perspective at 4:3, depth test with GL_LEQUAL, additive blending by alpha.
void set_demo_view() {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(30.0, 4.0 / 3.0, 1.0, 10000.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
}

bool write_text_frames(const std::string& dir) {
  const BitmapFont* font = load_bitmap_font();
  CreditsRoll* roll = create_credits_roll(font);
  Scroller* scroller = create_scroller(font);
  for (float t : {5.2f, 9.5f, 21.0f, 26.2f, 42.5f, 86.0f}) {
    set_demo_view();
    draw_scroller(scroller, t);  // stores the offset for t
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw_credits(roll, t);
    draw_scroller(scroller, t);
    if (!write_frame(frame_path(dir, "text", t))) return false;
  }
  return true;
}

bool write_demo_frames(const std::string& dir) {
  DisplaySettings s;
  s.width = kWidth;
  s.height = kHeight;
  s.aspect = 4.0f / 3.0f;
  s.framebuffer_width = s.framebuffer_height = 256;
  clock_use_virtual(0);
  if (intro_init(0, LoadingProgress{}, &s) != 1) return false;
  bool ok = true;
  for (uint32_t ms : {5200u, 9500u, 21000u, 26200u, 86000u, 150000u}) {
    clock_set_virtual(ms);
    intro_frame();
    intro_frame();  // the scroller shows its place one frame late
    ok = ok && write_frame(frame_path(dir, "demo", static_cast<float>(ms) / 1000.0f));
  }
  intro_end();
  return ok;
}

int run(int argc, char** argv) {
  std::string dir;
  CLI::App app{"Writes PNG frames of the text alone and of the whole demo, to look at."};
  app.add_option("--out", dir, "folder for the PNG files")->required()->check(CLI::ExistingDirectory);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return app.exit(e);
    std::fprintf(stderr, "kelvaron_review_frames: %s (see --help)\n", e.what());
    return 2;
  }
  if (!video_init(true))
    return std::fprintf(stderr, "kelvaron_review_frames: %s\n", platform_last_error()), 1;
  GlWindowDesc desc;
  desc.width = kWidth;
  desc.height = kHeight;
  desc.hidden = true;
  GlWindow* window = gl_window_create(desc);
  if (window == nullptr || load_gl_extensions() != 1) {
    return std::fprintf(stderr, "kelvaron_review_frames: %s\n", platform_last_error()), 1;
  }
  const bool ok = write_text_frames(dir) && write_demo_frames(dir);
  gl_window_destroy(window);
  video_quit();
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {  // out of memory, or a fault in the option parser
    std::fprintf(stderr, "kelvaron_review_frames: %s\n", e.what());
    return 1;
  }
}
