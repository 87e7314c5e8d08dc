// What the user chose before the start, and how set-up reports its progress.
#pragma once
#include <cstdint>

// Filled by the entry point's defaults and the setup dialog; read-only once the
// director's set-up has finished.
struct DisplaySettings {
  int32_t width = 0;              // client-area width in pixels (also the fullscreen mode's)
  int32_t height = 0;             // client-area height in pixels
  int32_t colour_depth = 0;       // bits per pixel for the fullscreen mode switch; never set, so 0
  int32_t fullscreen = 0;         // nonzero: switch the display mode, borderless window
  int32_t widescreen = 0;         // nonzero: the projection uses the aspect 1.6
  int32_t postprocessing = 0;     // nonzero: the sun layer is bloomed
  float aspect = 0.0f;            // width / height of the defaults (1.3333334), not recomputed
  int32_t framebuffer_width = 0;  // off-screen render targets' size
  int32_t framebuffer_height = 0;
};

// The progress callback of the director's set-up: 0 .. 200, 200 meaning done.
struct LoadingProgress {
  void* user_data = nullptr;
  void (*callback)(void* user_data, int32_t progress) = nullptr;
};

inline void report_progress(const LoadingProgress& progress, int32_t value) {
  if (progress.callback != nullptr) progress.callback(progress.user_data, value);
}
