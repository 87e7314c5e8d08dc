// The setup dialog shown for real by the system's dialog manager, driven from a second
// thread the way a user would: read what it preselected, pick a resolution, then end it.
#include <gtest/gtest.h>
#include <windows.h>

#include <thread>

#include "platform/video.h"
#include "sys/display_settings.h"
#include "sys/messages.h"
#include "sys/setup_dialog.h"

namespace {
// Each field starts at a value its message cannot return (-2 below CB_ERR, 9 beyond any check
// state), so if drive never reaches the dialog, every expectation fails.
struct Seen {
  LRESULT resolution = -2, framebuffer = -2, resolutions = 0, framebuffers = 0;
  UINT widescreen = 9, fullscreen = 9, postfx = 9, widescreen_after_pick = 9;
};

// Polls every 10 ms, up to 1000 times (about ten seconds), for a visible dialog-class window
// titled "Display Setup"; null if none shows.
HWND wait_for_dialog() {
  for (int i = 0; i < 1000; ++i) {
    HWND h = FindWindowA("#32770", "Display Setup");
    if (h != nullptr && IsWindowVisible(h)) return h;
    Sleep(10);
  }
  return nullptr;
}

// Reads the controls, picks "1280 x 720 x 32" as a click in the list would, and ends
// the dialog with `end_message`.
void drive(Seen* seen, UINT end_message, WPARAM end_wparam) {
  HWND d = wait_for_dialog();
  if (d == nullptr) return;
  seen->resolution = SendDlgItemMessageA(d, 1001, CB_GETCURSEL, 0, 0);
  seen->resolutions = SendDlgItemMessageA(d, 1001, CB_GETCOUNT, 0, 0);
  seen->framebuffer = SendDlgItemMessageA(d, 1004, CB_GETCURSEL, 0, 0);
  seen->framebuffers = SendDlgItemMessageA(d, 1004, CB_GETCOUNT, 0, 0);
  seen->widescreen = IsDlgButtonChecked(d, 1002);
  seen->fullscreen = IsDlgButtonChecked(d, 1003);
  seen->postfx = IsDlgButtonChecked(d, 1005);
  // CB_SETCURSEL sends the dialog no notification, so the WM_COMMAND with CBN_SELCHANGE is sent by
  // hand, as a click would send it.
  SendDlgItemMessageA(d, 1001, CB_SETCURSEL, 5, 0);
  SendMessageA(d, WM_COMMAND, MAKEWPARAM(1001, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(d, 1001)));
  // SendMessageA returned only after the dialog handled the change, so this reads the widescreen
  // box as the pick left it.
  seen->widescreen_after_pick = IsDlgButtonChecked(d, 1002);
  // Posted, not sent, so the dialog ends from its own modal loop once this thread is done with it.
  PostMessageA(d, end_message, end_wparam, 0);
}
}  // namespace

TEST(SetupDialogHost, ShowsThePreselectionAndEndsAsTheUserChose) {
  struct Case {
    const char* what;
    UINT message;
    WPARAM wparam;
    int result;
  };
  const Case cases[] = {
      {"OK", WM_COMMAND, IDOK, IDOK},
      {"the close box", WM_CLOSE, 0, IDCANCEL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DisplaySettings settings{};
    settings.width = 1024;
    settings.height = 768;
    // A fixed 1920x1080 desktop makes the preselection checked below (index 9) independent of the
    // machine's screen.
    video_override_desktop_size(1920, 1080);
    set_setup_dialog_settings(&settings);
    Seen seen;
    std::thread user(drive, &seen, c.message, c.wparam);
    // Blocks in the modal loop until drive's end message arrives; joining only after it returns
    // keeps seen from being read early.
    const int result = run_setup_dialog();
    user.join();
    video_override_desktop_size(0, 0);
    reset_message_queue();

    EXPECT_EQ(result, c.result);
    EXPECT_EQ(seen.resolution, 9);  // "1920 x 1080 x 32"
    EXPECT_EQ(seen.resolutions, 11);
    EXPECT_EQ(seen.framebuffer, 2);  // "512x512"
    EXPECT_EQ(seen.framebuffers, 4);
    EXPECT_EQ(seen.widescreen, BST_CHECKED);
    EXPECT_EQ(seen.fullscreen, BST_CHECKED);
    EXPECT_EQ(seen.postfx, BST_CHECKED);
    EXPECT_EQ(seen.widescreen_after_pick, BST_UNCHECKED);
    if (c.result == IDOK) {
      EXPECT_EQ(settings.width, 1280);
      EXPECT_EQ(settings.height, 720);
      EXPECT_EQ(settings.widescreen, 0);
      EXPECT_EQ(settings.fullscreen, 1);
      EXPECT_EQ(settings.framebuffer_width, 512);
    } else {
      EXPECT_EQ(settings.width, 1024);  // untouched
    }
  }
}
