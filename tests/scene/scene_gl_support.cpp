/*
 * Implements the scene GL tests' shared helpers: SceneGlTest::SetUp adds fixed depth, shading,
 * clear and projection state on top of GlTest's, settings builds DisplaySettings for the test
 * window, and the free functions make solid textures and read pixels back. Each target read binds
 * the target's framebuffer, reads from its lower-left corner and binds framebuffer 0 again, so
 * later draws and windowPixel, which binds nothing itself, use the window.
 */
#include "scene_gl_support.h"

// GlTest's set-up must run first so its context exists before this state is set.
void SceneGlTest::SetUp() {
  GlTest::SetUp();
  glShadeModel(GL_SMOOTH);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glClearColor(0, 0, 0, 0);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(30.0, 1.3333334f, 1.0, 10000.0);
}

// framebuffer sets both target sides; 0 gives targets that fail to build.
DisplaySettings SceneGlTest::settings(bool postprocessing, int framebuffer) {
  DisplaySettings s;
  s.width = kWidth;
  s.height = kHeight;
  s.aspect = 1.3333334f;
  s.postprocessing = postprocessing ? 1 : 0;
  s.framebuffer_width = framebuffer;
  s.framebuffer_height = framebuffer;
  return s;
}

// All four texels hold the same colour, so repeat and linear filtering give that colour at any
// coordinate.
GLuint solidTexture(unsigned char r, unsigned char g, unsigned char b) {
  const unsigned char texels[16] = {r, g, b, 255, r, g, b, 255, r, g, b, 255, r, g, b, 255};
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glBindTexture(GL_TEXTURE_2D, 0);
  return texture;
}

std::array<float, 4> readTargetPixel(const RenderTarget& target, int x, int y) {
  std::array<float, 4> pixel{};
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, target.framebuffer);
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_FLOAT, pixel.data());
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
  return pixel;
}

std::vector<float> readTargetRed(const RenderTarget& target, int width, int height) {
  std::vector<float> red(static_cast<size_t>(width) * height);
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, target.framebuffer);
  // Tight rows, so the width × height floats fill the vector exactly.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RED, GL_FLOAT, red.data());
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
  return red;
}

std::array<int, 4> windowPixel(int x, int y) {
  unsigned char p[4] = {0, 0, 0, 0};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
  return {p[0], p[1], p[2], p[3]};
}

std::vector<float> readTargetRgba(const RenderTarget& target, int width, int height) {
  std::vector<float> rgba(static_cast<size_t>(width) * height * 4);
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, target.framebuffer);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_FLOAT, rgba.data());
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
  return rgba;
}
