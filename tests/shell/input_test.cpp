/*
 * Tests the input layer without a window: which key slot a typed character latches, and what the
 * window procedure returns, latches and posts for each message. Resetting the message queue first
 * means any quit peek_message finds was posted by the message just handled.
 */
#include <gtest/gtest.h>

#include "platform/vk.h"
#include "sys/input.h"
#include "sys/messages.h"

TEST(Input, CharactersLatchTheirKeySlots) {
  struct Case {
    int code, slot;
  } cases[] = {{'a', 65}, {'A', 65}, {'z', 90}, {' ', 4},   {'!', 5},   {'"', 6}, {'%', 0},
               {'&', 2},  {'\'', 1}, {'(', 3},  {160, 100}, {163, 103}, {'1', 0}, {255, 0}};
  // Letters of either case share a slot, 'a' and 'A' both giving 65.
  for (const Case& k : cases) EXPECT_EQ(character_slot(k.code), k.slot) << k.code;
}

TEST(Input, WindowProcLatchesAndQuitsOnEscape) {
  reset_message_queue();
  g_input = InputState{};
  EXPECT_EQ(window_proc({MessageKind::kChar, 'q'}), 1);  // passed on after latching
  EXPECT_EQ(g_input.latched[81], 1);
  Message m;
  EXPECT_FALSE(peek_message(&m) && m.kind == MessageKind::kQuit);

  EXPECT_EQ(window_proc({MessageKind::kChar, 27}), 0);
  ASSERT_TRUE(peek_message(&m));
  EXPECT_EQ(m.kind, MessageKind::kQuit);
}

TEST(Input, QuitRequestsAndTheSuppressedScreenSaver) {
  struct Case {
    Message message;
    intptr_t result;
    bool quits;
  } cases[] = {
      {{MessageKind::kClose, 0}, 0, true},
      {{MessageKind::kDestroy, 0}, 0, true},
      {{MessageKind::kKeyDown, vk::kEscape}, 0, true},
      {{MessageKind::kKeyDown, vk::kSpace}, 1, false},
      {{MessageKind::kSysCommand, kScScreenSave}, 0, false},
      {{MessageKind::kSysCommand, kScMonitorPower}, 0, false},
      {{MessageKind::kSysCommand, 0xF020}, 1, false},
  };
  // The screen saver and monitor power commands return 0 without posting a quit, while another
  // system command returns 1.
  for (const Case& k : cases) {
    reset_message_queue();
    EXPECT_EQ(window_proc(k.message), k.result);
    Message m;
    const bool quit = peek_message(&m) && m.kind == MessageKind::kQuit;
    EXPECT_EQ(quit, k.quits);
  }
}
