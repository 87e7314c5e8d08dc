/*
 * Drives the setup dialog's message procedure against an in-memory dialog built from its template.
 * OpenDialog fakes the desktop size, hands the procedure the settings it writes into and sends the
 * init message. It then sends commands the way a click would. Its destructor undoes the desktop
 * override and empties the message queue, which Cancel posts into. The tests cover preselection
 * per desktop, OK writing the controls into the settings, Cancel posting quit, and a resolution
 * change re-applying the widescreen rule.
 */
#include <gtest/gtest.h>

#include "platform/video.h"
#include "sys/messages.h"
#include "sys/setup_dialog.h"

using namespace setup_ids;

namespace {
struct OpenDialog {
  // The order matters. The desktop size must be set before init, which preselects from it, and the
  // settings must be registered before any OK command writes them.
  explicit OpenDialog(int desktop_w, int desktop_h) : dialog(kSetupDialogTemplate) {
    video_override_desktop_size(desktop_w, desktop_h);
    set_setup_dialog_settings(&settings);
    setup_dialog_proc(dialog, dlg::kInitDialog, 0, 0);
  }
  // Clearing the queue drops a quit message a Cancel test leaves behind.
  ~OpenDialog() {
    video_override_desktop_size(0, 0);
    reset_message_queue();
  }
  // The procedure returns 1 for a command it handled; other messages fall through with 0.
  void command(int id, unsigned notification = dlg::kClicked) {
    EXPECT_EQ(setup_dialog_proc(dialog, dlg::kCommand, dlg::make_command(id, notification), 0), 1);
  }
  DialogState dialog;
  DisplaySettings settings;
};
}  // namespace

TEST(SetupDialog, PreselectionFollowsTheDesktop) {
  struct Case {
    int w, h;
    int index;
    int wide;
  } cases[] = {{1920, 1080, 9, 1}, {1280, 720, 5, 0}, {1360, 768, 6, 1}, {1366, 768, 0, 0}, {640, 480, 0, 0}};
  for (const Case& k : cases) {
    OpenDialog d(k.w, k.h);
    EXPECT_EQ(d.dialog.get_selection(kResolution), k.index) << k.w << "x" << k.h;
    EXPECT_EQ(d.dialog.get_check(kWidescreen), k.wide) << k.w << "x" << k.h;
    // Fullscreen, post-processing and the 512x512 framebuffer, item 2, are preselected whatever
    // the desktop.
    EXPECT_EQ(d.dialog.get_check(kFullscreen), 1);
    EXPECT_EQ(d.dialog.get_check(kPostProcessing), 1);
    EXPECT_EQ(d.dialog.get_selection(kFramebuffer), 2);
    EXPECT_EQ(d.dialog.items(kResolution).size(), 11u);
    EXPECT_EQ(d.dialog.items(kFramebuffer)[2], "512x512");
  }
}

// OK writes the 1920x1080 preselection, the 512x512 framebuffer and the hand-cleared fullscreen.
// Fields no control sets stay at 0.
TEST(SetupDialog, OkWritesTheChoices) {
  OpenDialog d(1920, 1080);
  d.dialog.set_check(kFullscreen, 0);
  d.command(dlg::kIdOk);
  EXPECT_TRUE(d.dialog.ended());
  EXPECT_EQ(d.dialog.result(), dlg::kIdOk);
  EXPECT_EQ(d.settings.width, 1920);
  EXPECT_EQ(d.settings.height, 1080);
  EXPECT_EQ(d.settings.fullscreen, 0);
  EXPECT_EQ(d.settings.widescreen, 1);
  EXPECT_EQ(d.settings.postprocessing, 1);
  EXPECT_EQ(d.settings.framebuffer_width, 512);
  EXPECT_EQ(d.settings.framebuffer_height, 512);
  EXPECT_EQ(d.settings.colour_depth, 0);  // no control sets it
  EXPECT_EQ(d.settings.aspect, 0.0f);     // nor the aspect
}

// Framebuffer item 0 follows the chosen resolution, 1600x900, not the 640x480 desktop.
TEST(SetupDialog, ScreenFramebufferTakesTheChosenResolution) {
  OpenDialog d(640, 480);
  d.dialog.set_selection(kResolution, 7);  // 1600 x 900
  d.dialog.set_selection(kFramebuffer, 0);
  d.command(dlg::kIdOk);
  EXPECT_EQ(d.settings.framebuffer_width, 1600);
  EXPECT_EQ(d.settings.framebuffer_height, 900);
}

// A selection change overwrites a hand-set widescreen check with the value the list gives, 0 for
// item 5 and 1 for item 6. This matches the preselection cases for 1280x720 and 1360x768.
TEST(SetupDialog, SelectingAResolutionReappliesTheWidescreenRule) {
  OpenDialog d(640, 480);
  d.dialog.set_check(kWidescreen, 1);  // set by hand
  d.dialog.set_selection(kResolution, 5);
  d.command(kResolution, dlg::kSelChange);
  EXPECT_EQ(d.dialog.get_check(kWidescreen), 0);
  d.dialog.set_selection(kResolution, 6);
  d.command(kResolution, dlg::kSelChange);
  EXPECT_EQ(d.dialog.get_check(kWidescreen), 1);
  d.command(kWidescreen);  // other commands change nothing
  EXPECT_EQ(d.dialog.get_check(kWidescreen), 1);
  EXPECT_FALSE(d.dialog.ended());
}

// Cancel leaves the settings untouched and posts a quit message, which peek_message finds in the
// queue.
TEST(SetupDialog, CancelEndsAndPostsQuitWithoutTouchingTheSettings) {
  OpenDialog d(1920, 1080);
  d.settings.width = 1024;
  d.command(dlg::kIdCancel);
  EXPECT_EQ(d.dialog.result(), dlg::kIdCancel);
  EXPECT_EQ(d.settings.width, 1024);
  Message m;
  ASSERT_TRUE(peek_message(&m));
  EXPECT_EQ(m.kind, MessageKind::kQuit);
}

TEST(SetupDialog, OtherMessagesAreLeftToTheDefaultHandling) {
  OpenDialog d(640, 480);
  EXPECT_EQ(setup_dialog_proc(d.dialog, 0x0200, 0, 0), 0);
}
