#include "app/settings_from_options.h"

#include "platform/dialog.h"
#include "sys/setup_dialog.h"

namespace {
using namespace setup_ids;

int listed_resolution(int w, int h) {
  for (int i = 0; i < kResolutionCount; ++i) {
    if (kResolutions[i].width == w && kResolutions[i].height == h) return i;
  }
  return dlg::kNoSelection;
}

int framebuffer_index(const std::string& text) {
  if (text == "screen") return 0;
  if (text == "256") return 1;
  if (text == "1024") return 3;
  return 2;
}

void choose_size(DialogState& d, const Options& o, DisplaySettings* s) {
  const int index = listed_resolution(*o.width, *o.height);
  d.set_selection(kResolution, index);
  if (index != dlg::kNoSelection) {
    setup_dialog_proc(d, dlg::kCommand, dlg::make_command(kResolution, dlg::kSelChange), 0);
    return;
  }
  // A size the list lacks: OK leaves the record's size alone, so set it here, and
  // ask for the wide projection when the window is closer to 16:10 than to 4:3.
  s->width = *o.width;
  s->height = *o.height;
  d.set_check(kWidescreen, *o.width * 2 >= *o.height * 3 ? 1 : 0);
}
}  // namespace

void settings_from_options(const Options& o, DisplaySettings* s) {
  set_setup_dialog_settings(s);
  DialogState d(kSetupDialogTemplate);
  setup_dialog_proc(d, dlg::kInitDialog, 0, 0);
  if (o.width && o.height) choose_size(d, o, s);
  d.set_check(kFullscreen, o.fullscreen ? 1 : 0);
  if (o.widescreen) d.set_check(kWidescreen, *o.widescreen ? 1 : 0);
  if (o.framebuffer) d.set_selection(kFramebuffer, framebuffer_index(*o.framebuffer));
  if (o.no_postfx) d.set_check(kPostProcessing, 0);
  setup_dialog_proc(d, dlg::kCommand, dlg::make_command(dlg::kIdOk, dlg::kClicked), 0);
}
