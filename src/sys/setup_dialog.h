// The "Display Setup" dialog: resolution, framebuffer size, fullscreen, widescreen,
// post-processing. Main thread only.
#pragma once
#include <cstdint>

#include "platform/dialog.h"
#include "sys/display_settings.h"

namespace setup_ids {
constexpr int kResolution = 1001;
constexpr int kWidescreen = 1002;
constexpr int kFullscreen = 1003;
constexpr int kFramebuffer = 1004;
constexpr int kPostProcessing = 1005;
}  // namespace setup_ids

struct Resolution {
  const char* text;
  int32_t width, height;
};

inline constexpr int kResolutionCount = 11;
extern const Resolution kResolutions[kResolutionCount];
inline constexpr int kFramebufferCount = 4;
extern const char* const kFramebufferTexts[kFramebufferCount];
inline constexpr int kPreselectedFramebuffer = 2;  // "512x512"
extern const DialogTemplate kSetupDialogTemplate;

// The index the dialog preselects for a desktop size (0 when none matches).
int preselected_resolution(int desktop_width, int desktop_height);
// Entries after 1280 x 720 are wide enough to ask for the widescreen projection.
inline bool resolution_is_wide(int index) { return index > 5; }

// The dialog procedure. OK writes the controls into `setup_dialog_settings()`.
intptr_t setup_dialog_proc(DialogState& dialog, unsigned message, uintptr_t wparam, intptr_t lparam);

// The record OK writes to; the entry point points it at its DisplaySettings.
void set_setup_dialog_settings(DisplaySettings* settings);

// Shows the dialog: dlg::kIdOk or dlg::kIdCancel; -1 if it cannot be shown.
int run_setup_dialog();
