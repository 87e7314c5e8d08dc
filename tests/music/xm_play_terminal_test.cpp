// kelvaron-xm play on a terminal, driven through a pseudo-terminal as a person would:
// the status line shows the song time, the row and the muted channels, space pauses the
// time, the arrows jump an order position, h/l and H/L seek by seconds, n and p move
// between songs, the digits and ! mute and unmute channels, q, Escape and the stop
// signals end it, and the terminal's modes are what they were before, however it ended.
// The modules are built here: three empty 64-row patterns of four channels (23 s at
// speed 6), so the run needs no test data and no sound.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>  // openpty
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>  // login_tty

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "xm_play_test_song.h"
#include "xm_tool_run.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using Status = PlayStatus;

fs::path write_module(const fs::path& dir, int tempo = 6, int bpm = 125) {
  return write_play_test_song(dir, tempo, bpm);
}

bool same_modes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// The tool playing the module on a pseudo-terminal of its own (its controlling terminal,
// so a Ctrl-C typed there interrupts it). The test keeps the terminal's other side too,
// to read its modes.
class PlayOnTerminal {
 public:
  explicit PlayOnTerminal(const fs::path& module, unsigned short columns = 100)
      : PlayOnTerminal(std::vector<std::string>{module.string()}, columns) {}
  // `play` with these arguments.
  explicit PlayOnTerminal(std::vector<std::string> args, unsigned short columns = 100) {
    args.insert(args.begin(), {KELVARON_XM_TOOL, "play"});
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    winsize size{24, columns, 0, 0};
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) return;
    tcgetattr(slave_, &before_);
    pid_ = fork();
    if (pid_ == 0) {
      close(master_);
      login_tty(slave_);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      execv(KELVARON_XM_TOOL, argv.data());
      _exit(127);
    }
  }
  ~PlayOnTerminal() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
  }
  PlayOnTerminal(const PlayOnTerminal&) = delete;
  PlayOnTerminal& operator=(const PlayOnTerminal&) = delete;

  bool started() const { return pid_ > 0; }
  void type(const std::string& keys) {
    ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }
  void signal(int number) { kill(pid_, number); }
  termios modes() const {
    termios t{};
    tcgetattr(slave_, &t);
    return t;
  }
  const termios& modes_before() const { return before_; }

  // Reads what the tool writes until the status line satisfies `want`, at most `seconds`.
  bool wait_for(const std::function<bool(const Status&)>& want, double seconds = 5) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    do {
      read_some(20);
      if (status_.seen && want(status_)) return true;
    } while (Clock::now() < end);
    return false;
  }
  // Reads for `ms` whatever comes.
  void drain(int ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end) read_some(20);
  }
  const Status& status() const { return status_; }
  const std::string& everything() const { return all_; }

  // The exit status after the tool ended, within 5 s; -1 when it did not.
  int exit_status() {
    const auto end = Clock::now() + std::chrono::seconds(5);
    int raw = 0;
    while (Clock::now() < end) {
      read_some(10);  // keeps the terminal from filling while it shuts down
      if (waitpid(pid_, &raw, WNOHANG) == pid_) {
        exited_ = true;
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
      }
    }
    return -1;
  }

 private:
  void read_some(int ms) {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0) return;
    char buffer[4096];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return;
    text_.append(buffer, static_cast<size_t>(n));
    all_.append(buffer, static_cast<size_t>(n));
    parse_last_line();
  }
  // The status line on screen: the text after the last carriage return. A line read
  // only in part does not match until the rest has come.
  void parse_last_line() {
    const size_t start = text_.rfind('\r');
    if (start == std::string::npos) return;
    text_.erase(0, start + 1);
    read_play_status(text_, &status_);
  }

  int master_ = -1;
  int slave_ = -1;
  pid_t pid_ = -1;
  bool exited_ = false;
  termios before_{};
  std::string text_;  // from the status line on screen on
  std::string all_;
  Status status_;
};

class XmPlayTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kelvaron-xm-terminal-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    module_ = write_module(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
  fs::path module_;
};

TEST_F(XmPlayTerminal, ShowsTimeAndRowPausesJumpsAndQuits) {
  PlayOnTerminal play(module_);
  ASSERT_TRUE(play.started());
  ASSERT_TRUE(play.wait_for([](const Status& s) { return s.seconds >= 1 && s.row > 0; }))
      << "a status line with the time and the row";
  EXPECT_FALSE(same_modes(play.modes(), play.modes_before())) << "keys are read without echo or Enter";

  play.type(" ");
  ASSERT_TRUE(play.wait_for([](const Status& s) { return s.paused; }));
  const Status held = play.status();
  play.drain(1500);
  EXPECT_TRUE(play.status().paused);
  EXPECT_EQ(play.status().seconds, held.seconds) << "the time stands while paused";
  EXPECT_EQ(play.status().row, held.row);

  play.type(" ");
  EXPECT_TRUE(play.wait_for([&](const Status& s) { return !s.paused && s.row > held.row; }))
      << "resumed where it paused";

  play.type("\x1b[C");
  ASSERT_TRUE(play.wait_for([](const Status& s) { return s.order == 1; })) << "right: the next order";
  EXPECT_GE(play.status().seconds, 7) << "the time is the song's: order 1 starts at 7.7 s";
  play.type("\x1b[D");
  ASSERT_TRUE(play.wait_for([](const Status& s) { return s.order == 0; })) << "left: the one before";
  EXPECT_LT(play.status().seconds, 7);
  play.type("\x1b[C\x1b[C");  // two keys in one read, before anything new is heard
  EXPECT_TRUE(play.wait_for([](const Status& s) { return s.order == 2; })) << "two orders on";

  play.type("q");
  EXPECT_EQ(play.exit_status(), 0);
  EXPECT_TRUE(same_modes(play.modes(), play.modes_before())) << "the terminal's modes are back";
}

// Channels muted from the command line show on the status line; 1 to 9 and 0 toggle
// channels 1 to 10 (only those the song has) and ! unmutes them all.
TEST_F(XmPlayTerminal, MutesFromTheCommandLineAndTheKeys) {
  PlayOnTerminal play({module_.string(), "--solo", "2,3", "--mute", "3"});
  ASSERT_TRUE(play.started());
  ASSERT_TRUE(play.wait_for([](const Status& s) { return s.muted == "1,3,4"; })) << play.everything();
  play.type("1");
  ASSERT_TRUE(play.wait_for([](const Status& s) { return s.muted == "3,4"; }));
  play.type("49");  // channel 9: the song has four
  ASSERT_TRUE(play.wait_for([](const Status& s) { return s.muted == "3"; }));
  play.type("!");
  ASSERT_TRUE(play.wait_for([](const Status& s) { return s.seen && s.muted.empty(); }));
  play.type("0");
  play.drain(300);
  EXPECT_EQ(play.status().muted, "") << "channel 10: the song has four";
  play.type("q");
  EXPECT_EQ(play.exit_status(), 0);
}

// h and l seek a second back and forward, H and L ten, from where the song is heard;
// n and p move between the songs given, and n after the last one ends the play.
TEST_F(XmPlayTerminal, SeeksAndMovesBetweenSongs) {
  const fs::path shorter = write_module(dir_, 3);  // 11 s
  PlayOnTerminal play({module_.string(), shorter.string(), "--start", "0:02"});
  ASSERT_TRUE(play.started());
  ASSERT_TRUE(play.wait_for([](const Status& s) { return s.seconds == 2 && s.length == 23; })) << "--start";
  play.type("L");
  ASSERT_TRUE(play.wait_for([](const Status& s) { return s.seconds >= 12; }));
  EXPECT_EQ(play.status().order, 1) << "order 1 starts at 7.7 s";
  EXPECT_LT(play.status().seconds, 15);
  play.type("H");
  ASSERT_TRUE(play.wait_for([](const Status& s) { return s.seconds < 5; }));
  play.type("l");
  ASSERT_TRUE(play.wait_for([](const Status& s) { return s.seconds >= 3; }));
  play.type("hhhhhhhhhh");  // not before the song's start
  ASSERT_TRUE(play.wait_for([](const Status& s) { return s.seconds == 0; }));

  play.type("n");
  ASSERT_TRUE(play.wait_for([](const Status& s) { return s.length == 11; })) << "the second song";
  EXPECT_GE(play.status().seconds, 1) << "it too starts at --start (the block holding it)";
  play.type("p");
  ASSERT_TRUE(play.wait_for([](const Status& s) { return s.length == 23; })) << "back to the first";
  play.type("nn");
  EXPECT_EQ(play.exit_status(), 0);
}

// Every other way out also gives the terminal back as it was.
TEST_F(XmPlayTerminal, EveryWayOutRestoresTheTerminal) {
  struct Case {
    const char* name;
    std::function<void(PlayOnTerminal&)> end;
    int status;
  };
  const Case cases[] = {
      {"Escape", [](PlayOnTerminal& p) { p.type("\x1b"); }, 0},
      {"Ctrl-C", [](PlayOnTerminal& p) { p.type("\x03"); }, 128 + SIGINT},
      {"SIGTERM", [](PlayOnTerminal& p) { p.signal(SIGTERM); }, 128 + SIGTERM},
      {"SIGHUP", [](PlayOnTerminal& p) { p.signal(SIGHUP); }, 128 + SIGHUP},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayOnTerminal play(module_);
    ASSERT_TRUE(play.started());
    ASSERT_TRUE(play.wait_for([](const Status& s) { return s.row > 0; }));
    c.end(play);
    EXPECT_EQ(play.exit_status(), c.status);
    EXPECT_TRUE(same_modes(play.modes(), play.modes_before()));
  }
}

// A line wider than the terminal would wrap, and the carriage return would then rewrite
// only its last part: the line is cut to the width.
TEST_F(XmPlayTerminal, TheLineFitsANarrowTerminal) {
  PlayOnTerminal play(module_, 30);
  ASSERT_TRUE(play.started());
  play.drain(500);
  play.type("q");
  EXPECT_EQ(play.exit_status(), 0);
  std::istringstream lines(play.everything());
  std::string line;
  int shown = 0;
  while (std::getline(lines, line, '\r')) {
    if (line.empty() || line == "\n") continue;
    EXPECT_LE(line.size(), 29u) << line;
    EXPECT_EQ(line.rfind("Terminal Test  0:00 / 0:23", 0), 0u) << line;
    ++shown;
  }
  EXPECT_GT(shown, 0);
}

// Not on a terminal: a plain line for each order position as it starts being heard, or
// nothing at all with --quiet. At speed 1 and 255 BPM the three orders last 1.9 s.
TEST_F(XmPlayTerminal, ElsewhereALinePerOrderOrNothing) {
  const std::string fast = write_module(dir_, 1, 255).string();
  ToolResult lines = run_tool_with_env("SDL_AUDIODRIVER=dummy", "play " + fast + " </dev/null");
  EXPECT_EQ(lines.status, 0) << lines.err;
  EXPECT_EQ(lines.out,
            "0:00  order 0/3  pattern 0\n"
            "0:00  order 1/3  pattern 1\n"
            "0:01  order 2/3  pattern 2\n");
  ToolResult quiet = run_tool_with_env("SDL_AUDIODRIVER=dummy", "play " + fast + " --quiet </dev/null");
  EXPECT_EQ(quiet.status, 0) << quiet.err;
  EXPECT_EQ(quiet.out, "");

  // Several songs, each under its name, past one that does not load: named, and status 1.
  const std::string missing = (dir_ / "missing.xm").string();
  ToolResult both = run_tool_with_env("SDL_AUDIODRIVER=dummy", "play " + fast + " " + missing + " " + fast +
                                                                   " --repeat 1 </dev/null");
  EXPECT_EQ(both.status, 1);
  EXPECT_EQ(both.err, "kelvaron-xm: " + missing + ": cannot open the module\n");
  const std::string once =
      fast + "\n0:00  order 0/3  pattern 0\n0:00  order 1/3  pattern 1\n0:01  order 2/3  pattern 2\n";
  const std::string again = "0:01  order 0/3  pattern 0\n0:02  order 1/3  pattern 1\n0:03  order 2/3  pattern 2\n";
  EXPECT_EQ(both.out, once + again + once + again) << "each song, and --repeat 1 plays it twice";

  ToolResult late = run_tool_with_env("SDL_AUDIODRIVER=dummy", "play " + fast + " --start 5 </dev/null");
  EXPECT_EQ(late.status, 1);
  EXPECT_EQ(late.err, "kelvaron-xm: " + fast + ": --start lies at or past the song's end\n");
}

}  // namespace
