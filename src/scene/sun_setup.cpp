// The sun's one-time set-up: programs, render targets, mask and ramp textures,
// uniform locations.
#include "gfx/texture.h"
#include "scene/shader_files.h"
#include "scene/sun_surface.h"
#include "sys/gl_entry_points.h"
#include "sys/log.h"

namespace {
// Every location of every pass, again after any of the programs was rebuilt: a new
// program may place its uniforms elsewhere.
void findSunUniforms(void* surface) {
  // The pointer is the SunSurface that init hands to every build as ProgramUser data, so this
  // callback and init's own final call read the same program names and fill the same table.
  SunSurface& s = *static_cast<SunSurface*>(surface);
  SunUniforms& u = s.uniforms;
  u.pass1Sunspot = glGetUniformLocationARB(s.sunspots1, "sunspotTexture");
  u.pass2Sunspot = glGetUniformLocationARB(s.sunspots2, "sunspotTexture");
  u.pass2FirstPass = glGetUniformLocationARB(s.sunspots2, "firstPassTexture");
  u.pass2Width = glGetUniformLocationARB(s.sunspots2, "surfaceWidth");
  u.pass2Height = glGetUniformLocationARB(s.sunspots2, "surfaceHeight");
  u.pass3Fire = glGetUniformLocationARB(s.sunspots3, "fireTexture");
  u.pass3SecondPass = glGetUniformLocationARB(s.sunspots3, "secondPassFboTexture");
  u.pass3Width = glGetUniformLocationARB(s.sunspots3, "surfaceWidth");
  u.pass3Height = glGetUniformLocationARB(s.sunspots3, "surfaceHeight");
  u.bloomRendered = glGetUniformLocationARB(s.bloom, "bgl_RenderedTexture");
  u.pass4ToBlur = glGetUniformLocationARB(s.sunspots4, "textureToBlur");
  u.pass4Width = glGetUniformLocationARB(s.sunspots4, "surfaceWidth");
  u.pass4Height = glGetUniformLocationARB(s.sunspots4, "surfaceHeight");
  u.pass5Base = glGetUniformLocationARB(s.sunspots5, "baseTexture");
  u.pass5Blend = glGetUniformLocationARB(s.sunspots5, "blendTexture");
}
}  // namespace

void SunLayer::init(const ViewSizes& viewSizes) {
  // Stored first because initTargets takes the framebuffer size from these sizes.
  sizes = viewSizes;
  log_printf("PLANET: InitSun\n");
  SunSurface& s = surface;
  // One record goes to all six builds, carrying the surface as its data pointer so the callback
  // can cast it back.
  const ProgramUser user{&findSunUniforms, &s};
  buildProgramFromFiles(&s.sunspots1, nullptr, "shaders\\sunspotsPass1.fs", "Sunspots 1", user);
  buildProgramFromFiles(&s.sunspots2, "shaders\\sunspotsPass2.vs", "shaders\\sunspotsPass2.fs", "Sunspots 2",
                        user);
  buildProgramFromFiles(&s.sunspots3, "shaders\\sunspotsPass3.vs", "shaders\\sunspotsPass3.fs", "Sunspots 3",
                        user);
  buildProgramFromFiles(&s.sunspots4, "shaders\\sunspotsPass4.vs", "shaders\\sunspotsPass4.fs", "Sunspots 4",
                        user);
  buildProgramFromFiles(&s.sunspots5, "shaders\\sunspotsPass5.vs", "shaders\\sunspotsPass5.fs", "Sunspots 5",
                        user);
  buildProgramFromFiles(&s.bloom, nullptr, "shaders\\bloom.fs", "Bloom", user);
  initTargets();
  initTextures();

  log_printf("PLANET: Get Uniforms\n");
  // This runs after all six builds, so every program name in the surface is set when its locations
  // are read.
  findSunUniforms(&s);
}

void SunLayer::initTargets() {
  log_printf("PLANET: Init Sun Fbo\n");
  // The same failure text is handed to all three target creations.
  const char* failure = "PLANET: INIT FBO SUN FAILED...\n";
  const int32_t w = sizes.framebufferWidth;
  const int32_t h = sizes.framebufferHeight;
  // New targets hold whatever the driver gives: the first frame clears them whole.
  lastRead = PixelRect{0, 0, w, h};
  // All three are 16-bit float RGB at the framebuffer size. Passes 2 and 3 read the earlier
  // targets using the same width and height uniforms, so the three targets stay the same size.
  create_render_target(&targets.firstPass, w, h, kRenderTargetRgb16f, failure);
  create_render_target(&targets.secondPass, w, h, kRenderTargetRgb16f, failure);
  create_render_target(&targets.thirdPass, w, h, kRenderTargetRgb16f, failure);
}

void SunLayer::resizeTargets(const ViewSizes& viewSizes) {
  // The old targets are released before the sizes change. initTargets then makes new ones and
  // marks the whole new area as read, so the next frame clears all of it.
  destroy_render_target(&targets.firstPass);
  destroy_render_target(&targets.secondPass);
  destroy_render_target(&targets.thirdPass);
  sizes = viewSizes;
  initTargets();
  // Only a fast bloom that has been made has a row target to replace. That target is recreated at
  // the new framebuffer size, with no failure text.
  if (fast.made) {
    destroy_render_target(&fast.rows);
    create_render_target(&fast.rows, sizes.framebufferWidth, sizes.framebufferHeight, kRenderTargetRgb16f,
                         nullptr);
  }
}

void SunLayer::initTextures() {
  log_printf("PLANET: initSunspotTextures\n");
  // All three wrap with GL_REPEAT, so texture coordinates outside 0 to 1 tile rather than clamp.
  create_png_texture(&surface.sunspotMask1, 171, GL_REPEAT);
  create_png_texture(&surface.sunspotMask2, 172, GL_REPEAT);
  create_png_texture(&surface.fireRamp, 190, GL_REPEAT);
}
