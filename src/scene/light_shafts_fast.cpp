// The fast light shafts: the silhouette blurred along the lines to the light, then
// walked in few taps into a target a fraction of the window's size near the light and
// into a coarser one elsewhere, both stretched over the window by their linear filter
// (the shader files godraysBlur.fs and godraysWalk.fs say how their taps stand for the
// exact walk's). The shafts are smooth along their lines, across them the silhouette
// is no sharper than the framebuffer size, and away from the light they widen, so the
// small targets lose little. Three programs, not one with a stage switch: the CPU
// renderer runs every branch of a shader for every pixel.
//
// The silhouette is black but for a few bright boxes (the sun with its glow, the
// planets once the glow lights them), and the blur of a texel is black unless its
// taps reach one (shaft_reach.h). Usually those texels are few: only they are blurred,
// at full size, and both walks read that blur. When they are many, or the light is
// outside the window, the whole silhouette is blurred at a fraction of its size for
// the coarse walk and at full size only where the walk near the light reads.
#include <algorithm>
#include <cmath>

#include "gfx/immediate.h"
#include "scene/light_shafts.h"
#include "scene/shader_files.h"
#include "scene/shaft_reach.h"
#include "scene/sun_bounds.h"
#include "sys/gl_entry_points.h"
#include "sys/log.h"

namespace {
constexpr int kBlurTaps = 8;
constexpr int kWalkTaps = 8;
constexpr double kExactSteps = 100.0;

// Near the light, the walk is drawn into a rectangle this fraction of the window's width
// and height from the light on every side; elsewhere into a target this many times
// smaller than the walk's own. The light's surroundings show the thinnest streaks, and
// a larger rectangle or a finer coarse target gains no frame more than a few tenths of
// a dB of PSNR against the exact picture (measured every second where shafts show).
constexpr double kNear = 0.2;
constexpr int32_t kCoarse = 3;
// The coarse walk reads a blur this many times smaller than the silhouette each way.
// Its taps near the light set the angles of the shafts far from it: at 1.5 the lowest
// PSNR of a frame falls from 42.3 to 41.5 dB, at 2 to 40.5, at 3 to 38.4.
constexpr double kCoarseBlur = 1.5;

// The walk's target: the window's size divided by the least whole number that brings
// its width to at most this many times the silhouette's. Across the shafts the picture
// is no sharper than the silhouette. At 1.25 (a walk at the full size of a 640 pixel
// window over a 512 texel silhouette) the lowest PSNR of a frame is 0.9 dB higher at
// 640x480 and 0.6 dB at 1280x720, for 1.6 ms more a frame at 640x480.
constexpr double kWalkTexelsPerSilhouetteTexel = 1.0;

int32_t divided(int32_t size, int32_t divisor) { return (size + divisor - 1) / divisor; }

void findStageUniforms(void* owner) {
  FastShaftStage& stage = *static_cast<FastShaftStage*>(owner);
  stage.lightPositionLocation = glGetUniformLocationARB(stage.program, "lightPositionOnScreen");
  stage.textureLocation = glGetUniformLocationARB(stage.program, "myTexture");
  stage.placesLocation = glGetUniformLocationARB(stage.program, "places");
  stage.weightsLocation = glGetUniformLocationARB(stage.program, "weights");
  stage.exposureLocation = glGetUniformLocationARB(stage.program, "exposure");
  stage.weightLocation = glGetUniformLocationARB(stage.program, "weight");
}

void buildStage(FastShaftStage& stage, const char* file, const char* name) {
  buildProgramFromFiles(&stage.program, nullptr, file, name, ProgramUser{&findStageUniforms, &stage});
  findStageUniforms(&stage);
}

// Made only where the machine asks for them: their set-up leaves the log as it is, so
// that it holds the same lines on every machine. A program that does not build is still
// shown (an error box, or stderr).
void makeFastObjects(LightShafts& shafts) {
  log_pause(true);
  resizeFastLightShafts(shafts);
  buildStage(shafts.fast.blur, "shaders\\godraysBlur.fs", "GODRAYS BLUR");
  buildStage(shafts.fast.walk, "shaders\\godraysWalk.fs", "GODRAYS WALK");
  buildStage(shafts.fast.stretch, "shaders\\godraysStretch.fs", "GODRAYS STRETCH");
  log_pause(false);
  shafts.fast.made = true;
}

// The taps' places on the line, as fractions of the way from the light, and the walk's
// weights. The exact walk's taps lie at s = 1 - k * density / 100 (k = 1 ... 100), each
// standing for one step of s around it; the walk splits that stretch of s evenly in
// log s, and the blur spreads its taps over one of the walk's steps.
struct TapPlaces {
  float blur[kBlurTaps];
  float walk[kWalkTaps];
  float walkWeights[kWalkTaps];
};

TapPlaces tapPlaces(float density) {
  TapPlaces p{};
  const double step = static_cast<double>(density) / kExactSteps;
  const double high = std::log(1.0 - 0.5 * step);
  const double low = std::log(1.0 - static_cast<double>(density) - 0.5 * step);
  const double cell = (high - low) / kWalkTaps;
  for (int i = 0; i < kBlurTaps; ++i)
    p.blur[i] = static_cast<float>(std::exp(cell * ((i + 0.5) / kBlurTaps - 0.5)));
  for (int i = 0; i < kWalkTaps; ++i) {
    const double u = high - (i + 0.5) * cell;
    p.walk[i] = static_cast<float>(std::exp(u));
    p.walkWeights[i] = static_cast<float>((std::exp(u + 0.5 * cell) - std::exp(u - 0.5 * cell)) / step);
  }
  return p;
}

// One stage from `source` into `target` (w x h; 0 for the window).
void drawStage(const FastShaftStage& stage, GLuint source, GLuint target, int32_t w, int32_t h) {
  glUseProgram(stage.program);
  glUniform1i(stage.textureLocation, 0);
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, target);
  glViewport(0, 0, w, h);
  glBindTexture(GL_TEXTURE_2D, source);
  drawShaftQuad(static_cast<float>(w), static_cast<float>(h));
}

// Where the walk is drawn at its full size, in window pixels: around the light, where
// its streaks are thinnest, on whole texels of the coarse target. Away from it the
// shafts are wide, and the coarse walk is stretched over the window instead. Empty
// when the light is far outside the window.
PixelCorners nearRect(const FastLightShafts& fast, const ViewSizes& sizes, Vec2 light) {
  const int32_t cell = fast.coarseDivisor;
  const auto snap = [cell](double x, int32_t limit) {
    return std::clamp(static_cast<int32_t>(std::lround(x / cell)) * cell, 0, limit);
  };
  const double w = sizes.windowWidth, h = sizes.windowHeight;
  const double cx = static_cast<double>(light.u) * w, cy = static_cast<double>(light.v) * h;
  return PixelCorners{snap(cx - kNear * w, sizes.windowWidth), snap(cy - kNear * h, sizes.windowHeight),
                      snap(cx + kNear * w, sizes.windowWidth), snap(cy + kNear * h, sizes.windowHeight)};
}

// One stage drawn only within `r` of its target (nothing where `r` is empty).
void drawStageWithin(const PixelCorners& r, const FastShaftStage& stage, GLuint source, GLuint target,
                     int32_t w, int32_t h) {
  if (empty(r)) return;
  beginScissor(PixelRect{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0});
  drawStage(stage, source, target, w, h);
  endScissor();
}

// The blur for the coarse walk, whole, and at full size where the walk near the light
// reads: its rectangle and the light, on the lines between them, a texel beyond.
void drawBlurs(const FastLightShafts& fast, const ViewSizes& sizes, GLuint silhouette,
               const PixelCorners& around, Vec2 light) {
  drawStage(fast.blur, silhouette, fast.blurredCoarse.framebuffer, fast.blurredCoarseWidth,
            fast.blurredCoarseHeight);
  if (empty(around)) return;
  const double sx = static_cast<double>(fast.blurredWidth) / sizes.windowWidth;
  const double sy = static_cast<double>(fast.blurredHeight) / sizes.windowHeight;
  const double lx = static_cast<double>(light.u) * fast.blurredWidth;
  const double ly = static_cast<double>(light.v) * fast.blurredHeight;
  const auto low = [](double a, double b) { return static_cast<int32_t>(std::floor(std::min(a, b))) - 1; };
  const auto high = [](double a, double b) { return static_cast<int32_t>(std::ceil(std::max(a, b))) + 1; };
  const PixelCorners read{low(around.x0 * sx, lx), low(around.y0 * sy, ly), high(around.x1 * sx, lx),
                          high(around.y1 * sy, ly)};
  drawStageWithin(read, fast.blur, silhouette, fast.blurred.framebuffer, fast.blurredWidth,
                  fast.blurredHeight);
}

// The bright parts are few enough texels to blur at full size, for both walks, when
// they cost no more than the coarse blur and the light lies within the window (from
// outside it, the walks' own taps would wrap).
bool blurOnlyBright(const FastLightShafts& fast, const BlurReach& reach, Vec2 light) {
  const bool inside = light.u >= 0.0f && light.u <= 1.0f && light.v >= 0.0f && light.v <= 1.0f;
  return inside && reach.texels <= static_cast<int64_t>(fast.blurredCoarseWidth) * fast.blurredCoarseHeight;
}

// The full-size blur within the reach of the bright boxes; black (with the silhouette's
// alpha of 1) elsewhere. Where rectangles overlap, the blur is drawn twice alike.
void drawBrightBlur(const FastLightShafts& fast, GLuint silhouette, const BlurReach& reach) {
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, fast.blurred.framebuffer);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  for (int32_t i = 0; i < reach.count; ++i) {
    drawStageWithin(reach.rects[i], fast.blur, silhouette, fast.blurred.framebuffer, fast.blurredWidth,
                    fast.blurredHeight);
  }
}

// The walk into the coarse target, whole, and into the full-size one near the light, a
// texel beyond it on every side for the stretch's linear filter to read.
void drawWalks(const FastLightShafts& fast, const PixelCorners& around, GLuint coarseBlur) {
  drawStage(fast.walk, coarseBlur, fast.coarse.framebuffer, fast.coarseWidth, fast.coarseHeight);
  if (empty(around)) return;
  const int32_t d = fast.divisor;
  const PixelCorners read{around.x0 / d - 1, around.y0 / d - 1, around.x1 / d + 1, around.y1 / d + 1};
  drawStageWithin(read, fast.walk, fast.blurred.colour, fast.target.framebuffer, fast.width, fast.height);
}

// Each window pixel gets one of the two walks: the full-size one near the light, the
// coarse one in the bands around it. The rectangle lies within the window (an empty one
// on its edge), so the bands cover the rest of the window once.
void drawStretches(const FastLightShafts& fast, const ViewSizes& sizes, const PixelCorners& around) {
  const int32_t w = sizes.windowWidth, h = sizes.windowHeight;
  const PixelCorners bands[] = {{0, 0, w, around.y0},
                                {0, around.y1, w, h},
                                {0, around.y0, around.x0, around.y1},
                                {around.x1, around.y0, w, around.y1}};
  for (const PixelCorners& band : bands) drawStageWithin(band, fast.stretch, fast.coarse.colour, 0, w, h);
  drawStageWithin(around, fast.stretch, fast.target.colour, 0, w, h);
}
}  // namespace

void setLightShaftQuality(LightShafts& shafts, ShaftQuality quality) {
  if (quality == ShaftQuality::Fast && !shafts.fast.made) makeFastObjects(shafts);
  shafts.quality = quality;
}

void resizeFastLightShafts(LightShafts& shafts) {
  FastLightShafts& fast = shafts.fast;
  const ViewSizes& sizes = shafts.sizes;
  fast.blurredWidth = sizes.framebufferWidth;
  fast.blurredHeight = sizes.framebufferHeight;
  fast.blurredCoarseWidth = static_cast<int32_t>(std::ceil(fast.blurredWidth / kCoarseBlur));
  fast.blurredCoarseHeight = static_cast<int32_t>(std::ceil(fast.blurredHeight / kCoarseBlur));
  int32_t divisor = 1;
  while (sizes.windowWidth > divisor * kWalkTexelsPerSilhouetteTexel * sizes.framebufferWidth) ++divisor;
  fast.divisor = divisor;
  fast.coarseDivisor = kCoarse * divisor;
  fast.coarseWidth = divided(sizes.windowWidth, fast.coarseDivisor);
  fast.coarseHeight = divided(sizes.windowHeight, fast.coarseDivisor);
  fast.width = divided(sizes.windowWidth, divisor);
  fast.height = divided(sizes.windowHeight, divisor);
  destroy_render_target(&fast.blurred);
  destroy_render_target(&fast.blurredCoarse);
  destroy_render_target(&fast.target);
  destroy_render_target(&fast.coarse);
  create_render_target(&fast.blurred, fast.blurredWidth, fast.blurredHeight, kRenderTargetRgba8, nullptr);
  create_render_target(&fast.blurredCoarse, fast.blurredCoarseWidth, fast.blurredCoarseHeight,
                       kRenderTargetRgba8, nullptr);
  create_render_target(&fast.target, fast.width, fast.height, kRenderTargetRgba8, nullptr);
  create_render_target(&fast.coarse, fast.coarseWidth, fast.coarseHeight, kRenderTargetRgba8, nullptr);
  // Stretched over the window, the walks' edge texels reach its edges: the linear filter
  // must not mix in the border beyond them.
  for (const RenderTarget* walked : {&fast.target, &fast.coarse}) {
    glBindTexture(GL_TEXTURE_2D, walked->colour);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
}

void drawFastLightShafts(LightShafts& shafts) {
  const FastLightShafts& fast = shafts.fast;
  const ViewSizes& sizes = shafts.sizes;
  const TapPlaces places = tapPlaces(shafts.density);
  const Vec2 light = shafts.lightPosition;
  glPushMatrix();
  glLoadIdentity();
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  glEnable(GL_TEXTURE_2D);
  glActiveTextureARB(GL_TEXTURE0);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  // Uniform values stay with their program: each is set before the program's draw.
  glUseProgram(fast.blur.program);
  glUniform2f(fast.blur.lightPositionLocation, light.u, light.v);
  glUniform4fv(fast.blur.placesLocation, kBlurTaps / 4, places.blur);  // four to a vec4
  const PixelCorners around = nearRect(fast, sizes, light);
  const GLuint silhouette = shafts.godraysTarget.colour;
  const BlurReach reach = blurReach(shafts.bright, light, places.blur[0], places.blur[kBlurTaps - 1],
                                    fast.blurredWidth, fast.blurredHeight);
  const bool onlyBright = blurOnlyBright(fast, reach, light);
  if (onlyBright) {
    drawBrightBlur(fast, silhouette, reach);
  } else {
    drawBlurs(fast, sizes, silhouette, around, light);
  }
  glUseProgram(fast.walk.program);
  glUniform2f(fast.walk.lightPositionLocation, light.u, light.v);
  glUniform1f(fast.walk.exposureLocation, shafts.exposure);
  glUniform1f(fast.walk.weightLocation, shafts.weight);
  glUniform4fv(fast.walk.placesLocation, kWalkTaps / 4, places.walk);
  glUniform4fv(fast.walk.weightsLocation, kWalkTaps / 4, places.walkWeights);
  drawWalks(fast, around, onlyBright ? fast.blurred.colour : fast.blurredCoarse.colour);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  // The walks' targets hold colour times alpha, as the exact pass's blend would add it.
  glBlendFunc(GL_ONE, GL_ONE);
  drawStretches(fast, sizes, around);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glUseProgram(0);
  // Texture unit 0 is left with the silhouette, as the exact composite leaves it.
  glBindTexture(GL_TEXTURE_2D, shafts.godraysTarget.colour);
  glPopMatrix();
}
