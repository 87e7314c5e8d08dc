#include "app/capture.h"

#include <chrono>
#include <string_view>
#include <cstdio>
#include <thread>
#include <vector>

#include "intro/intro.h"
#include "music/xm_mixer.h"
#include "music/xm_output.h"
#include "platform/clock.h"
#include "platform/gl_window.h"
#include "platform/image_file.h"
#include "platform/wave_out.h"
#include "sys/app_window.h"
#include "sys/gl_entry_points.h"
#include "sys/input.h"

namespace {
// Any start value works; a nonzero one keeps "0 = not taken yet" checks honest.
constexpr uint32_t kClockStart = 1000;

uint32_t frame_ms(int frame, int fps) {
  return static_cast<uint32_t>((static_cast<uint64_t>(frame) * 1000 + fps / 2) / fps);
}

// The ring block the offline sink is playing `ms` after playback started.
int32_t expected_block(uint32_t ms) {
  const uint64_t frames = static_cast<uint64_t>(ms) * kXmOutputRate / 1000;
  return static_cast<int32_t>(frames / kXmBlockFrames % kXmRingBlocks);
}

// The audio thread polls the sink every few milliseconds of real time; wait until it
// has seen the new virtual time, so the row the frame reads is the same on every run.
void wait_for_audio(uint32_t ms) {
  if (xm_output_name() == std::string_view("closed")) return;
  const int32_t want = expected_block(ms);
  for (int i = 0; i < 2000 && xm_heard_block() != want; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

bool write_frame(const CaptureSettings& s, int frame, int width, int height, std::vector<unsigned char>* pixels) {
  pixels->resize(static_cast<size_t>(width) * height * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels->data());
  char name[32];
  std::snprintf(name, sizeof name, "frame_%06d.png", frame);
  return write_png_bottom_up((s.directory / name).string().c_str(), width, height, 3, pixels->data());
}
}  // namespace

bool prepare_capture(const CaptureSettings& s) {
  std::error_code error;
  std::filesystem::create_directories(s.directory, error);
  if (error) {
    std::fprintf(stderr, "kelvaron: cannot make %s: %s\n", s.directory.string().c_str(), error.message().c_str());
    return false;
  }
  clock_use_virtual(kClockStart);
  wave_out_use_offline(s.directory / "audio.wav");
  return true;
}

bool run_capture(AppWindow* app, const CaptureSettings& s) {
  const int width = app->settings->width;
  const int height = app->settings->height;
  std::vector<unsigned char> pixels;
  for (int frame = 0; frame_ms(frame, s.fps) <= s.seconds * 1000.0; ++frame) {
    const uint32_t ms = frame_ms(frame, s.fps);
    clock_set_virtual(kClockStart + ms);
    wait_for_audio(ms);
    poll_input();
    intro_frame();
    if (!write_frame(s, frame, width, height, &pixels)) {
      std::fprintf(stderr, "kelvaron: cannot write frame %d into %s\n", frame, s.directory.string().c_str());
      return false;
    }
    gl_window_swap(app->window);
  }
  return true;
}
