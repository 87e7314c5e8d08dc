// The sun layer's bloom in fast quality. The bloom sums a 6 x 8 neighbourhood of
// linearly filtered taps; a linear filter is a product of one along each axis, so the
// sum is the same when taken along the rows first (6 taps, into a target of its own)
// and then up the columns of those sums (8 taps): 14 taps a texel instead of 48. The
// row sums are kept in 16-bit floats, which is all that differs from the exact bloom.
// The columns half writes the result straight into firstPass, where the overlay reads
// it, so the chain's two copies go too.
#include "gfx/immediate.h"
#include "scene/pass_probe.h"
#include "scene/shader_files.h"
#include "scene/sun_surface.h"
#include "sys/gl_entry_points.h"
#include "sys/log.h"

namespace {

void findFastBloomUniforms(void* owner) {
  FastBloom& fast = *static_cast<FastBloom*>(owner);
  fast.rowsLayer = glGetUniformLocationARB(fast.rowsProgram, "layer");
  fast.columnsRows = glGetUniformLocationARB(fast.columnsProgram, "rows");
  fast.columnsLayer = glGetUniformLocationARB(fast.columnsProgram, "layer");
}

// One half, with the current program, over `rect` of `destination`, reading `source`
// on unit 0 (and `second` on unit 1 unless it is 0). Every texel of the rectangle is
// written, so nothing is cleared.
struct BloomHalf {
  GLuint source, second;
  const RenderTarget* destination;
  PixelRect rect;
};

void drawHalf(const BloomHalf& half, float w, float h) {
  beginScissor(half.rect);
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, half.destination->framebuffer);
  if (half.second != 0) {
    glActiveTextureARB(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, half.second);
  }
  glActiveTextureARB(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, half.source);
  drawLayerQuad(w, h, 0.0f);
  if (half.second != 0) {
    glActiveTextureARB(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTextureARB(GL_TEXTURE0);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
  endScissor();
}

}  // namespace

// Made only where fast quality is drawn; the set-up leaves the log as it is.
void SunLayer::makeFastBloom() {
  log_pause(true);
  create_render_target(&fast.rows, sizes.framebufferWidth, sizes.framebufferHeight, kRenderTargetRgb16f,
                       nullptr);
  const ProgramUser user{&findFastBloomUniforms, &fast};
  buildProgramFromFiles(&fast.rowsProgram, nullptr, "shaders\\bloomRows.fs", "BLOOM ROWS", user);
  buildProgramFromFiles(&fast.columnsProgram, nullptr, "shaders\\bloomColumns.fs", "BLOOM COLUMNS", user);
  findFastBloomUniforms(&fast);
  log_pause(false);
  fast.made = true;
}

// The rows are summed wherever the columns read them (the box grown by the bloom's
// reach); the columns wherever the exact chain writes (the box). Outside the box
// firstPass keeps what the first surface pass left there, as after the exact chain.
void SunLayer::postProcessFast() {
  if (!fast.made) makeFastBloom();
  const float w = static_cast<float>(sizes.framebufferWidth);
  const float h = static_cast<float>(sizes.framebufferHeight);
  // The halves write every texel of their rectangles whatever the depth buffer
  // holds; the rest of the state is left as the exact chain leaves it.
  const GLboolean depthTest = glIsEnabled(GL_DEPTH_TEST);
  glDisable(GL_DEPTH_TEST);
  glPushMatrix();
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  glEnable(GL_TEXTURE_2D);
  glLoadIdentity();
  push_ortho_2d(w, h);  // the viewport is still the framebuffer size
  glUseProgram(fast.rowsProgram);
  glUniform1i(fast.rowsLayer, 0);
  drawHalf(BloomHalf{targets.thirdPass.colour, 0, &fast.rows, readRect()}, w, h);
  glUseProgram(fast.columnsProgram);
  glUniform1i(fast.columnsRows, 0);
  glUniform1i(fast.columnsLayer, 1);
  drawHalf(BloomHalf{fast.rows.colour, targets.thirdPass.colour, &targets.firstPass, chainRect()}, w, h);
  glUseProgram(0);
  pop_ortho_2d();
  glPopMatrix();
  if (depthTest) glEnable(GL_DEPTH_TEST);
  scenePassDone(ScenePass::Bloom);
}
