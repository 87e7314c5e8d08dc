/*
 * Defines the Display Setup dialog's controls, its lists and its procedure. At init the procedure
 * fills the combo boxes and preselects the desktop's resolution, fullscreen, post-processing and
 * the 512x512 framebuffer. Changing the resolution re-ticks Widescreen. OK copies the controls
 * into the DisplaySettings given to set_setup_dialog_settings, and Cancel ends the dialog and
 * posts a quit. The settings pointer must be set before the dialog runs, or OK writes nothing.
 */
#include "sys/setup_dialog.h"

#include "platform/video.h"
#include "sys/messages.h"

// Order matters: resolution_is_wide treats indices 6 onward (1360 x 768 and larger) as wide, and
// on_ok reads the width and height by combo index.
const Resolution kResolutions[kResolutionCount] = {
    {"640 x 480 x 32", 640, 480},     {"800 x 600 x 32", 800, 600},     {"1024 x 768 x 32", 1024, 768},
    {"1152 x 864 x 32", 1152, 864},   {"1200 x 800 x 32", 1200, 800},   {"1280 x 720 x 32", 1280, 720},
    {"1360 x 768 x 32", 1360, 768},   {"1600 x 900 x 32", 1600, 900},   {"1680 x 1050 x 32", 1680, 1050},
    {"1920 x 1080 x 32", 1920, 1080}, {"1920 x 1200 x 32", 1920, 1200},
};

// Index 0 means the window's own size; indices 1..3 match kSquare in read_framebuffer.
const char* const kFramebufferTexts[kFramebufferCount] = {"Screen", "256x256", "512x512", "1024x1024"};

namespace {
using namespace setup_ids;

// Controls in template (and tab) order; positions and sizes in dialog units.
const DialogControl kControls[] = {
    {ControlKind::kDefaultButton, dlg::kIdOk, "OK", 13, 113, 50, 16, false, true},
    {ControlKind::kButton, dlg::kIdCancel, "Cancel", 117, 113, 50, 16, false, true},
    {ControlKind::kLabel, -1, "Resolution", 15, 8, 49, 8, true, false},
    {ControlKind::kComboBox, kResolution, "", 15, 17, 152, 67, false, true},
    {ControlKind::kCheckBox, kWidescreen, "Widescreen?", 15, 81, 57, 10, false, true},
    {ControlKind::kCheckBox, kFullscreen, "Fullscreen?", 15, 65, 51, 10, false, true},
    {ControlKind::kComboBox, kFramebuffer, "", 15, 48, 153, 67, false, true},
    {ControlKind::kLabel, -1, "Framebuffer Size", 17, 36, 81, 8, true, false},
    {ControlKind::kCheckBox, kPostProcessing, "Post Processing FX?", 15, 97, 79, 10, false, true},
};

DisplaySettings* g_settings = nullptr;

intptr_t on_init(DialogState& d) {
  int w = 0, h = 0;
  video_desktop_size(&w, &h);
  const int index = preselected_resolution(w, h);
  if (resolution_is_wide(index)) d.set_check(kWidescreen, 1);
  d.set_check(kFullscreen, 1);
  d.set_check(kPostProcessing, 1);
  for (const Resolution& r : kResolutions) d.add_string(kResolution, r.text);
  d.set_selection(kResolution, index);
  for (const char* text : kFramebufferTexts) d.add_string(kFramebuffer, text);
  d.set_selection(kFramebuffer, kPreselectedFramebuffer);
  return 1;
}

void read_framebuffer(const DialogState& d, DisplaySettings* s) {
  static const int32_t kSquare[kFramebufferCount] = {0, 256, 512, 1024};
  const int index = d.get_selection(kFramebuffer);
  // This runs after on_ok has read the resolution, so "Screen" copies the width and height just
  // chosen; an index outside 0..3 leaves both framebuffer fields as they were.
  if (index == 0) {
    s->framebuffer_width = s->width;
    s->framebuffer_height = s->height;
  } else if (index > 0 && index < kFramebufferCount) {
    s->framebuffer_width = kSquare[index];
    s->framebuffer_height = kSquare[index];
  }
}

void on_ok(DialogState& d) {
  if (g_settings != nullptr) {
    DisplaySettings* s = g_settings;
    s->fullscreen = d.get_check(kFullscreen);
    s->widescreen = d.get_check(kWidescreen);
    s->postprocessing = d.get_check(kPostProcessing);
    const int index = d.get_selection(kResolution);
    // A selection outside the list (none made) keeps the previous width and height.
    if (index >= 0 && index < kResolutionCount) {
      s->width = kResolutions[index].width;
      s->height = kResolutions[index].height;
    }
    read_framebuffer(d, s);
  }
  d.end(dlg::kIdOk);
}
}  // namespace

const DialogTemplate kSetupDialogTemplate = {
    101, "Display Setup", 183, 148, "MS Shell Dlg", 8, kControls, static_cast<int>(std::size(kControls))};

// Only an exact match counts: a 1920 x 1080 desktop gives 9 (wide), while a 2560 x 1440 one falls
// back to 0, 640 x 480.
int preselected_resolution(int desktop_width, int desktop_height) {
  for (int i = 0; i < kResolutionCount; ++i) {
    if (kResolutions[i].width == desktop_width && kResolutions[i].height == desktop_height) return i;
  }
  return 0;
}

void set_setup_dialog_settings(DisplaySettings* settings) { g_settings = settings; }

intptr_t setup_dialog_proc(DialogState& d, unsigned message, uintptr_t wparam, intptr_t /*lparam*/) {
  if (message == dlg::kInitDialog) return on_init(d);
  if (message != dlg::kCommand) return 0;
  const int id = dlg::command_id(wparam);
  if (id == dlg::kIdOk) {
    on_ok(d);
  } else if (id == dlg::kIdCancel) {
    d.end(dlg::kIdCancel);
    // The quit is posted so the next peek_message returns kQuit.
    post_quit_message();
  } else if (id == kResolution && dlg::command_notification(wparam) == dlg::kSelChange) {
    d.set_check(kWidescreen, resolution_is_wide(d.get_selection(kResolution)) ? 1 : 0);
  }
  return 1;
}

int run_setup_dialog() { return run_dialog(kSetupDialogTemplate, &setup_dialog_proc); }
