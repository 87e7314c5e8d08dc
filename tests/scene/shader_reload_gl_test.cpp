// Live shader reload on the real scene: a shader file broken on disk keeps the last
// good program drawing and names the file and line; once mended, the picture is the
// one from before the break. The flow is driven as the main loop drives it: files are
// written, then the per-frame poll runs, then a frame is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "allocation_counter.h"  // counts every operator new in this test
#include "scene/shader_reload.h"
#include "scene/solar_scene.h"
#include "scene_gl_support.h"
#include "sys/gl_entry_points.h"

namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Saves as most editors do: a new file beside the old one, renamed over it.
void save(const fs::path& path, const std::string& text) {
  const fs::path temporary = path.string() + ".swp";
  std::ofstream(temporary, std::ios::binary) << text;
  fs::rename(temporary, path);
}

// The text with a line that is not GLSL put before `void main()`; *line is its number.
std::string broken(const std::string& text, int* line) {
  const size_t at = text.find("void main()");
  *line = 1;
  for (size_t i = 0; i < at; ++i) *line += text[i] == '\n' ? 1 : 0;
  return text.substr(0, at) + "this is not glsl;\n" + text.substr(at);
}

// The uniform declarations in reverse order: the same program, but the driver may
// give the uniforms other locations.
std::string uniforms_reversed(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  size_t first = lines.size(), last = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("uniform ", 0) != 0) continue;
    first = std::min(first, i);
    last = i;
  }
  for (size_t a = first, b = last; a < b; ++a, --b) std::swap(lines[a], lines[b]);
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

// What a frame moves on (ramps, orbit scale, glow), put back before each draw so that
// every frame of a test starts from the same state.
struct Moving {
  SceneAnimation anim;
  float weight;
  float orbitScale;
  GlowState glow;
};

class ShaderReloadGlTest : public SceneGlTest {
 protected:
  void SetUp() override {
    SceneGlTest::SetUp();
    folder_ = fs::path(dir_.path()) / "edits";
    fs::copy(KELVARON_SOURCE_DIR "/shaders", folder_);
  }
  void TearDown() override { stop_watching_shader_files(); }

  // The scene with post-processing, light shafts and the sun's glow on, so that every
  // program draws into the picture.
  void build() {
    scene_ = createSolarScene(SceneCredits{}, settings(true));
    ASSERT_NE(scene_, nullptr);
    startLightShafts(scene_->anim, 59.0f);
    scene_->startSunGlow(59.0f);
    moving_ = Moving{scene_->anim, scene_->shafts.weight, scene_->sun->orbitScale, scene_->sun->glow};
  }

  std::vector<unsigned char> draw() {
    scene_->anim = moving_.anim;
    scene_->shafts.weight = moving_.weight;
    scene_->sun->orbitScale = moving_.orbitScale;
    scene_->sun->glow = moving_.glow;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    scene_->renderFrame(60.0f);
    return read_pixels(0, 0, kWidth, kHeight);
  }

  ScopedWorkDir dir_;
  fs::path folder_;
  SolarScene* scene_ = nullptr;
  Moving moving_{};
};

TEST_F(ShaderReloadGlTest, BrokenFileKeepsTheLastGoodProgramUntilMended) {
  watch_shader_files(folder_);
  build();
  const std::vector<unsigned char> before = draw();
  for (const char* name : {"godrays.fs", "sunspotsPass2.vs", "sunspotsPass3.fs", "bloom.fs"}) {
    SCOPED_TRACE(name);
    const fs::path file = folder_ / name;
    const std::string good = read_file(file);
    int line = 0;
    save(file, broken(good, &line));
    testing::internal::CaptureStderr();
    EXPECT_TRUE(reload_changed_shaders());
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string place = file.string() + ":" + std::to_string(line) + ":";
    EXPECT_NE(shader_status().find(place), std::string::npos) << shader_status();
    EXPECT_NE(shader_status().find("the last good program draws on"), std::string::npos);
    EXPECT_NE(err.find(place), std::string::npos) << err;
    EXPECT_TRUE(draw() == before) << "the last good program draws";

    EXPECT_FALSE(reload_changed_shaders()) << "nothing changed since";
    EXPECT_NE(shader_status().find(place), std::string::npos) << "the message stays until mended";

    save(file, good);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(reload_changed_shaders());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("builds again"), std::string::npos);
    EXPECT_EQ(shader_status(), "");
    EXPECT_TRUE(draw() == before);
  }
}

// After a rebuild every location is looked up again: the rebuilt program may place its
// uniforms elsewhere, and values set at stale locations would change the picture.
TEST_F(ShaderReloadGlTest, RebuiltProgramsHaveTheirUniformsFoundAgain) {
  watch_shader_files(folder_);
  build();
  const std::vector<unsigned char> before = draw();
  const GLint exposure = scene_->shafts.exposureLocation;
  const GLint width = scene_->sun->layer.surface.uniforms.pass2Width;
  for (const char* name : {"godrays.fs", "sunspotsPass2.fs"}) {
    const fs::path file = folder_ / name;
    save(file, uniforms_reversed(read_file(file)));
  }
  EXPECT_TRUE(reload_changed_shaders());
  EXPECT_EQ(shader_status(), "");
  const GLint movedExposure = glGetUniformLocationARB(scene_->shafts.program, "exposure");
  const GLint movedWidth = glGetUniformLocationARB(scene_->sun->layer.surface.sunspots2, "surfaceWidth");
  // Unless the driver moved them, the case would prove nothing.
  ASSERT_NE(movedExposure, exposure);
  ASSERT_NE(movedWidth, width);
  EXPECT_EQ(scene_->shafts.exposureLocation, movedExposure);
  EXPECT_EQ(scene_->sun->layer.surface.uniforms.pass2Width, movedWidth);
  EXPECT_TRUE(draw() == before);
}

// Some editors move the old file aside before the new one is written: for a moment
// there is no file, which is waited out, not reported.
TEST_F(ShaderReloadGlTest, FileMissingForAMomentIsWaitedFor) {
  watch_shader_files(folder_);
  build();
  const std::vector<unsigned char> before = draw();
  const fs::path file = folder_ / "godrays.fs";
  const std::string good = read_file(file);
  fs::rename(file, file.string() + "~");
  EXPECT_FALSE(reload_changed_shaders());
  EXPECT_EQ(shader_status(), "");
  EXPECT_TRUE(draw() == before);
  int line = 0;
  std::ofstream(file, std::ios::binary) << broken(good, &line);
  testing::internal::CaptureStderr();
  EXPECT_TRUE(reload_changed_shaders()) << "the new file is built as soon as it is there";
  testing::internal::GetCapturedStderr();
  EXPECT_NE(shader_status().find(file.string() + ":" + std::to_string(line) + ":"), std::string::npos);
}

// Without a folder the files are the ones below the working directory, and a file
// that was already broken at start-up is reported, named as the user knows it, at
// the first poll.
TEST_F(ShaderReloadGlTest, FileBrokenAtStartUpIsReportedAtTheFirstPoll) {
  fs::copy(folder_, fs::path(dir_.path()) / "shaders");
  const fs::path file = fs::path(dir_.path()) / "shaders" / "godrays.fs";
  const std::string good = read_file(file);
  int line = 0;
  save(file, broken(good, &line));
  watch_shader_files("");
  testing::internal::CaptureStderr();  // the start-up build reports it the usual way too
  build();
  testing::internal::GetCapturedStderr();
  testing::internal::CaptureStderr();
  EXPECT_TRUE(reload_changed_shaders());
  testing::internal::GetCapturedStderr();
  const std::string place = "shaders/godrays.fs:" + std::to_string(line) + ":";
  EXPECT_NE(shader_status().find(place), std::string::npos) << shader_status();
  EXPECT_NE(shader_status().find("nothing draws until it builds"), std::string::npos);
  EXPECT_FALSE(reload_changed_shaders());

  save(file, good);
  testing::internal::CaptureStderr();
  EXPECT_TRUE(reload_changed_shaders());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("GODRAYS builds again"), std::string::npos);
  EXPECT_EQ(shader_status(), "");
}

TEST_F(ShaderReloadGlTest, PollsWithNothingChangedAllocateNothing) {
  watch_shader_files(folder_);
  build();
  draw();
  const long start = allocationCount();
  for (int frame = 0; frame < 100; ++frame) EXPECT_FALSE(reload_changed_shaders());
  EXPECT_EQ(allocationCount() - start, 0);
}

}  // namespace
