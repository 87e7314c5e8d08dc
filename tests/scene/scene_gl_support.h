// Shared set-up of the scene's GL tests: the director's fixed GL state and
// projection, display settings, solid test textures and target read-back.
#pragma once
#include <array>
#include <vector>

#include "gfx/render_target.h"
#include "support/gl_fixture.h"
#include "sys/display_settings.h"

class SceneGlTest : public GlTest {
 protected:
  // Depth test (GL_LEQUAL), smooth shading, black clear and the 30-degree projection,
  // left as the current matrix mode, as the director's set-up leaves them.
  void SetUp() override;

  static DisplaySettings settings(bool postprocessing = false, int framebuffer = 512);
};

// A 2 x 2 texture of one colour (0..255), repeating, linearly filtered.
GLuint solidTexture(unsigned char r, unsigned char g, unsigned char b);

// Reads one pixel of a target (framebuffer 0 is bound again afterwards) as floats.
std::array<float, 4> readTargetPixel(const RenderTarget& target, int x, int y);
// Reads a W x H block of a target as RGBA floats.
std::vector<float> readTargetRgba(const RenderTarget& target, int width, int height);
// Reads a W x H block of a target's red channel as floats.
std::vector<float> readTargetRed(const RenderTarget& target, int width, int height);

// The window pixel at (x, y), bottom-up, as 0..255 RGBA.
std::array<int, 4> windowPixel(int x, int y);
