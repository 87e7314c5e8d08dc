// An off-screen OpenGL target of an exact size, for runs nobody watches (capture,
// tests): a WGL pbuffer, double-buffered like the window, so the demo draws, swaps and
// reads back as it would there. A window, even a hidden one, is clamped by the system
// to about the screen's size, and a capture larger than the desktop would read back
// pixels the window does not have (internal to the Windows backend).
#pragma once

#include <windows.h>

struct GlPbuffer;

// Needs a context current on a window of the same device (for the WGL extension's
// entry points). Null when the driver offers no pbuffer of that size; `why` says why.
GlPbuffer* gl_pbuffer_create(int width, int height, const char** why);
void gl_pbuffer_destroy(GlPbuffer* pbuffer);
HDC gl_pbuffer_dc(const GlPbuffer* pbuffer);
