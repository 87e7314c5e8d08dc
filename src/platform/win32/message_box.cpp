#include "platform/message_box.h"

#include <windows.h>

#include <cstdio>

#include "platform/win32/backend.h"

namespace {
bool g_interactive = false;
}  // namespace

void message_box_set_interactive(bool interactive) { g_interactive = interactive; }

void message_box(const char* text, const char* caption, BoxIcon icon) {
  if (g_interactive && desktop_visible()) {
    const UINT style = MB_OK | (icon == BoxIcon::kWarning ? MB_ICONWARNING : MB_ICONERROR);
    // Owned by the demo's window where there is one: an owned box lies above its owner,
    // which is always on top; a box of nobody's would open behind it, unseen. A null
    // caption shows the system's default one.
    if (MessageBoxA(demo_window(), text, caption, style) != 0) return;
  }
  std::fprintf(stderr, "kelvaron: %s\n", text);
}
