/*
 * Samples the keyboard and mouse into the global g_input on each poll_input, and maps typed
 * characters onto the same slot numbers so latch_character can mark them. Keys are stored as raw
 * key-state words; cursor and button deltas are taken against the previous sample, so the first
 * poll measures them from zero.
 */
#include "sys/input.h"

#include "platform/events.h"
#include "platform/vk.h"

InputState g_input{};

// Codes 32 to 40 and 160 to 163 map onto the key slots listed in input.h, for example 37 to slot 0
// and 40 to slot 3. Either case of a letter maps to its uppercase code: 'q' (113) gives 81. Any
// other code returns 0, the same slot as 37.
int character_slot(int c) {
  switch (c) {
    case 32: return 4;
    case 33: return 5;
    case 34: return 6;
    case 37: return 0;
    case 38: return 2;
    case 39: return 1;
    case 40: return 3;
    case 160: return 100;
    case 161: return 101;
    case 162: return 102;
    case 163: return 103;
    default: break;
  }
  if (c >= 'A' && c <= 'Z') return c;
  if (c >= 'a' && c <= 'z') return c - 32;
  return 0;
}

// Nothing in this file clears latched, so a slot stays 1 once set.
void latch_character(int code) { g_input.latched[character_slot(code)] = 1; }

namespace {
int32_t key(int code) { return static_cast<int32_t>(key_state_word(code)); }  // sign-extends

void poll_keys() {
  int32_t* k = g_input.keys;
  k[0] = key(vk::kLeft);
  k[1] = key(vk::kRight);
  k[2] = key(vk::kUp);
  k[5] = key(vk::kPrior);
  k[6] = key(vk::kNext);
  k[3] = key(vk::kDown);
  k[4] = key(vk::kSpace);
  k[101] = key(vk::kRShift);
  k[103] = key(vk::kRControl);
  k[100] = key(vk::kLShift);
  k[102] = key(vk::kLControl);
  // Digit d lands in slot 40 + d, so '7' is read into k[47].
  for (int d = 1; d <= 9; ++d) k[40 + d] = key(vk::k0 + d);
  k[40] = key(vk::k0);
  for (int c = vk::kA; c < vk::kA + 26; ++c) k[c] = key(c);
}

void poll_cursor() {
  g_input.previous_cursor_x = g_input.cursor_x;
  g_input.previous_cursor_y = g_input.cursor_y;
  cursor_position(&g_input.cursor_x, &g_input.cursor_y);
  g_input.cursor_dx = g_input.cursor_x - g_input.previous_cursor_x;
  g_input.cursor_dy = g_input.cursor_y - g_input.previous_cursor_y;
}

void poll_buttons() {
  g_input.previous_left_button = g_input.left_button;
  g_input.previous_right_button = g_input.right_button;
  g_input.left_button = key(vk::kLButton);
  g_input.right_button = key(vk::kRButton);
  g_input.left_button_change = g_input.left_button - g_input.previous_left_button;
  g_input.right_button_change = g_input.right_button - g_input.previous_right_button;
}
}  // namespace

void poll_input() {
  poll_keys();
  poll_cursor();
  poll_buttons();
}
