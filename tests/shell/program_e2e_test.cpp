// Runs the demo executable as a user would, headless, and reads what it leaves.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/gl_fixture.h"

namespace {
struct RunResult {
  int status;
  std::string out, err, log;
};

// Runs `env_and_args` (an `env` prefix and the options) in `dir` under a timeout,
// so that a hang fails the test instead of stalling it.
RunResult run_demo(const ScopedWorkDir& dir, const std::string& env_and_args) {
  const std::string cmd = "cd '" + dir.path() + "' && timeout -s KILL 120 env " + env_and_args.substr(0, env_and_args.find('|')) +
                          " '" KELVARON_EXE "' " + env_and_args.substr(env_and_args.find('|') + 1) +
                          " > out.txt 2> err.txt";
  const int raw = std::system(cmd.c_str());
  RunResult r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, dir.read_file("out.txt"), dir.read_file("err.txt"), ""};
  if (!std::filesystem::is_directory(dir.path() + "/debug.txt")) r.log = dir.read_file("debug.txt");
  return r;
}

constexpr const char* kRule = "-------------------------\n";
}  // namespace

TEST(Program, HeadlessScriptedRunEndsCleanlyWithACompleteLog) {
  ScopedWorkDir dir;
  RunResult r = run_demo(dir, "SDL_VIDEODRIVER=offscreen|--no-setup --seconds 3");
  EXPECT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.log.rfind(std::string("debug file\n") + kRule, 0), 0u) << r.log;
  EXPECT_EQ(r.log.substr(r.log.size() - 26), kRule);
}

TEST(Program, BadOptionEndsWithOneLineAndStatusTwo) {
  ScopedWorkDir dir;
  RunResult r = run_demo(dir, "|--framebuffer 300");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--framebuffer"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1);
}

TEST(Program, UnwritableLogEndsWithAReason) {
  ScopedWorkDir dir;
  std::filesystem::create_directory(dir.path() + "/debug.txt");  // fopen of it fails, even as root
  RunResult r = run_demo(dir, "SDL_VIDEODRIVER=offscreen|--no-setup --seconds 1");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot create debug.txt"), std::string::npos) << r.err;
}

TEST(Program, MissingDisplayEndsWithAReason) {
  ScopedWorkDir dir;
  RunResult r = run_demo(dir, "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER|--seconds 1");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
}

TEST(Program, CaptureWritesTheSameFramesAndSoundEveryTime) {
  ScopedWorkDir dir;
  const std::string args = "|--capture cap%d --fps 10 --seconds 1 --size 160x120";
  for (int run : {1, 2}) {
    char text[128];
    std::snprintf(text, sizeof text, args.c_str(), run);
    RunResult r = run_demo(dir, text);
    ASSERT_EQ(r.status, 0) << r.err;
  }
  int frames = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path() + "/cap1")) {
    const std::string name = entry.path().filename().string();
    frames += name.rfind("frame_", 0) == 0;
    EXPECT_EQ(dir.read_file("cap1/" + name), dir.read_file("cap2/" + name)) << name;
  }
  EXPECT_EQ(frames, 11);  // 0, 0.1, ... 1.0 s
  // One second of 16-bit stereo at 44100 Hz after the 44-byte header.
  EXPECT_EQ(dir.read_file("cap1/audio.wav").size(), 44u + 44100u * 4u);
}

TEST(Program, CaptureWithoutALengthIsRefused) {
  ScopedWorkDir dir;
  RunResult r = run_demo(dir, "|--capture cap");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--seconds"), std::string::npos) << r.err;
}
