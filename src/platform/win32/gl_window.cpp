// The demo window: a window class, the optional display-mode switch, the window, its
// device context with a double-buffered RGBA pixel format, and a WGL context made
// current. Each step is checked; on failure what was made is released again.
#include "platform/gl_window.h"

#include <cstdio>

#include "platform/video.h"
#include "platform/win32/backend.h"
#include "platform/win32/fullscreen.h"

struct GlWindow {
  HINSTANCE instance = nullptr;
  bool class_registered = false;
  bool mode_switched = false;
  bool cursor_hidden = false;
  HWND window = nullptr;
  HDC dc = nullptr;
  HGLRC context = nullptr;
};

namespace {
constexpr const char* kClassName = "...";

void fail(const char* what) {
  char text[256];
  std::snprintf(text, sizeof text, "%s (error %lu)", what, GetLastError());
  platform_set_error(text);
}

bool register_class(GlWindow* w) {
  WNDCLASSA wc{};
  wc.style = CS_VREDRAW | CS_HREDRAW | CS_OWNDC;
  wc.lpfnWndProc = demo_window_proc;
  wc.hInstance = w->instance;
  wc.lpszClassName = kClassName;
  if (RegisterClassA(&wc) == 0) return false;
  w->class_registered = true;
  return true;
}

bool current_mode_is(int width, int height) {
  DEVMODEA now{};
  now.dmSize = sizeof now;
  return EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &now) != 0 &&
         static_cast<int>(now.dmPelsWidth) == width && static_cast<int>(now.dmPelsHeight) == height;
}

// The switch is checked twice: the call's answer, and the mode the display then really
// has; a driver may answer success and leave the desktop as it was.
bool switch_display_mode(GlWindow* w, int width, int height) {
  const LONG result = fullscreen_switch_mode(width, height);
  w->mode_switched = result == DISP_CHANGE_SUCCESSFUL;
  char text[160];
  if (!w->mode_switched) {
    std::snprintf(text, sizeof text, "cannot switch the display to %d x %d (result %ld)", width, height,
                  result);
    platform_set_error(text);
    return false;
  }
  if (!current_mode_is(width, height)) {
    std::snprintf(text, sizeof text, "the display did not switch to %d x %d", width, height);
    platform_set_error(text);
    return false;
  }
  while (ShowCursor(FALSE) >= 0) {
  }
  w->cursor_hidden = true;
  return true;
}

bool set_pixel_format(HDC dc) {
  PIXELFORMATDESCRIPTOR pfd{};
  pfd.nSize = sizeof pfd;
  pfd.nVersion = 1;
  pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  pfd.iPixelType = PFD_TYPE_RGBA;
  pfd.cColorBits = 32;
  pfd.cDepthBits = 32;
  pfd.iLayerType = PFD_MAIN_PLANE;
  const int format = ChoosePixelFormat(dc, &pfd);
  return format != 0 && SetPixelFormat(dc, format, &pfd) != 0;
}

bool create_window(GlWindow* w, const GlWindowDesc& desc) {
  DWORD ex_style = WS_EX_APPWINDOW;
  DWORD style = WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  if (desc.fullscreen) {
    style |= WS_POPUP;
  } else {
    ex_style |= WS_EX_WINDOWEDGE | WS_EX_TOPMOST;
    style |= WS_CAPTION | WS_SYSMENU;  // no sizing, minimising or maximising
  }
  if (!desc.hidden) style |= WS_VISIBLE;
  RECT r{0, 0, desc.width, desc.height};
  AdjustWindowRectEx(&r, style, FALSE, ex_style);
  const int width = r.right - r.left;
  const int height = r.bottom - r.top;
  // Centred with its frame; the metrics are read after any display-mode switch.
  const int x = (GetSystemMetrics(SM_CXSCREEN) - width) >> 1;
  const int y = (GetSystemMetrics(SM_CYSCREEN) - height) >> 1;
  w->window = CreateWindowExA(ex_style, kClassName, desc.title, style, x, y, width, height, nullptr, nullptr,
                              w->instance, nullptr);
  return w->window != nullptr;
}
}  // namespace

GlWindow* gl_window_create(const GlWindowDesc& desc) {
  auto* w = new GlWindow{};
  w->instance = GetModuleHandleA(nullptr);
  GlWindowDesc d = desc;
  d.hidden = desc.hidden || video_headless();
  const char* failure = nullptr;
  if (!register_class(w)) {
    failure = "cannot register the window class";
  } else if (d.fullscreen && !switch_display_mode(w, d.width, d.height)) {
    gl_window_destroy(w);  // the reason is already set
    return nullptr;
  } else if (!create_window(w, d)) {
    failure = "cannot create the window";
  } else if ((w->dc = GetDC(w->window)) == nullptr) {
    failure = "cannot get the window's device context";
  } else if (!set_pixel_format(w->dc)) {
    failure = "no double-buffered RGBA pixel format with a depth buffer";
  } else if ((w->context = wglCreateContext(w->dc)) == nullptr) {
    failure = "cannot create the OpenGL context";
  } else if (wglMakeCurrent(w->dc, w->context) == 0) {
    failure = "cannot make the OpenGL context current";
  }
  if (failure != nullptr) {
    fail(failure);
    gl_window_destroy(w);
    return nullptr;
  }
  if (w->mode_switched) fullscreen_begin(w->window, d.width, d.height);
  return w;
}

void gl_window_destroy(GlWindow* w) {
  if (w == nullptr) return;
  fullscreen_end();
  if (w->context != nullptr) {
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(w->context);
  }
  if (w->dc != nullptr) ReleaseDC(w->window, w->dc);
  if (w->window != nullptr) DestroyWindow(w->window);
  if (w->class_registered) UnregisterClassA(kClassName, w->instance);
  if (w->mode_switched) ChangeDisplaySettingsA(nullptr, 0);  // back to the desktop mode
  if (w->cursor_hidden) {
    while (ShowCursor(TRUE) < 0) {
    }
  }
  // The window's own close and destroy messages are not requests to anybody.
  discard_window_events();
  delete w;
}

void gl_window_swap(GlWindow* w) { SwapBuffers(w->dc); }

void gl_window_set_title(GlWindow* w, const char* text) { SetWindowTextA(w->window, text); }

void gl_window_drawable_size(GlWindow* w, int* width, int* height) {
  RECT r{0, 0, 0, 0};
  GetClientRect(w->window, &r);
  *width = r.right - r.left;
  *height = r.bottom - r.top;
}
