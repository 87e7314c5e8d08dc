// Runs the demo executable as a user would, headless, and reads what it leaves.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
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
  const std::string cmd = "cd '" + dir.path() + "' && timeout -s KILL 120 env " +
                          env_and_args.substr(0, env_and_args.find('|')) + " '" KELVARON_EXE "' " +
                          env_and_args.substr(env_and_args.find('|') + 1) + " > out.txt 2> err.txt";
  const int raw = std::system(cmd.c_str());
  RunResult r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, dir.read_file("out.txt"), dir.read_file("err.txt"), ""};
  if (!std::filesystem::is_directory(dir.path() + "/debug.txt")) r.log = dir.read_file("debug.txt");
  return r;
}

constexpr const char* kRule = "-------------------------\n";

// The run's stderr without the line that says which light-shaft quality it chose.
std::string without_quality_line(const std::string& err) {
  static const std::regex line("kelvaron: quality: [^\n]*\n");
  return std::regex_replace(err, line, "");
}
}  // namespace

TEST(Program, HeadlessScriptedRunEndsCleanlyWithACompleteLog) {
  ScopedWorkDir dir;
  RunResult r = run_demo(dir, "SDL_VIDEODRIVER=offscreen|--no-setup --seconds 3");
  EXPECT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.log.rfind(std::string("debug file\n") + kRule, 0), 0u) << r.log;
  EXPECT_EQ(r.log.substr(r.log.size() - 26), kRule);
}

// Where the music went is said on stderr (the log's lines stay as they are): the device
// when one opens, else the silent sink that keeps the music's clock.
TEST(Program, LiveRunSaysWhichSoundOutputItChose) {
  const struct {
    const char* driver;
    const char* said;
  } cases[] = {
      {"dummy", "kelvaron: sound: the default audio device\n"},
      {"kelvaron-no-such-driver",
       "kelvaron: sound: none (no audio device opened; the music runs silently)\n"},
  };
  for (const auto& c : cases) {
    ScopedWorkDir dir;
    RunResult r = run_demo(dir, std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=") + c.driver +
                                    "|--no-setup --seconds 1");
    EXPECT_EQ(r.status, 0) << c.driver << ": " << r.err;
    EXPECT_EQ(without_quality_line(r.err), c.said) << c.driver;
    EXPECT_EQ(r.log.find("sound"), std::string::npos) << "the log is left as it is:\n" << r.log;
  }
}

// Auto quality times the exact light shafts before the first frame and says what it
// chose, once; a quality given is not said.
TEST(Program, LiveRunSaysWhichQualityAutoChose) {
  ScopedWorkDir dir;
  // On the CPU renderer the exact shafts at 640x480 take tens of milliseconds: fast.
  RunResult r = run_demo(
      dir, "SDL_VIDEODRIVER=offscreen LIBGL_ALWAYS_SOFTWARE=1|--no-setup --size 640x480 --seconds 1");
  EXPECT_EQ(r.status, 0) << r.err;
  static const std::regex said(
      "kelvaron: quality: fast \\(the exact light shafts take [0-9]+ ms a frame here\\)\n");
  std::smatch found;
  EXPECT_TRUE(std::regex_search(r.err, found, said)) << r.err;
  EXPECT_EQ(r.log.find("quality"), std::string::npos) << "the log is left as it is:\n" << r.log;
  r = run_demo(dir, "SDL_VIDEODRIVER=offscreen|--no-setup --size 640x480 --seconds 1 --quality exact");
  EXPECT_EQ(r.err.find("quality"), std::string::npos) << r.err;
  // Whatever a machine chooses, the log holds the same lines.
  const RunResult fast =
      run_demo(dir, "SDL_VIDEODRIVER=offscreen|--no-setup --size 640x480 --seconds 1 --quality fast");
  EXPECT_EQ(fast.status, 0) << fast.err;
  EXPECT_EQ(fast.log, r.log);
}

// The timedemo: a stretch's frames at 30 a second, a line per stage of the demo, the
// last line in its fixed form, and with a CSV one row per frame.
TEST(Program, TimedemoReportsItsStretchAndWritesARowPerFrame) {
  ScopedWorkDir dir;
  RunResult r =
      run_demo(dir,
               "SDL_VIDEODRIVER=offscreen|--benchmark --headless --size 320x240 --from 57 --seconds 59 "
               "--quality fast --benchmark-csv frames.csv");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("fast quality"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("before the shafts"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("shafts "), std::string::npos) << r.out;
  static const std::regex last(
      "benchmark: 61 frames in [0-9]+\\.[0-9]{2} s: [0-9]+\\.[0-9]{2} fps; "
      "slowest second [0-9]+\\.[0-9]{2} fps at 5[78] s\n$");
  EXPECT_TRUE(std::regex_search(r.out, last)) << r.out;
  EXPECT_NE(r.err.find("frame 61/61"), std::string::npos) << r.err;
  std::istringstream csv(dir.read_file("frames.csv"));
  std::string line;
  ASSERT_TRUE(std::getline(csv, line));
  EXPECT_EQ(line.rfind("time,frame_ms,sky_ms,", 0), 0u) << line;
  EXPECT_EQ(line.substr(line.size() - 8), ",rest_ms");
  int rows = 0;
  while (std::getline(csv, line)) {
    if (rows == 0) {
      EXPECT_EQ(line.rfind("57.000,", 0), 0u) << line;
    }
    EXPECT_EQ(std::count(line.begin(), line.end(), ','), 10) << line;
    ++rows;
  }
  EXPECT_EQ(rows, 61);
}

// A CSV that cannot be made, or fills the disk, ends the timedemo with status 1 and a
// line naming the file and the reason.
TEST(Program, TimedemoSaysWhenItsCsvCannotBeWritten) {
  const struct {
    const char* file;
    const char* said;
  } cases[] = {
      {"no-such-folder/frames.csv",
       "kelvaron: cannot write no-such-folder/frames.csv: No such file or directory\n"},
      {"/dev/full", "kelvaron: writing /dev/full failed: No space left on device\n"},
  };
  for (const auto& c : cases) {
    ScopedWorkDir dir;
    RunResult r = run_demo(dir, std::string("SDL_VIDEODRIVER=offscreen|--benchmark --headless --size 320x240 "
                                            "--quality fast --from 1 --seconds 1.1 --benchmark-csv ") +
                                    c.file);
    EXPECT_EQ(r.status, 1) << c.file;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
  }
}

TEST(Program, BadOptionEndsWithOneLineAndStatusTwo) {
  ScopedWorkDir dir;
  RunResult r = run_demo(dir, "|--framebuffer 300");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--framebuffer"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1);
}

TEST(Program, MissingShaderFolderEndsWithOneLineAndStatusTwo) {
  ScopedWorkDir dir;
  RunResult r = run_demo(dir, "SDL_VIDEODRIVER=offscreen|--dev --no-setup --shader-dir no-such-folder");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--shader-dir"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("no-such-folder"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
}

// The whole route: the option, the watch set up before the scene is built, and the
// main loop's poll before the first frame, which names the broken file and its line.
TEST(Program, DevRunNamesTheBrokenShaderFileAndLineAndPlaysOn) {
  ScopedWorkDir dir;
  std::filesystem::copy(KELVARON_SOURCE_DIR "/shaders", dir.path() + "/edits");
  std::ofstream(dir.path() + "/edits/bloom.fs") << "#version 110\nvoid main() {\n  gl_FragColor = nope;\n}\n";
  RunResult r = run_demo(dir, "SDL_VIDEODRIVER=offscreen|--dev --no-setup --seconds 2 --shader-dir edits");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("Bloom: edits/bloom.fs does not compile"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("edits/bloom.fs:3:"), std::string::npos) << r.err;
  EXPECT_NE(r.log.find("SHADER FAILED: Bloom"), std::string::npos);
}

TEST(Program, UnwritableLogEndsWithAReason) {
  ScopedWorkDir dir;
  std::filesystem::create_directory(dir.path() + "/debug.txt");  // fopen of it fails, even as root
  RunResult r = run_demo(dir, "SDL_VIDEODRIVER=offscreen|--no-setup --seconds 1");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot create debug.txt"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("--log-dir"), std::string::npos) << "the way out is named: " << r.err;
}

// Where the log lands. Without a display the run ends right after opening the log,
// which is all these cases need; nothing is left in the working directory.
TEST(Program, LogGoesWhereTheOptionsSay) {
  struct Case {
    const char* env;  // `env` options first, then assignments; besides the unset display
    const char* args;
    const char* log;  // relative to the working directory
  };
  const Case cases[] = {
      {"", "--log-dir made/on/demand", "made/on/demand/debug.txt"},
      {"XDG_STATE_HOME=\"$PWD/xdg\"", "--log-to-state-dir", "xdg/kelvaron/debug.txt"},
      {"-u XDG_STATE_HOME HOME=\"$PWD/home\"", "--log-to-state-dir", "home/.local/state/kelvaron/debug.txt"},
      {"XDG_STATE_HOME=relative HOME=\"$PWD/home\"", "--log-to-state-dir",
       "home/.local/state/kelvaron/debug.txt"},
  };
  namespace fs = std::filesystem;
  for (const Case& c : cases) {
    ScopedWorkDir dir;
    RunResult r = run_demo(dir, std::string("-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ") + c.env +
                                    "|" + c.args + " --seconds 1");
    EXPECT_EQ(r.status, 1) << c.args;
    EXPECT_EQ(dir.read_file(c.log).rfind(std::string("debug file\n") + kRule, 0), 0u)
        << c.args << ": " << r.err;
    EXPECT_FALSE(fs::exists(dir.path() + "/debug.txt")) << c.args;
    if (std::string(c.args) == "--log-to-state-dir") {
      // Folders made for the state are the owner's alone.
      const fs::path made = fs::path(dir.path() + "/" + c.log).parent_path();
      EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all) << c.log;
    }
  }
}

TEST(Program, LogPlaceThatCannotBeHadEndsWithAReason) {
  struct Case {
    const char* env;
    const char* args;
    const char* reason;
  };
  const Case cases[] = {
      {"", "--log-dir blocker/logs", "cannot make the log folder"},
      {"-u HOME XDG_STATE_HOME=relative", "--log-to-state-dir", "no state folder"},
  };
  for (const Case& c : cases) {
    ScopedWorkDir dir;
    std::ofstream(dir.path() + "/blocker") << "a file where a folder should be";
    RunResult r = run_demo(
        dir, std::string(c.env) + " SDL_VIDEODRIVER=offscreen|" + c.args + " --no-setup --seconds 1");
    EXPECT_EQ(r.status, 1) << c.args;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
  }
}

// The desktop entry's own command, run headless: the launcher starts programs in the
// home folder, and the log must land in the state folder, not there.
TEST(Program, DesktopEntryKeepsTheLogOutOfTheHomeFolder) {
  std::ifstream entry(KELVARON_SOURCE_DIR "/dist/linux/kelvaron.desktop");
  std::string line, args;
  while (std::getline(entry, line)) {
    if (line.rfind("Exec=kelvaron", 0) == 0) args = line.substr(std::string("Exec=kelvaron").size());
  }
  ASSERT_FALSE(args.empty()) << "no Exec=kelvaron line";
  ScopedWorkDir home;  // the working directory, as the launcher has it
  RunResult r = run_demo(home, "-u XDG_STATE_HOME HOME=\"$PWD\" SDL_VIDEODRIVER=offscreen|" + args +
                                   " --no-setup --headless --seconds 1");
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string log = home.read_file(".local/state/kelvaron/debug.txt");
  ASSERT_EQ(log.rfind(std::string("debug file\n") + kRule, 0), 0u) << log;
  EXPECT_EQ(log.substr(log.size() - 26), kRule);
  for (const auto& item : std::filesystem::directory_iterator(home.path())) {
    const std::string name = item.path().filename().string();
    if (name == "out.txt" || name == "err.txt") continue;  // this test's own capture
    EXPECT_EQ(name, ".local") << "left in the home folder";
  }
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
