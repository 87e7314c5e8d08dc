/*
 * Shows an error in an SDL dialog when interactive mode is set, and otherwise as a line on stderr.
 */
#include "platform/message_box.h"

#include <SDL.h>

#include <cstdio>

namespace {
bool g_interactive = false;
constexpr const char* kDefaultCaption = "Error";
}  // namespace

void message_box_set_interactive(bool interactive) { g_interactive = interactive; }

void message_box(const char* text, const char* caption, BoxIcon icon) {
  const char* shown = caption != nullptr ? caption : kDefaultCaption;
  if (g_interactive) {
    Uint32 flags = icon == BoxIcon::kWarning ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_ERROR;
    // A dialog that cannot be shown falls through to stderr, so the text still appears.
    if (SDL_ShowSimpleMessageBox(flags, shown, text, nullptr) == 0) return;
  }
  std::fprintf(stderr, "kelvaron: %s\n", text);
}
