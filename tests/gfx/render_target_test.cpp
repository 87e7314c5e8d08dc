#include <array>
#include <vector>

#include "gfx/immediate.h"
#include "gfx/render_target.h"
#include "gfx/shader_program.h"
#include "platform/gl_proc.h"
#include "support/gl_fixture.h"
#include "support/log_capture.h"

class RenderTargetTest : public GlTest {
 protected:
  // Draws a quad covering the bound target's viewport with `fragment_source`.
  static void fill_with_program(const char* fragment_source, int width, int height) {
    GLuint program = 0;
    build_shader_program(&program, nullptr, fragment_source, "fill");
    glViewport(0, 0, width, height);
    glUseProgram(program);
    push_ortho_2d(width, height);
    glRectf(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
    pop_ortho_2d();
    glUseProgram(0);
  }

  static std::array<GLint, 2> texture_size(GLuint texture) {
    std::array<GLint, 2> size{};
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &size[0]);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &size[1]);
    return size;
  }

  // Not among the demo's entry points; looked up for the test alone.
  static std::array<GLint, 2> renderbuffer_size(GLuint renderbuffer) {
    auto get = reinterpret_cast<PFNGLGETRENDERBUFFERPARAMETERIVEXTPROC>(
        gl_proc_address("glGetRenderbufferParameterivEXT", "GL_EXT_framebuffer_object"));
    std::array<GLint, 2> size{};
    if (get == nullptr) return size;
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, renderbuffer);
    get(GL_RENDERBUFFER_EXT, GL_RENDERBUFFER_WIDTH_EXT, &size[0]);
    get(GL_RENDERBUFFER_EXT, GL_RENDERBUFFER_HEIGHT_EXT, &size[1]);
    return size;
  }

  static GLint bound_framebuffer() {
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bound);
    return bound;
  }
};

// Both formats at the "Screen" size of a 1280 x 720 window and at "512x512": colour
// and depth take the framebuffer size, the target is complete, nothing is logged and
// framebuffer 0 is bound again.
TEST_F(RenderTargetTest, BothFormatsAreCompleteAtTheFramebufferSize) {
  struct Case {
    RenderTargetFormat format;
    GLint internal_format;
    int width;
    int height;
  };
  const Case cases[] = {
      {kRenderTargetRgb16f, GL_RGB16F_ARB, 1280, 720},
      {kRenderTargetRgb16f, GL_RGB16F_ARB, 512, 512},
      {kRenderTargetRgba8, GL_RGBA8, 1280, 720},
      {kRenderTargetRgba8, GL_RGBA8, 512, 512},
  };
  ScopedWorkDir dir;
  ScopedLog log;
  for (const Case& c : cases) {
    RenderTarget target{};
    EXPECT_EQ(create_render_target(&target, c.width, c.height, c.format, "FAILED\n"), 1);
    EXPECT_EQ(bound_framebuffer(), 0);
    EXPECT_EQ(texture_size(target.colour), (std::array<GLint, 2>{c.width, c.height}));
    EXPECT_EQ(renderbuffer_size(target.depth), (std::array<GLint, 2>{c.width, c.height}));
    GLint internal_format = 0;
    glBindTexture(GL_TEXTURE_2D, target.colour);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &internal_format);
    EXPECT_EQ(internal_format, c.internal_format);
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_TRUE(log.lines().empty());
}

// The sun's passes hand values above 1 (and below 0) from one target to the next.
TEST_F(RenderTargetTest, FloatTargetKeepsValuesOutsideZeroToOne) {
  ScopedWorkDir dir;
  RenderTarget target{};
  ASSERT_EQ(create_render_target(&target, 64, 32, kRenderTargetRgb16f, "FAILED\n"), 1);
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, target.framebuffer);
  fill_with_program("void main() { gl_FragColor = vec4(2.5, -1.0, 0.25, 1.0); }", 64, 32);
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);

  std::vector<float> texels(64 * 32 * 4);
  glBindTexture(GL_TEXTURE_2D, target.colour);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_FLOAT, texels.data());
  const float* middle = &texels[(16 * 64 + 32) * 4];
  EXPECT_FLOAT_EQ(middle[0], 2.5f);
  EXPECT_FLOAT_EQ(middle[1], -1.0f);
  EXPECT_FLOAT_EQ(middle[2], 0.25f);
  EXPECT_FLOAT_EQ(middle[3], 1.0f);  // no alpha channel: reads back as 1
}

// Sampled outside 0..1 the target fades towards its transparent black border
// instead of repeating or smearing its edge: the light shafts rely on it.
TEST_F(RenderTargetTest, SamplesOutsideTheTextureFadeToTransparentBlack) {
  RenderTarget target{};
  ASSERT_EQ(create_render_target(&target, 64, 64, kRenderTargetRgba8, "FAILED\n"), 1);
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, target.framebuffer);
  glViewport(0, 0, 64, 64);
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);

  // Drawn into a second RGBA8 target (the window has no alpha to read back), with s
  // running from -1 to 2 across it.
  RenderTarget view{};
  ASSERT_EQ(create_render_target(&view, 300, 4, kRenderTargetRgba8, "FAILED\n"), 1);
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, view.framebuffer);
  glViewport(0, 0, 300, 4);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, target.colour);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glBegin(GL_QUADS);
  glTexCoord2f(-1, 0.5f), glVertex2f(-1, -1);
  glTexCoord2f(2, 0.5f), glVertex2f(1, -1);
  glTexCoord2f(2, 0.5f), glVertex2f(1, 1);
  glTexCoord2f(-1, 0.5f), glVertex2f(-1, 1);
  glEnd();
  glDisable(GL_TEXTURE_2D);
  const std::vector<unsigned char> row = read_pixels(0, 2, 300, 1);
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);

  const unsigned char* inside = &row[150 * 4];
  EXPECT_EQ(inside[0], 255);
  EXPECT_EQ(inside[3], 255);
  // Beyond the edge the lookup is clamped to the edge, where the filter takes half
  // of the white edge texel and half of the border: 50 % grey at 50 % alpha, where
  // a repeat or an edge clamp would give opaque white.
  for (int x : {10, 290}) {
    EXPECT_NEAR(row[x * 4], 128, 2) << x;
    EXPECT_NEAR(row[x * 4 + 3], 128, 2) << x;
  }
}

// A target that cannot be complete (a framebuffer size of 0, or one the driver
// refuses) writes its one line, and set-up goes on with framebuffer 0 bound.
TEST_F(RenderTargetTest, IncompleteTargetLogsItsLineOnce) {
  struct Case {
    int width;
    int height;
  };
  for (const Case c : {Case{0, 0}, Case{-1, 16}, Case{100000, 100000}}) {
    ScopedWorkDir dir;
    ScopedLog log;
    RenderTarget target{};
    EXPECT_EQ(create_render_target(&target, c.width, c.height, kRenderTargetRgb16f,
                                   "PLANET: INIT FBO SUN FAILED...\n"),
              0);
    EXPECT_EQ(bound_framebuffer(), 0);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"PLANET: INIT FBO SUN FAILED..."})
        << c.width << " x " << c.height;
  }
}
