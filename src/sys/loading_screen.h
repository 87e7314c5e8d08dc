// The loading screen painted while the director sets up. Main thread only.
#pragma once
#include <cstdint>

struct LoadingBar {
  int32_t left, top, trough_right, fill_right, bottom;
};

// Geometry of the bar in 1/256ths of the window; progress runs 0..200.
LoadingBar loading_bar(int32_t width, int32_t height, int32_t progress);

// Draws the screen into the back buffer of a w x h window.
void draw_loading_screen(int32_t width, int32_t height, int32_t progress);

// The LoadingProgress callback; user data is the AppWindow. Paints and shows the frame.
void paint_loading_screen(void* user_data, int32_t progress);
