#include "platform/message_box.h"

#include <windows.h>

#include <cstdio>

namespace {
bool g_interactive = false;
}  // namespace

void message_box_set_interactive(bool interactive) { g_interactive = interactive; }

void message_box(const char* text, const char* caption, BoxIcon icon) {
  if (g_interactive) {
    const UINT style = MB_OK | (icon == BoxIcon::kWarning ? MB_ICONWARNING : MB_ICONERROR);
    // A null caption shows the system's default one.
    if (MessageBoxA(nullptr, text, caption, style) != 0) return;
  }
  std::fprintf(stderr, "kelvaron: %s\n", text);
}
