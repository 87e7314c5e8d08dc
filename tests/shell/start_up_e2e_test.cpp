// Start-up of the demo executable where nobody can answer the setup dialog, and with
// display and shader inputs it cannot use as given. Every run has a time limit, so
// that a program waiting on an invisible window fails the test instead of stalling it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "support/gl_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

struct DemoRun {
  bool ended = false;  // by itself, before the marker or the time limit
  int status = -1;     // exit status when it ended
  std::string err, log;
};

// Starts the demo in the working directory with `env` (NAME=value or -u NAME ...) and
// `args`, and waits until it ends, or until debug.txt shows `marker`, or until the time
// limit. A program still running then is killed. `launcher` goes before it all.
DemoRun run_until(const ScopedWorkDir& dir, const std::string& env, const std::string& args,
                  const std::string& marker, const std::string& launcher = "") {
  const std::string cmd = "exec " + launcher + " env " + env +
                          " SDL_AUDIODRIVER=dummy SDL_NO_SIGNAL_HANDLERS=1 '" KELVARON_EXE "' " + args +
                          " > out.txt 2> err.txt";
  const pid_t pid = fork();
  if (pid == 0) {
    execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  DemoRun r;
  const auto limit = Clock::now() + std::chrono::seconds(120);
  int raw = 0;
  while (Clock::now() < limit) {
    if (waitpid(pid, &raw, WNOHANG) == pid) {
      r.ended = true;
      r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
      break;
    }
    if (!marker.empty() && dir.read_file("debug.txt").find(marker) != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (!r.ended) {
    kill(pid, SIGKILL);
    waitpid(pid, &raw, 0);
  }
  r.err = dir.read_file("err.txt");
  r.log = dir.read_file("debug.txt");
  return r;
}

// With no option and a driver that shows nothing, the dialog's preselection is taken
// and the demo starts, as with --no-setup.
TEST(StartUp, NoOptionOnTheOffscreenDriverTakesThePreselection) {
  ScopedWorkDir dir;
  DemoRun r = run_until(dir, "SDL_VIDEODRIVER=offscreen", "", "* INIT PLANETS");
  EXPECT_FALSE(r.ended) << "status " << r.status << ": " << r.err;
  EXPECT_NE(r.log.find("setup dialog: no display to show it on; its preselection is used\n"),
            std::string::npos)
      << r.log;
  EXPECT_NE(r.log.find("* INIT PLANETS"), std::string::npos) << r.log;
}

// The dummy driver has no OpenGL: past the dialog, the window cannot be made, which
// ends the run with the reason.
TEST(StartUp, NoOptionOnTheDummyDriverEndsWithAReason) {
  ScopedWorkDir dir;
  DemoRun r = run_until(dir, "SDL_VIDEODRIVER=dummy", "", "");
  ASSERT_TRUE(r.ended) << r.log;
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.log.find("its preselection is used"), std::string::npos) << r.log;
  EXPECT_NE(r.err.find("kelvaron: cannot create the window"), std::string::npos) << r.err;
}

// A virtual X server whose one mode is 1920 x 1080: SDL gives a 640 x 480 fullscreen
// window without switching, which is a failed switch. (The off-screen driver takes
// any mode, so it cannot show this.)
TEST(StartUp, FullscreenInAModeTheDisplayLacksEndsWithAReason) {
  if (std::system("command -v xvfb-run > /dev/null") != 0) GTEST_SKIP() << "needs xvfb-run (package xvfb)";
  ScopedWorkDir dir;
  DemoRun r = run_until(dir, "-u SDL_VIDEODRIVER", "--fullscreen --size 640x480 --seconds 1", "",
                        "xvfb-run -a -s '-screen 0 1920x1080x24'");
  ASSERT_TRUE(r.ended) << r.log;
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("the display did not switch to 640x480 (it shows 1920x1080)"), std::string::npos)
      << r.err;
  EXPECT_EQ(r.log.find("* INIT"), std::string::npos) << "no set-up without the window";
}

// A shader file that is not there is taken from the executable, and the log says so
// once for that file only.
TEST(StartUp, AMissingShaderFileIsReplacedByTheEmbeddedCopyWithALogLine) {
  ScopedWorkDir dir;
  std::filesystem::copy(KELVARON_SOURCE_DIR "/shaders", dir.path() + "/shaders");
  std::filesystem::remove(dir.path() + "/shaders/bloom.fs");
  DemoRun r = run_until(dir, "SDL_VIDEODRIVER=offscreen", "--no-setup --seconds 1", "");
  ASSERT_TRUE(r.ended);
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string line = "INIT SHADER: shaders\\bloom.fs cannot be read; the embedded copy is used\n";
  const size_t at = r.log.find(line);
  EXPECT_NE(at, std::string::npos) << r.log;
  EXPECT_EQ(r.log.find("embedded copy", at + line.size()), std::string::npos) << r.log;
  EXPECT_EQ(r.log.find("FAILED"), std::string::npos) << r.log;
}

}  // namespace
