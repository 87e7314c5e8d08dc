// The demo executable on drivers other than the picture tests' own: its frames under
// Mesa's softpipe against llvmpipe's, and whole short runs with every pass checked
// for GL errors (--gl-check).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "drivers/frame_compare.h"
#include "support/frame_files.h"
#include "support/gl_fixture.h"

namespace {
namespace fs = std::filesystem;

// The demo run in `dir` with `args`, after the environment assignments `env`, its
// output into out.txt and err.txt; the exit status (-1 when it did not exit).
int run_demo(const ScopedWorkDir& dir, const std::string& env, const std::string& args) {
  const std::string cmd = "cd '" + dir.path() + "' && env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " +
                          env + " '" KELVARON_EXE "' " + args + " > out.txt 2> err.txt";
  const int raw = std::system(cmd.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// Mesa's two software rasterizers, chosen as a user would choose one.
constexpr const char* kLlvmpipe = "LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe";
constexpr const char* kSoftpipe = "LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=softpipe";

// Late in the demo every part shows at once: the sun's layer with its bloom and glow,
// light shafts, all bodies, credits and scroller. softpipe is slow, so a few frames
// at a small size; the frames before --from are stepped through without drawing.
constexpr const char* kLateFrames = "--size 320x240 --from 76 --seconds 80 --fps 1";

// Measured: PSNR 56-59 dB, at most 58 of 76,800 pixels more than 3 % apart (the two
// round and filter differently). A sampler on the wrong texture unit or a target left
// uncleared in one of them gives 17-29 dB and 28,000-75,000 such pixels.
constexpr double kMinPsnr = 50.0;
constexpr int kMaxPixelsOver3 = 300;
}  // namespace

TEST(OtherDrivers, SoftpipeFramesMatchLlvmpipesWithinTolerance) {
  ScopedWorkDir dir;
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(run_demo(dir, kLlvmpipe, std::string("--capture llvmpipe ") + kLateFrames), 0)
      << dir.read_file("err.txt");
  ASSERT_EQ(run_demo(dir, kSoftpipe, std::string("--capture softpipe ") + kLateFrames), 0)
      << dir.read_file("err.txt");
  const std::vector<std::string> names = frame_names(dir.path() + "/llvmpipe");
  ASSERT_EQ(names.size(), 5u);
  ASSERT_EQ(frame_names(dir.path() + "/softpipe"), names);
  bool any_difference = false;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const FrameDifference d =
        compare_png_frames(dir.path() + "/llvmpipe/" + name, dir.path() + "/softpipe/" + name);
    ASSERT_TRUE(d.readable) << d.error;
    std::printf("%s: PSNR %.1f dB, %d of %d pixels differ by more than 3 %%\n", name.c_str(), d.psnr,
                d.pixelsOver3, d.pixels);
    EXPECT_GE(d.psnr, kMinPsnr);
    EXPECT_LE(d.pixelsOver3, kMaxPixelsOver3);
    any_difference = any_difference || d.pixelsOver3 > 0 || d.psnr < 1000.0;
  }
  // The two rasterizers never agree to the byte; frames that do mean softpipe was not
  // the driver that ran.
  EXPECT_TRUE(any_difference) << "byte-identical frames: GALLIUM_DRIVER=softpipe was not honoured";
  std::printf("both captures: %.0f s\n",
              std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

// A capture through the demo's first minute and a half (every scene part starts in
// it) and a live run, each with every pass checked: no GL error anywhere.
TEST(OtherDrivers, ShortRunsRaiseNoGlError) {
  const char* runs[] = {"--gl-check --capture cap --size 160x120 --seconds 90 --fps 2",
                        "--gl-check --no-setup --headless --size 160x120 --seconds 3"};
  for (const char* args : runs) {
    SCOPED_TRACE(args);
    ScopedWorkDir dir;
    EXPECT_EQ(run_demo(dir, kLlvmpipe, args), 0) << dir.read_file("err.txt");
    EXPECT_THAT(dir.read_file("err.txt"), ::testing::Not(::testing::HasSubstr("GL error")));
    EXPECT_THAT(dir.read_file("debug.txt"), ::testing::Not(::testing::HasSubstr("GL CHECK")));
  }
}
