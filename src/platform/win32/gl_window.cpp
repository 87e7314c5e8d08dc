// The demo window: a window class, the optional display-mode switch, the window, its
// device context with a double-buffered RGBA pixel format, and a WGL context made
// current. Each step is checked; on failure what was made is released again. A hidden
// window (capture, tests) hands its drawing to a pbuffer of the exact size asked for,
// where the driver has them. While a window is shown, the system keeps the display on.
#include "platform/gl_window.h"

#include <cstdio>

#include "platform/video.h"
#include "platform/win32/backend.h"
#include "platform/win32/fullscreen.h"
#include "platform/win32/gl_pbuffer.h"

struct GlWindow {
  HINSTANCE instance = nullptr;
  bool class_registered = false;
  bool mode_switched = false;
  bool cursor_hidden = false;
  HWND window = nullptr;
  HDC dc = nullptr;
  HGLRC context = nullptr;
  GlPbuffer* pbuffer = nullptr;  // the drawing's target instead of the window, when set
  HDC target = nullptr;          // the device the context draws to: the window's or the pbuffer's
  int width = 0;                 // the pbuffer's size
  int height = 0;
  bool display_kept_on = false;
};

namespace {
constexpr const char* kClassName = "...";

HWND g_demo_window = nullptr;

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

// The screen saver and the power manager leave the display on while the window is shown:
// since Vista the display is turned off without asking the window (no SC_MONITORPOWER).
void keep_display_on(GlWindow* w) {
  w->display_kept_on = SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED) != 0;
}

// The pbuffer takes over from the hidden window: a context of its own, made current.
// Where the driver has none, the window stays the target.
void move_to_pbuffer(GlWindow* w, int width, int height) {
  const char* why = nullptr;
  GlPbuffer* pbuffer = gl_pbuffer_create(width, height, &why);
  if (pbuffer == nullptr) return;
  HGLRC context = wglCreateContext(gl_pbuffer_dc(pbuffer));
  if (context == nullptr || wglMakeCurrent(gl_pbuffer_dc(pbuffer), context) == 0) {
    if (context != nullptr) wglDeleteContext(context);
    gl_pbuffer_destroy(pbuffer);
    wglMakeCurrent(w->dc, w->context);
    return;
  }
  wglDeleteContext(w->context);
  w->context = context;
  w->pbuffer = pbuffer;
  w->target = gl_pbuffer_dc(pbuffer);
  w->width = width;
  w->height = height;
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
  w->target = w->dc;
  if (d.hidden) {
    move_to_pbuffer(w, d.width, d.height);
  } else {
    keep_display_on(w);
  }
  if (w->mode_switched) fullscreen_begin(w->window, d.width, d.height);
  g_demo_window = w->window;
  return w;
}

void gl_window_destroy(GlWindow* w) {
  if (w == nullptr) return;
  fullscreen_end();
  if (g_demo_window == w->window) g_demo_window = nullptr;
  if (w->display_kept_on) SetThreadExecutionState(ES_CONTINUOUS);
  if (w->context != nullptr) {
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(w->context);
  }
  gl_pbuffer_destroy(w->pbuffer);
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

HWND demo_window() { return g_demo_window; }

void gl_window_swap(GlWindow* w) { SwapBuffers(w->target); }

void gl_window_set_title(GlWindow* w, const char* text) { SetWindowTextA(w->window, text); }

void gl_window_drawable_size(GlWindow* w, int* width, int* height) {
  if (w->pbuffer != nullptr) {
    *width = w->width;
    *height = w->height;
    return;
  }
  RECT r{0, 0, 0, 0};
  GetClientRect(w->window, &r);
  *width = r.right - r.left;
  *height = r.bottom - r.top;
}
