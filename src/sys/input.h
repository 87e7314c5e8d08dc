// Keyboard and mouse state, refreshed once per frame. Main thread only.
#pragma once
#include <cstdint>

struct InputState {
  // Raw key-state words, sign-extended: negative while the key is down. Slots:
  // 0..3 Left, Right, Up, Down; 4 Space; 5 Page Up; 6 Page Down; 40 + d digit d;
  // 65..90 letters; 100..103 left/right Shift, left/right Control.
  int32_t keys[256];
  int32_t latched[256];  // 1 once a character mapping to the slot was typed
  int32_t cursor_x, cursor_y;
  int32_t previous_cursor_x, previous_cursor_y;
  int32_t cursor_dx, cursor_dy;
  // Buttons: raw words as for keys; change = current - previous (press < 0).
  int32_t left_button, previous_left_button, left_button_change;
  int32_t right_button, previous_right_button, right_button_change;
};

extern InputState g_input;

// The slot a typed character latches (0 for characters outside the table).
int character_slot(int code);
void latch_character(int code);
void poll_input();
