#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gfx/shader_program.h"
#include "support/gl_fixture.h"
#include "support/log_capture.h"
#include "sys/loaders/text_file.h"

namespace {

constexpr const char* kGoodVertex = "void main() { gl_Position = ftransform(); }";
constexpr const char* kGoodFragment = "void main() { gl_FragColor = vec4(1.0); }";
constexpr const char* kBrokenVertex = "void main() { gl_Position = undeclared_v; }";
constexpr const char* kBrokenFragment = "void main() { gl_FragColor = undeclared_f; }";

// The "INIT SHADER" lines and the report prefixes, without the info-log text (which
// runs over further lines of its own).
std::vector<std::string> prefixes(const std::vector<std::string>& lines) {
  std::vector<std::string> result;
  for (const std::string& line : lines) {
    if (line.starts_with("INIT SHADER: ")) {
      result.push_back(line);
    } else if (const auto end = line.find(" FAILED: "); end != std::string::npos) {
      result.push_back(line.substr(0, end + 8));
    }
  }
  return result;
}

}  // namespace

class ShaderProgramTest : public GlTest {
 protected:
  struct Build {
    GLuint program = 0;
    std::vector<std::string> log;
    std::string boxes;  // what the error boxes said (stderr when not interactive)
  };

  static Build build(const char* vertex, const char* fragment, const char* name) {
    ScopedWorkDir dir;
    ScopedLog log;
    Build result;
    ::testing::internal::CaptureStderr();
    build_shader_program(&result.program, vertex, fragment, name);
    result.boxes = ::testing::internal::GetCapturedStderr();
    result.log = log.lines();
    return result;
  }
};

// The reports follow the link, vertex then fragment then program; a stage that was
// not given is never examined, so fragment-only programs report no vertex failure.
TEST_F(ShaderProgramTest, EachFailedStageIsReportedInOrder) {
  struct Case {
    const char* vertex;
    const char* fragment;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {kGoodVertex, kGoodFragment, {"INIT SHADER: Case"}},
      {nullptr, kGoodFragment, {"INIT SHADER: Case"}},
      {kGoodVertex, nullptr, {"INIT SHADER: Case"}},
      {nullptr, kBrokenFragment, {"INIT SHADER: Case", "FRAG SHADER FAILED:", "LINK SHADER FAILED:"}},
      {kGoodVertex, kBrokenFragment, {"INIT SHADER: Case", "FRAG SHADER FAILED:", "LINK SHADER FAILED:"}},
      {kBrokenVertex, kGoodFragment, {"INIT SHADER: Case", "VERTEX SHADER FAILED:", "LINK SHADER FAILED:"}},
      {kBrokenVertex,
       kBrokenFragment,
       {"INIT SHADER: Case", "VERTEX SHADER FAILED:", "FRAG SHADER FAILED:", "LINK SHADER FAILED:"}},
      {nullptr, "", {"INIT SHADER: Case", "FRAG SHADER FAILED:", "LINK SHADER FAILED:"}},
  };
  for (const Case& c : cases) {
    const Build b = build(c.vertex, c.fragment, "Case");
    EXPECT_EQ(prefixes(b.log), c.expected)
        << (c.vertex ? c.vertex : "(none)") << " | " << (c.fragment ? c.fragment : "(none)");
    EXPECT_NE(b.program, 0u);  // the caller keeps the handle even on failure
  }
}

// The report carries the compiler's own words into the log and the box, and the
// run goes on: the box never waits when nobody is at the screen.
TEST_F(ShaderProgramTest, BrokenFragmentIsLoggedAndBoxedAndSetupGoesOn) {
  const Build b = build(nullptr, kBrokenFragment, "Sunspots 1");
  ASSERT_GE(b.log.size(), 2u);
  EXPECT_EQ(b.log[0], "INIT SHADER: Sunspots 1");
  EXPECT_TRUE(b.log[1].starts_with("FRAG SHADER FAILED: ")) << b.log[1];
  EXPECT_NE(b.log[1].find("undeclared_f"), std::string::npos) << b.log[1];
  EXPECT_NE(b.boxes.find("undeclared_f"), std::string::npos) << b.boxes;

  GLint linked = 1;
  glGetObjectParameterivARB(b.program, GL_OBJECT_LINK_STATUS_ARB, &linked);
  EXPECT_EQ(linked, 0);
  const Build next = build(nullptr, kGoodFragment, "Bloom");  // set-up carries on
  EXPECT_EQ(next.log, std::vector<std::string>{"INIT SHADER: Bloom"});
}

TEST_F(ShaderProgramTest, LongInfoLogIsCutTo1023Characters) {
  const std::string name(3000, 'q');
  const std::string source = "void main() { gl_FragColor = vec4(" + name + "); }";
  const Build b = build(nullptr, source.c_str(), "Long");
  ASSERT_GE(b.log.size(), 2u);
  const std::string prefix = "FRAG SHADER FAILED: ";
  ASSERT_TRUE(b.log[1].starts_with(prefix));
  // The text may carry line ends of its own; count it whole up to the next report.
  std::string info = b.log[1].substr(prefix.size());
  for (std::size_t i = 2; i < b.log.size() && !b.log[i].starts_with("LINK SHADER"); ++i) {
    info += "\n" + b.log[i];
  }
  EXPECT_EQ(info.size(), 1023u);
}

// A source written with CR LF line ends on disk compiles like its LF twin.
TEST_F(ShaderProgramTest, CrLfSourceFromFileBuildsCleanly) {
  ScopedWorkDir dir;
  std::filesystem::create_directories("shaders");
  std::ofstream("shaders/crlf.fs", std::ios::binary)
      << "#version 110\r\nvoid main()\r\n{\r\n  gl_FragColor = vec4(1.0);\r\n}\r\n";
  char* source = read_text_file("shaders\\crlf.fs");
  ASSERT_NE(source, nullptr);
  const Build b = build(nullptr, source, "CRLF");
  free_text_file(source);
  EXPECT_EQ(b.log, std::vector<std::string>{"INIT SHADER: CRLF"});
}
