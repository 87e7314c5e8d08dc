/*
 * Turns SDL's events and input state into the platform's own events and key codes. poll_event
 * first hands out events waiting in g_pending, then takes one SDL event through translate, which
 * may queue more behind it. scancode_of maps virtual keys to scancodes and vk_of inverts it by
 * search, so both cover the same keys.
 */
#include "platform/events.h"

#include <SDL.h>

#include <deque>

#include "platform/vk.h"

namespace {
// Events that one SDL event turns into beyond the first (a key press that also
// "translates" into a character), and events pushed by tests.
std::deque<PlatformEvent> g_pending;

// Digits and letters map by offset and the rest by table; any key not listed gives
// SDL_SCANCODE_UNKNOWN.
SDL_Scancode scancode_of(int key) {
  if (key >= vk::k0 && key <= vk::k0 + 9) {
    // SDL orders the digit scancodes 1 to 9 and then 0, so k0 is handled alone; k0 + 3 gives
    // SDL_SCANCODE_1 + 2, which is SDL_SCANCODE_3.
    return key == vk::k0 ? SDL_SCANCODE_0 : static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (key - vk::k0 - 1));
  }
  if (key >= vk::kA && key <= vk::kA + 25) return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (key - vk::kA));
  switch (key) {
    case vk::kEscape: return SDL_SCANCODE_ESCAPE;
    case vk::kSpace: return SDL_SCANCODE_SPACE;
    case vk::kPrior: return SDL_SCANCODE_PAGEUP;
    case vk::kNext: return SDL_SCANCODE_PAGEDOWN;
    case vk::kHome: return SDL_SCANCODE_HOME;
    case vk::kEnd: return SDL_SCANCODE_END;
    case vk::kF1: return SDL_SCANCODE_F1;
    case vk::kF12: return SDL_SCANCODE_F12;
    case vk::kLeft: return SDL_SCANCODE_LEFT;
    case vk::kUp: return SDL_SCANCODE_UP;
    case vk::kRight: return SDL_SCANCODE_RIGHT;
    case vk::kDown: return SDL_SCANCODE_DOWN;
    case vk::kLShift: return SDL_SCANCODE_LSHIFT;
    case vk::kRShift: return SDL_SCANCODE_RSHIFT;
    case vk::kLControl: return SDL_SCANCODE_LCTRL;
    case vk::kRControl: return SDL_SCANCODE_RCTRL;
    default: return SDL_SCANCODE_UNKNOWN;
  }
}

// Tries every code from 1 to 255 and returns the first one that scancode_of sends to sc; it
// returns 0 when none does, including for an unknown scancode.
int vk_of(SDL_Scancode sc) {
  for (int key = 1; key < 256; ++key) {
    if (scancode_of(key) == sc && sc != SDL_SCANCODE_UNKNOWN) return key;
  }
  return 0;
}

// First code point of a UTF-8 text, as Latin-1 when it fits; 0 otherwise.
int latin1_of(const char* text) {
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  if (s[0] < 0x80) return s[0];
  // Only the two-byte form is decoded: 0xC3 0xA9 gives (0x03 << 6) | 0x29 = 233; three- and
  // four-byte sequences and stray continuation bytes give 0.
  if ((s[0] & 0xE0) == 0xC0 && (s[1] & 0xC0) == 0x80) {
    int cp = ((s[0] & 0x1F) << 6) | (s[1] & 0x3F);
    return cp < 256 ? cp : 0;
  }
  return 0;
}

// Always returns true: events with no use here, including buttons other than the left one, come
// out as kOther.
bool translate(const SDL_Event& e, PlatformEvent* out) {
  switch (e.type) {
    case SDL_QUIT: out->kind = EventKind::kClose; return true;
    case SDL_WINDOWEVENT:
      out->kind = e.window.event == SDL_WINDOWEVENT_CLOSE ? EventKind::kClose : EventKind::kOther;
      return true;
    case SDL_KEYDOWN:
      out->kind = EventKind::kKeyDown;
      out->key = vk_of(e.key.keysym.scancode);
      out->shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
      // Escape has no text event; it still translates into its character, 27.
      if (out->key == vk::kEscape) g_pending.push_back({EventKind::kChar, 0, 27});
      return true;
    case SDL_TEXTINPUT: {
      int code = latin1_of(e.text.text);
      out->kind = code != 0 ? EventKind::kChar : EventKind::kOther;
      out->code = code;
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.button != SDL_BUTTON_LEFT) break;
      out->kind = e.type == SDL_MOUSEBUTTONDOWN ? EventKind::kMouseDown : EventKind::kMouseUp;
      out->x = e.button.x;
      out->y = e.button.y;
      return true;
    case SDL_MOUSEMOTION:
      out->kind = EventKind::kMouseMove;
      out->x = e.motion.x;
      out->y = e.motion.y;
      return true;
    default: break;
  }
  out->kind = EventKind::kOther;
  return true;
}
}  // namespace

// The event is reset first, so fields set by an earlier call do not carry over; false means no
// event is waiting.
bool poll_event(PlatformEvent* event) {
  *event = PlatformEvent{};
  if (!g_pending.empty()) {
    *event = g_pending.front();
    g_pending.pop_front();
    return true;
  }
  SDL_Event e;
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_PollEvent(&e) == 0) return false;
  return translate(e, event);
}

int16_t key_state_word(int key) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return 0;
  if (key == vk::kLButton || key == vk::kRButton) {
    Uint32 buttons = SDL_GetGlobalMouseState(nullptr, nullptr);
    Uint32 mask = key == vk::kLButton ? SDL_BUTTON_LMASK : SDL_BUTTON_RMASK;
    return (buttons & mask) != 0 ? static_cast<int16_t>(0x8000) : 0;
  }
  SDL_Scancode sc = scancode_of(key);
  if (sc == SDL_SCANCODE_UNKNOWN) return 0;
  const Uint8* keys = SDL_GetKeyboardState(nullptr);
  // Only the high bit, 0x8000, marks a key held down; a key with no scancode reads as up.
  return keys[sc] != 0 ? static_cast<int16_t>(0x8000) : 0;
}

void cursor_position(int* x, int* y) {
  *x = 0;
  *y = 0;
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_GetGlobalMouseState(x, y);
}

// The event is queued behind any events that translation has already added, and served before
// SDL's own queue.
void push_test_event(const PlatformEvent& event) { g_pending.push_back(event); }
