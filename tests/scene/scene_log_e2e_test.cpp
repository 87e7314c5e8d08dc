// A headless run of the demo: the scene's set-up lines in debug.txt, in order,
// without a failure line.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "support/gl_fixture.h"

namespace {

// Splits at '\n'; a final line without a newline is kept, and empty text gives no lines.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) result.push_back(line);
  return result;
}

// Runs the built executable in a fresh directory with offscreen video and dummy audio, killing it
// after 120 s.
TEST(SceneLog, HeadlessRunLogsTheSceneSetUpInOrderWithoutFailures) {
  ScopedWorkDir dir;
  // Run as from the repository: the shader files beside the log.
  const std::string cmd =
      "cd '" + dir.path() +
      "' && cp -r '" KELVARON_SOURCE_DIR
      "/shaders' . && timeout -s KILL 120 env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
      "SDL_NO_SIGNAL_HANDLERS=1 '" KELVARON_EXE "' --no-setup --seconds 1 > out.txt 2> err.txt";
  // std::system returns a wait status; a non-zero exit or a killed run fails with err.txt shown.
  const int raw = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << dir.read_file("err.txt");
  const std::string log = dir.read_file("debug.txt");
  EXPECT_EQ(log.find("FAILED"), std::string::npos) << log;
  EXPECT_EQ(log.find("GlError"), std::string::npos) << log;

  std::vector<std::string> expected = {
      "* INIT PLANETS",          "Init tesSphere",          "PLANET: Handle Textures",
      "PLANET: InitSun",         "INIT SHADER: Sunspots 1", "INIT SHADER: Sunspots 2",
      "INIT SHADER: Sunspots 3", "INIT SHADER: Sunspots 4", "INIT SHADER: Sunspots 5",
      "INIT SHADER: Bloom",      "PLANET: Init Sun Fbo",    "PLANET: initSunspotTextures",
      "PLANET: Get Uniforms",    "PLANETS: Init Fbo",       "  Create SkyboxInit tesSphere",
      "PLANET: Handle Textures"};
  // Eight more sphere and texture pairs follow the first planet's.
  for (int k = 1; k < 9; ++k) {
    expected.push_back("Init tesSphere");
    expected.push_back("PLANET: Handle Textures");
  }
  expected.push_back("INIT SHADER: GODRAYS");
  const std::vector<std::string> all = lines(log);
  // Lines before the first "* INIT PLANETS" are skipped; if it is missing, start reaches the end
  // and the next assertion fails.
  size_t start = 0;
  while (start < all.size() && all[start] != expected[0]) ++start;
  ASSERT_LE(start + expected.size(), all.size()) << log;
  EXPECT_EQ(std::vector<std::string>(all.begin() + start, all.begin() + start + expected.size()), expected)
      << log;
}

}  // namespace
