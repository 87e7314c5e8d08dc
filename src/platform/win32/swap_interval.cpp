// Vertical synchronisation through WGL_EXT_swap_control, which most Windows drivers
// have; its entry point is null where the driver lacks it.
#include "platform/gl_window.h"
#include "platform/video.h"
#include "platform/win32/backend.h"

bool gl_window_wait_for_display(GlWindow* /*window*/) {
  using SwapInterval = BOOL(WINAPI*)(int interval);
  const auto set_interval =
      reinterpret_cast<SwapInterval>(reinterpret_cast<void*>(wglGetProcAddress("wglSwapIntervalEXT")));
  if (set_interval == nullptr) {
    platform_set_error("the driver has no WGL_EXT_swap_control");
    return false;
  }
  if (set_interval(1) == TRUE) return true;
  platform_set_error("wglSwapIntervalEXT(1) failed");
  return false;
}
