/*
 * Tests command-line parsing and the step that turns parsed options into display settings. `parse`
 * puts a program name in front of the arguments and hands a char* array to parse_options.
 * `settings_for` parses, fakes the desktop size, fills starting settings and lets
 * settings_from_options overwrite them. The checks cover refused options and combinations (status
 * 2 and exactly one line of output), help and version, which options skip the setup dialog, and
 * how given options override the dialog's preselection.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"
#include "app/settings_from_options.h"
#include "platform/video.h"

namespace {
// The arguments are taken by value so the strings stay alive and unchanged while `argv` points
// into them through data(). The name goes first because argv[0] is the program name, not an
// option.
ParseResult parse(std::vector<std::string> args, Options* o) {
  args.insert(args.begin(), "kelvaron");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return parse_options(static_cast<int>(argv.size()), argv.data(), o);
}

// The desktop size decides the preselection, so it is set before settings_from_options runs. It is
// set back to (0, 0) before returning, as the dialog tests' fixture also does, so the next test
// starts from the same state.
DisplaySettings settings_for(const std::vector<std::string>& args, int desktop_w = 1920,
                             int desktop_h = 1080) {
  Options o;
  // EXPECT rather than ASSERT, because gtest's fatal assertions only compile in functions
  // returning void.
  EXPECT_EQ(parse(args, &o).kind, ParseResult::kRun);
  video_override_desktop_size(desktop_w, desktop_h);
  DisplaySettings s;
  // These starting values show what settings_from_options keeps. The aspect stays 1024/768 =
  // 1.3333334f even when the width becomes 1920.
  s.width = 1024;
  s.height = 768;
  s.aspect = 1024.0f / 768.0f;
  settings_from_options(o, &s);
  video_override_desktop_size(0, 0);
  return s;
}
}  // namespace

TEST(Options, BadValuesExitWithStatusTwoAndOneLine) {
  // In the 4294968 case, 4294968 s is 4 294 968 000 ms, the smallest whole number of seconds past
  // 2^32 = 4 294 967 296 ms.
  const std::vector<std::vector<std::string>> bad = {
      {"--size", "12"},
      {"--size", "100x"},
      {"--size", "8x8"},
      {"--framebuffer", "333"},
      {"--seconds", "-1"},
      {"--bogus"},
      {"--widescreen", "--no-widescreen"},
      {"--log-dir", ""},
      {"--log-dir", "logs", "--log-to-state-dir"},
      {"--from", "5"},                                           // nothing to capture
      {"--capture", "c", "--video", "v.mp4", "--seconds", "2"},  // one or the other
      {"--video", "v.mp4"},                                      // no end
      {"--ffmpeg", "ffmpeg.exe", "--capture", "c", "--seconds", "2"},  // only a video runs it
      {"--video", "v.mp4", "--seconds", "2", "--ffmpeg", ""},
      {"--capture", "c", "--from", "5", "--seconds", "2"},       // starts after its end
      {"--capture", "c", "--from", "-1", "--seconds", "2"},
      {"--dev", "--shader-dir", "/nonexistent/shaders"},  // no such folder
      {"--dev", "--shader-dir", KELVARON_SOURCE_DIR "/README.md"},  // a file
      {"--shader-dir", KELVARON_SOURCE_DIR "/shaders"},  // nothing watches without --dev
      {"--start", "3"},                                    // the time controls need --dev
      {"--paused"},
      {"--loop", "1-2"},
      {"--dev", "--capture", "c", "--seconds", "2"},       // a capture has no keys
      {"--dev", "--loop", "5-5"},                          // empty
      {"--dev", "--loop", "9-3"},                          // backwards
      {"--dev", "--loop", "3"},
      {"--dev", "--loop", "1-2x"},
      {"--dev", "--start", "-1"},
      {"--quality", "best"},
      {"--benchmark-csv", "f.csv"},                        // nothing to time
      {"--benchmark", "--benchmark-csv", ""},
      {"--benchmark", "--capture", "c", "--seconds", "2"},  // one or the other
      {"--benchmark", "--dev"},
      {"--benchmark", "--from", "80", "--seconds", "70"},
      // Past a day (the run's 32-bit millisecond clock wraps after 49), or no number.
      {"--capture", "c", "--seconds", "4294968"},
      {"--seconds", "1e10"},
      {"--seconds", "nan"},
      {"--dev", "--start", "1e12"},
      {"--dev", "--start", "nan"},
      {"--capture", "c", "--seconds", "2", "--from", "nan"},
      {"--dev", "--loop", "0-1e300"}};
  for (const auto& args : bad) {
    Options o;
    ParseResult r = parse(args, &o);
    EXPECT_EQ(r.kind, ParseResult::kExit) << args[0];
    EXPECT_EQ(r.exit_code, 2) << args[0];
    // find('\n') equal to size() - 1 means the first newline is the last character, so the output
    // is a single line ending in a newline.
    EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << r.output;
  }
}

// Both a missing path and a regular file are refused with a message naming the option and the
// path. A real folder under --dev is accepted and kept exactly as given.
TEST(Options, ShaderDirNamesTheFolderThatIsNotThere) {
  for (const std::string dir : {"/nonexistent/shaders", KELVARON_SOURCE_DIR "/README.md"}) {
    Options o;
    const ParseResult r = parse({"--dev", "--shader-dir", dir}, &o);
    EXPECT_NE(r.output.find("--shader-dir"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(dir), std::string::npos) << r.output;
  }
  Options o;
  ASSERT_EQ(parse({"--dev", "--shader-dir", KELVARON_SOURCE_DIR "/shaders"}, &o).kind, ParseResult::kRun);
  EXPECT_TRUE(o.dev);
  EXPECT_EQ(o.shader_dir, KELVARON_SOURCE_DIR "/shaders");
}

// The encoder is any program named, with spaces and all; without --ffmpeg none is set
// (and the capture runs "ffmpeg" from PATH).
TEST(Options, TheVideoTakesTheEncoderProgram) {
  Options o;
  ASSERT_EQ(parse({"--video", "v.mp4", "--seconds", "2", "--ffmpeg", "C:\\Program Files\\ff\\ffmpeg.exe"}, &o).kind,
            ParseResult::kRun);
  EXPECT_EQ(o.ffmpeg, "C:\\Program Files\\ff\\ffmpeg.exe");
  // A video run is also marked headless without --headless being passed.
  EXPECT_TRUE(o.headless);
  Options plain;
  ASSERT_EQ(parse({"--video", "v.mp4", "--seconds", "2"}, &plain).kind, ParseResult::kRun);
  // The field is an optional, so "not given" is told apart from any program name, including an
  // empty one, which the bad-values list refuses.
  EXPECT_FALSE(plain.ffmpeg.has_value());
}

// --benchmark alone sets skip_setup here, with no display option given.
TEST(Options, TheTimedemoTakesAStretchAndNeedsNoDialog) {
  Options o;
  ASSERT_EQ(parse({"--benchmark", "--from", "55", "--seconds", "70", "--quality", "fast", "--benchmark-csv",
                   "f.csv", "--vsync"},
                  &o)
                .kind,
            ParseResult::kRun);
  EXPECT_TRUE(o.benchmark);
  EXPECT_TRUE(o.skip_setup);
  EXPECT_DOUBLE_EQ(o.from, 55.0);
  EXPECT_EQ(o.seconds, 70.0);
  EXPECT_EQ(o.quality, "fast");
  EXPECT_EQ(o.benchmark_csv, "f.csv");
  EXPECT_TRUE(o.vsync);
}

TEST(Options, HelpAndVersionExitZero) {
  for (const char* flag : {"--help", "--version"}) {
    Options o;
    ParseResult r = parse({flag}, &o);
    EXPECT_EQ(r.kind, ParseResult::kExit);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_FALSE(r.output.empty());
  }
}

TEST(Options, VersionNamesTheLicence) {
  Options o;
  ParseResult r = parse({"--version"}, &o);
  EXPECT_EQ(r.output, "kelvaron " KELVARON_VERSION "\nMIT licence; see LICENSE\n");
}

TEST(Options, AnyDisplayOptionSkipsTheDialog) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{{"--no-setup"},
                                                                                    {"--size", "800x600"},
                                                                                    {"--fullscreen"},
                                                                                    {"--widescreen"},
                                                                                    {"--framebuffer", "256"},
                                                                                    {"--no-postfx"},
                                                                                    {"--headless"}}) {
    Options o;
    // The parse result is not checked, only the flag; each list below holds one option set on its
    // own.
    parse(args, &o);
    EXPECT_TRUE(o.skip_setup) << args[0];
  }
  // A run limit, a log place or the GL check alone still asks (the desktop entry gives
  // a log place).
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--seconds", "3"}, {"--log-to-state-dir"}, {"--log-dir", "logs"}, {"--gl-check"}}) {
    Options o;
    parse(args, &o);
    EXPECT_FALSE(o.skip_setup) << args[0];
  }
}

// With --no-setup on a 1920x1080 desktop, the size, widescreen, post-processing and 512
// framebuffer match what the dialog preselects there. Fullscreen comes out 0 even though the
// dialog's own preselection checks it.
TEST(Options, UnsetOptionsTakeTheDialogsPreselectionButNotFullscreen) {
  DisplaySettings s = settings_for({"--no-setup"});
  EXPECT_EQ(s.width, 1920);
  EXPECT_EQ(s.height, 1080);
  EXPECT_EQ(s.fullscreen, 0);
  EXPECT_EQ(s.widescreen, 1);
  EXPECT_EQ(s.postprocessing, 1);
  EXPECT_EQ(s.framebuffer_width, 512);
  EXPECT_FLOAT_EQ(s.aspect, 1.3333334f);
}

// "--framebuffer screen" makes the framebuffer the window's size, 1280x720 here. A size outside
// the list gets widescreen 1, and --no-widescreen forces 0 whatever the size.
TEST(Options, GivenOptionsOverrideThePreselection) {
  DisplaySettings s =
      settings_for({"--size", "1280x720", "--framebuffer", "screen", "--no-postfx", "--fullscreen"});
  EXPECT_EQ(s.width, 1280);
  EXPECT_EQ(s.height, 720);
  EXPECT_EQ(s.widescreen, 0);  // the list's rule for 1280 x 720
  EXPECT_EQ(s.fullscreen, 1);
  EXPECT_EQ(s.postprocessing, 0);
  EXPECT_EQ(s.framebuffer_width, 1280);
  EXPECT_EQ(s.framebuffer_height, 720);

  s = settings_for({"--size", "1000x500", "--framebuffer", "1024"});  // not in the list
  EXPECT_EQ(s.width, 1000);
  EXPECT_EQ(s.height, 500);
  EXPECT_EQ(s.widescreen, 1);
  EXPECT_EQ(s.framebuffer_width, 1024);

  s = settings_for({"--size", "1920x1200", "--no-widescreen"});
  EXPECT_EQ(s.widescreen, 0);
}

TEST(Options, TheDemoMakersModeTakesItsTimes) {
  Options o;
  // The loop argument "12.5-20" is split at the dash into a pair of seconds, 12.5 and 20.0.
  ASSERT_EQ(parse({"--dev", "--start", "30", "--paused", "--loop", "12.5-20"}, &o).kind, ParseResult::kRun);
  EXPECT_TRUE(o.dev);
  EXPECT_TRUE(o.paused);
  EXPECT_EQ(o.start, 30.0);
  ASSERT_TRUE(o.loop.has_value());
  EXPECT_EQ(o.loop->first, 12.5);
  EXPECT_EQ(o.loop->second, 20.0);
  EXPECT_FALSE(o.skip_setup);  // --dev is no display option: the dialog still comes
}
