// The demo executable under the conditions of long runs: stop signals during a live
// run and during a capture, a capture split into stretches, the progress it reports.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "support/frame_files.h"
#include "support/gl_fixture.h"

extern char** environ;

namespace {
namespace fs = std::filesystem;

constexpr const char* kRule = "-------------------------\n";

// The demo started in `dir` with `args` (after `env`'s assignments or wrapping command,
// if any), its output into out.txt and err.txt. A file-size limit does not kill it:
// writes past the limit fail (EFBIG) instead.
pid_t start_demo(const ScopedWorkDir& dir, const std::string& args, const std::string& env = "") {
  const std::string cmd = "cd '" + dir.path() + "' && trap '' XFSZ && exec env " + env +
                          " '" KELVARON_EXE "' " + args + " > out.txt 2> err.txt";
  const char* argv[] = {"/bin/sh", "-c", cmd.c_str(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) return -1;
  return pid;
}

// The exit status, or -1 after a kill when it did not end within the time.
int wait_status(pid_t pid, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  int raw = 0;
  while (waitpid(pid, &raw, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > end) {
      kill(pid, SIGKILL);
      waitpid(pid, &raw, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
}

bool wait_for(const fs::path& file, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!fs::exists(file)) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// Waits until the file in `dir` holds `text`.
bool wait_for_text(const ScopedWorkDir& dir, const std::string& name, const std::string& text,
                   std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (dir.read_file(name).find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// Runs to the end under a time limit; the exit status.
int run_demo(const ScopedWorkDir& dir, const std::string& args, const std::string& env = "") {
  const pid_t pid = start_demo(dir, args, env);
  return pid < 0 ? -1 : wait_status(pid, std::chrono::seconds(300));
}

// What a command prints on stdout.
std::string output_of(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, p) != nullptr) out += buffer;
    pclose(p);
  }
  return out;
}

// The child of `parent` running `name`, or -1 when there is none.
pid_t child_named(pid_t parent, const std::string& name) {
  for (const fs::directory_entry& e : fs::directory_iterator("/proc")) {
    const std::string pid = e.path().filename().string();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream in(e.path() / "stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // pid (comm) state ppid ...
    const size_t open = stat.find('('), close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    if (stat.substr(open + 1, close - open - 1) != name) continue;
    if (std::atoi(stat.c_str() + close + 4) == parent) return std::atoi(pid.c_str());
  }
  return -1;
}

// The files in `dir` whose names start with `prefix`.
std::vector<std::string> files_starting(const std::string& dir, const std::string& prefix) {
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
    if (e.path().filename().string().starts_with(prefix)) names.push_back(e.path().filename().string());
  }
  return names;
}

uint32_t le32(const std::string& b, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
  return v;
}

}  // namespace

// Each stop signal, in a live run and in a capture: the run ends through its normal
// shutdown (the log gets its closing rule, the WAV header matches its data, every
// frame written is whole) and exits with 128 + the signal's number.
TEST(Interrupt, StopSignalsEndRunsCleanly) {
  struct Case {
    int signal;
    bool capture;
    int status;
  };
  const Case cases[] = {{SIGINT, true, 130},
                        {SIGTERM, true, 143},
                        {SIGINT, false, 130},
                        {SIGTERM, false, 143},
                        {SIGHUP, false, 129}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(strsignal(c.signal)) + (c.capture ? " during a capture" : " during a live run"));
    ScopedWorkDir dir;
    const pid_t pid = start_demo(dir, c.capture ? "--capture cap --fps 10 --seconds 600 --size 64x48"
                                                : "--no-setup --headless --seconds 600 --size 64x48");
    ASSERT_GT(pid, 0);
    // Once frames are being made (in a live run: once the music has started).
    const bool running = c.capture
                             ? wait_for(dir.path() + "/cap/frame_000003.png", std::chrono::seconds(120))
                             : wait_for_text(dir, "debug.txt", "* INIT MUSIC", std::chrono::seconds(120));
    ASSERT_TRUE(running) << dir.read_file("err.txt");
    if (!c.capture) std::this_thread::sleep_for(std::chrono::milliseconds(500));  // a few frames
    kill(pid, c.signal);
    EXPECT_EQ(wait_status(pid, std::chrono::seconds(60)), c.status) << dir.read_file("err.txt");
    const std::string log = dir.read_file("debug.txt");
    ASSERT_GE(log.size(), std::strlen(kRule));
    EXPECT_EQ(log.substr(log.size() - std::strlen(kRule)), kRule);
    if (!c.capture) continue;
    const std::string wav = dir.read_file("cap/audio.wav");
    ASSERT_GT(wav.size(), 44u);
    EXPECT_EQ(le32(wav, 40), wav.size() - 44);
    EXPECT_EQ(le32(wav, 4), wav.size() - 8);
    for (const std::string& name : frame_names(dir.path() + "/cap")) {
      const std::string png = dir.read_file("cap/" + name);
      ASSERT_GT(png.size(), 12u) << name;
      EXPECT_EQ(png.substr(png.size() - 8, 4), "IEND") << name;
    }
  }
}

// A capture split in two stretches gives the same frames and, joined, the same sound
// as the whole capture: the stretch that starts later has the music's events and the
// scene's per-frame ramps where the whole capture has them. The split falls a second
// after the light shafts have started (61.44 s into the song) and swell frame by frame,
// where a missed event or step would show.
TEST(Capture, StretchesJoinIntoTheWholeCapture) {
  ScopedWorkDir dir;
  const std::string common = " --fps 2 --size 96x72 --framebuffer 256";
  ASSERT_EQ(run_demo(dir, "--capture whole --seconds 64" + common), 0) << dir.read_file("err.txt");
  ASSERT_EQ(run_demo(dir, "--capture late --from 62.5 --seconds 64" + common), 0) << dir.read_file("err.txt");
  ASSERT_EQ(run_demo(dir, "--capture early --seconds 62.5" + common), 0) << dir.read_file("err.txt");
  const std::vector<std::string> late = frame_names(dir.path() + "/late");
  ASSERT_EQ(late, (std::vector<std::string>{"frame_000125.png", "frame_000126.png", "frame_000127.png",
                                            "frame_000128.png"}));
  for (const std::string& name : late) {
    EXPECT_EQ(dir.read_file("late/" + name), dir.read_file("whole/" + name)) << name;
  }
  const std::string whole = dir.read_file("whole/audio.wav");
  const std::string early = dir.read_file("early/audio.wav");
  const std::string rest = dir.read_file("late/audio.wav");
  ASSERT_EQ(early.size() + rest.size() - 44, whole.size());
  EXPECT_TRUE(early.substr(44) + rest.substr(44) == whole.substr(44));
  // Not a terminal: plain progress lines, the last one at the end.
  EXPECT_NE(dir.read_file("err.txt").find("frame 126/126"), std::string::npos) << dir.read_file("err.txt");
}

// --video hands frames and sound to ffmpeg: a file with a picture and a sound stream of
// the capture's length. Where ffmpeg cannot be found, one line says how to get it.
TEST(Capture, VideoGoesThroughFfmpegOrSaysHowToGetIt) {
  ScopedWorkDir dir;
  ASSERT_EQ(run_demo(dir, "--video demo.mp4 --fps 5 --seconds 2 --size 65x49 --framebuffer 256"), 0)
      << dir.read_file("err.txt");
  const std::string streams = output_of(
      "ffprobe -v error -show_entries stream=codec_type,nb_frames,width "
      "-of csv=p=0 '" +
      dir.path() + "/demo.mp4'");
  EXPECT_NE(streams.find("video,66,11"), std::string::npos) << streams;  // 0 .. 2 s, padded to even
  EXPECT_NE(streams.find("audio"), std::string::npos) << streams;
  EXPECT_EQ(files_starting(dir.path(), "demo"), std::vector<std::string>{"demo.mp4"})
      << "no partial file left";
  EXPECT_EQ(run_demo(dir, "--video none.mp4 --seconds 1 --size 64x48", "PATH=/nonexistent"), 1);
  const std::string err = dir.read_file("err.txt");
  EXPECT_NE(err.find("needs ffmpeg, which is not installed"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(dir.path() + "/none.mp4"));
  // --ffmpeg names the program, which is then not looked up on PATH.
  std::string ffmpeg = output_of("command -v ffmpeg");
  while (!ffmpeg.empty() && ffmpeg.back() == '\n') ffmpeg.pop_back();
  ASSERT_EQ(
      run_demo(dir, "--video named.mp4 --seconds 1 --size 64x48 --ffmpeg " + ffmpeg, "PATH=/nonexistent"), 0)
      << dir.read_file("err.txt");
  EXPECT_EQ(files_starting(dir.path(), "named"), std::vector<std::string>{"named.mp4"});
  EXPECT_EQ(run_demo(dir, "--video none.mp4 --seconds 1 --size 64x48 --ffmpeg /nonexistent/ffmpeg"), 1);
  const std::string named_err = dir.read_file("err.txt");
  EXPECT_NE(named_err.find("needs ffmpeg, and there is no program /nonexistent/ffmpeg (--ffmpeg)"),
            std::string::npos)
      << named_err;
  EXPECT_FALSE(fs::exists(dir.path() + "/none.mp4"));
}

// A full disk (a file pointed at /dev/full: ENOSPC) or a file-size limit (EFBIG) at each
// file a capture writes: the capture stops at once with one line naming the file and the
// system's reason and status 1. The frames before it are whole, the failed one is gone,
// none after it was made, the progress counted only the written ones, the WAV's header
// matches its data and the log has its closing rule where it could still be written. A
// live run whose log cannot be written plays on and says so once.
TEST(Capture, AFailedWriteStopsTheCaptureAndLeavesConsistentFiles) {
  struct Case {
    const char* what;
    const char* args;
    const char* full;   // the file pointed at /dev/full, if any
    const char* limit;  // the wrapper that limits file sizes, if any
    int status;
    const char* message;
    int frames_written;  // by number from the first written frame, -1: not a capture
    int first;
  };
  const std::string size = " --size 64x48 --framebuffer 256";
  const Case cases[] = {
      {"the first frame", "--capture cap --fps 10 --seconds 2", "cap/frame_000000.png", "", 1,
       "kelvaron: writing cap/frame_000000.png failed: No space left on device", 0, 0},
      {"a middle frame", "--capture cap --fps 10 --seconds 2", "cap/frame_000005.png", "", 1,
       "kelvaron: writing cap/frame_000005.png failed: No space left on device", 5, 0},
      {"a stretch's frame", "--capture cap --fps 10 --from 1 --seconds 2", "cap/frame_000012.png", "", 1,
       "kelvaron: writing cap/frame_000012.png failed: No space left on device", 2, 10},
      {"the WAV's header", "--capture cap --fps 10 --seconds 2", "cap/audio.wav", "", 1,
       "kelvaron: writing cap/audio.wav failed: No space left on device", 0, 0},
      {"the WAV's data", "--capture cap --fps 10 --seconds 3", "", "prlimit --fsize=150000", 1,
       "kelvaron: writing cap/audio.wav failed: File too large", -2, 0},
      {"a stretch's WAV", "--capture cap --fps 10 --from 1 --seconds 3", "", "prlimit --fsize=150000", 1,
       "kelvaron: writing cap/audio.wav failed: File too large", -2, 10},
      {"the log in a capture", "--capture cap --fps 10 --seconds 2", "debug.txt", "", 1,
       "kelvaron: writing debug.txt failed: No space left on device", 0, 0},
      {"the log in a live run", "--no-setup --headless --seconds 2", "debug.txt", "", 0,
       "kelvaron: writing debug.txt failed: No space left on device; the demo plays on without its log", -1,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedWorkDir dir;
    fs::create_directories(dir.path() + "/cap");
    if (*c.full != '\0') fs::create_symlink("/dev/full", dir.path() + "/" + c.full);
    EXPECT_EQ(run_demo(dir, c.args + size, c.limit), c.status);
    const std::string err = dir.read_file("err.txt");
    EXPECT_NE(err.find(std::string(c.message) + "\n"), std::string::npos) << err;
    EXPECT_EQ(err.find(c.message), err.rfind(c.message)) << "said once: " << err;
    if (c.frames_written == -1) continue;
    // The frames: whole ones from the first on, then none (the failed one removed).
    const std::vector<std::string> frames = frame_names(dir.path() + "/cap");
    const int written = c.frames_written >= 0 ? c.frames_written : static_cast<int>(frames.size());
    ASSERT_EQ(frames.size(), static_cast<size_t>(written)) << err;
    for (int k = 0; k < written; ++k) {
      char name[32];
      std::snprintf(name, sizeof name, "frame_%06d.png", c.first + k);
      ASSERT_EQ(frames[static_cast<size_t>(k)], name);
      const std::string png = dir.read_file(std::string("cap/") + name);
      ASSERT_GT(png.size(), 12u) << name;
      EXPECT_EQ(png.substr(png.size() - 8, 4), "IEND") << name;
    }
    if (std::string(c.full).ends_with(".png")) {
      EXPECT_FALSE(fs::is_symlink(dir.path() + "/" + c.full)) << "the failed frame is removed";
    }
    // The last progress line counts exactly the frames written.
    const size_t last = err.rfind("frame ");
    ASSERT_NE(last, std::string::npos) << err;
    EXPECT_EQ(err.substr(last, err.find('/', last) - last), "frame " + std::to_string(written)) << err;
    if (c.frames_written == -2) {
      EXPECT_GT(written, 0) << "the limit should allow some frames";
    }
    // The sound's file, unless it was the device itself: its header matches its data.
    if (std::string(c.full) != "cap/audio.wav") {
      const std::string wav = dir.read_file("cap/audio.wav");
      ASSERT_GE(wav.size(), 44u);
      EXPECT_EQ(le32(wav, 40), wav.size() - 44);
      EXPECT_EQ(le32(wav, 4), wav.size() - 8);
      EXPECT_EQ((wav.size() - 44) % 4, 0u);
    }
    if (std::string(c.full) != "debug.txt") {
      const std::string log = dir.read_file("debug.txt");
      ASSERT_GE(log.size(), std::strlen(kRule));
      EXPECT_EQ(log.substr(log.size() - std::strlen(kRule)), kRule);
    }
  }
}

// A frame that cannot be written ends the capture at once, whatever frames the writer
// thread had queued behind it: status 1, one line naming the file and the reason, the
// frames before it whole, none after it, and the progress never past the frames written.
TEST(Capture, AFrameThatCannotBeWrittenEndsTheCapture) {
  ScopedWorkDir dir;
  fs::create_directories(dir.path() + "/cap/frame_000003.png");  // a folder where the frame goes
  ASSERT_EQ(run_demo(dir, "--capture cap --fps 10 --seconds 2 --size 64x48"), 1) << dir.read_file("err.txt");
  const std::string err = dir.read_file("err.txt");
  EXPECT_NE(err.find("kelvaron: writing cap/frame_000003.png failed: Is a directory\n"), std::string::npos)
      << err;
  EXPECT_EQ(frame_names(dir.path() + "/cap"),  // the last is the folder, still in the way
            (std::vector<std::string>{"frame_000000.png", "frame_000001.png", "frame_000002.png",
                                      "frame_000003.png"}));
  EXPECT_EQ(err.find("frame 4/"), std::string::npos) << err;
  EXPECT_EQ(err.find("frame 21/21"), std::string::npos) << err;
}

// ffmpeg dying during a video capture (killed, as by the system's memory killer) or
// failing by itself: status 1, one line saying how ffmpeg ended and at which frame, and
// no file under the asked name nor its partial one; a file that was already there is
// left as it was. Never the pipe's descriptor or "Broken pipe".
TEST(Capture, AnEncoderThatEndsLeavesNoVideo) {
  const std::string args = " --fps 10 --seconds 60 --size 64x48 --framebuffer 256";
  {
    SCOPED_TRACE("ffmpeg killed");
    ScopedWorkDir dir;
    const pid_t pid = start_demo(dir, "--video v.mp4" + args);
    ASSERT_GT(pid, 0);
    // Once ffmpeg has started writing its partial file.
    pid_t encoder = -1;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < limit) {
      encoder = child_named(pid, "ffmpeg");
      const std::vector<std::string> partial = files_starting(dir.path(), "v.partial-");
      if (encoder > 0 && partial.size() == 1 && fs::file_size(dir.path() + "/" + partial[0]) > 0) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_GT(encoder, 0) << dir.read_file("err.txt");
    ASSERT_EQ(kill(encoder, SIGKILL), 0);
    EXPECT_EQ(wait_status(pid, std::chrono::seconds(120)), 1);
    const std::string err = dir.read_file("err.txt");
    const std::string said = "kelvaron: ffmpeg ended during the capture (killed by signal 9) at frame ";
    const size_t at = err.find(said);
    ASSERT_NE(at, std::string::npos) << err;
    EXPECT_NE(err.find(" of 601; no video was written\n", at), std::string::npos) << err;
    EXPECT_EQ(at, err.rfind("kelvaron: ")) << "said once, and last: " << err;
    EXPECT_EQ(err.find("Broken pipe"), std::string::npos) << err;
    EXPECT_EQ(err.find("/dev/fd"), std::string::npos) << err;
    EXPECT_TRUE(files_starting(dir.path(), "v.").empty()) << "no video and no partial file";
  }
  // An output ffmpeg refuses (an encoder option it does not know would do the same): a
  // name in a folder that is not there; and an encoder that exits at once.
  for (const char* video : {"--video nofolder/v.mp4", "--video v.mp4 --ffmpeg false"}) {
    SCOPED_TRACE(video);
    ScopedWorkDir dir;
    EXPECT_EQ(run_demo(dir, video + args), 1);
    const std::string err = dir.read_file("err.txt");
    EXPECT_NE(err.find("kelvaron: ffmpeg ended during the capture (status 1) at frame "), std::string::npos)
        << err;
    EXPECT_FALSE(fs::exists(dir.path() + "/nofolder")) << err;
    EXPECT_TRUE(files_starting(dir.path(), "v.").empty()) << "no video and no partial file";
  }
  {
    SCOPED_TRACE("a video already there");
    ScopedWorkDir dir;
    std::ofstream(dir.path() + "/v.mp4") << "the video made before";
    const pid_t pid = start_demo(dir, "--video v.mp4" + args);
    ASSERT_GT(pid, 0);
    pid_t encoder = -1;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while ((encoder = child_named(pid, "ffmpeg")) < 0 && std::chrono::steady_clock::now() < limit) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_GT(encoder, 0) << dir.read_file("err.txt");
    ASSERT_EQ(kill(encoder, SIGKILL), 0);
    EXPECT_EQ(wait_status(pid, std::chrono::seconds(120)), 1);
    EXPECT_EQ(dir.read_file("v.mp4"), "the video made before");
    EXPECT_EQ(files_starting(dir.path(), "v."), std::vector<std::string>{"v.mp4"});
  }
}
