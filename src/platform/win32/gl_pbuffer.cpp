/*
 * Builds an off-screen WGL pbuffer through extension entry points fetched at run time from the
 * context current on the calling thread. Creation fetches all five entry points, picks one pixel
 * format from the attribute list against the current device context, creates the pbuffer at that
 * format and size, then takes its device context. Each failure sets `why` and returns null.
 * Success returns a heap copy that holds its own release and destroy entry points.
 */
#include "platform/win32/gl_pbuffer.h"

namespace {
// WGL_ARB_pixel_format and WGL_ARB_pbuffer.
constexpr int kDrawToPbuffer = 0x202D;
constexpr int kSupportOpenGl = 0x2010;
constexpr int kDoubleBuffer = 0x2011;
constexpr int kPixelType = 0x2013;
constexpr int kTypeRgba = 0x202B;
constexpr int kColorBits = 0x2014;
constexpr int kDepthBits = 0x2022;

DECLARE_HANDLE(HPBUFFER);
using ChooseFormatFn = BOOL(WINAPI*)(HDC, const int*, const FLOAT*, UINT, int*, UINT*);
using CreatePbufferFn = HPBUFFER(WINAPI*)(HDC, int, int, int, const int*);
using GetPbufferDcFn = HDC(WINAPI*)(HPBUFFER);
using ReleasePbufferDcFn = int(WINAPI*)(HPBUFFER, HDC);
using DestroyPbufferFn = BOOL(WINAPI*)(HPBUFFER);

template <typename F>
F entry(const char* name) {
  // The address is cast through void* to the function-pointer type; a name the driver lacks comes
  // back null.
  return reinterpret_cast<F>(reinterpret_cast<void*>(wglGetProcAddress(name)));
}
}  // namespace

struct GlPbuffer {
  HPBUFFER pbuffer = nullptr;
  HDC dc = nullptr;
  // Kept with the pbuffer, so teardown calls the same entry points without looking them up again.
  ReleasePbufferDcFn release = nullptr;
  DestroyPbufferFn destroy = nullptr;
};

GlPbuffer* gl_pbuffer_create(int width, int height, const char** why) {
  const auto choose = entry<ChooseFormatFn>("wglChoosePixelFormatARB");
  const auto create = entry<CreatePbufferFn>("wglCreatePbufferARB");
  const auto get_dc = entry<GetPbufferDcFn>("wglGetPbufferDCARB");
  GlPbuffer p{nullptr, nullptr, entry<ReleasePbufferDcFn>("wglReleasePbufferDCARB"),
              entry<DestroyPbufferFn>("wglDestroyPbufferARB")};
  // All five are checked before any is used, so a driver offering only part of the extensions
  // fails here rather than partway through creation.
  if (choose == nullptr || create == nullptr || get_dc == nullptr || p.release == nullptr ||
      p.destroy == nullptr) {
    *why = "the OpenGL driver offers no pbuffers";
    return nullptr;
  }
  // The window's own format: 32-bit RGBA, a depth buffer, double-buffered.
  const int wanted[] = {kDrawToPbuffer, TRUE, kSupportOpenGl, TRUE, kDoubleBuffer, TRUE, kPixelType, kTypeRgba,
                        kColorBits,     24,   kDepthBits,     24,   0};
  int format = 0;
  UINT count = 0;
  // Only one format is asked for; a count of zero means nothing matched, even when the call itself
  // succeeds.
  if (!choose(wglGetCurrentDC(), wanted, nullptr, 1, &format, &count) || count == 0) {
    *why = "no double-buffered RGBA pbuffer format with a depth buffer";
    return nullptr;
  }
  const int no_attributes[] = {0};
  p.pbuffer = create(wglGetCurrentDC(), format, width, height, no_attributes);
  if (p.pbuffer == nullptr) {
    *why = "cannot create a pbuffer of that size";
    return nullptr;
  }
  p.dc = get_dc(p.pbuffer);
  if (p.dc == nullptr) {
    // The pbuffer made above is destroyed here, so the caller never gets a half-made object.
    p.destroy(p.pbuffer);
    *why = "cannot get the pbuffer's device context";
    return nullptr;
  }
  return new GlPbuffer(p);
}

void gl_pbuffer_destroy(GlPbuffer* p) {
  if (p == nullptr) return;
  // The device context goes back before the pbuffer it belongs to is destroyed.
  p->release(p->pbuffer, p->dc);
  p->destroy(p->pbuffer);
  delete p;
}

HDC gl_pbuffer_dc(const GlPbuffer* p) { return p->dc; }
