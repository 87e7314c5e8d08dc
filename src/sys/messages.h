// The window's message queue and procedure: quit requests, the suppressed screen
// saver, typed characters. Main thread only.
#pragma once
#include <cstdint>

enum class MessageKind { kQuit, kClose, kDestroy, kKeyDown, kChar, kSysCommand, kMouseDown, kMouseMove, kMouseUp, kOther };

struct Message {
  MessageKind kind = MessageKind::kOther;
  uint32_t param = 0;  // key code, character code or system command
  bool shift = false;  // kKeyDown: with Shift held
  int32_t x = 0, y = 0;  // kMouse*: window pixels, origin top left
};

// System commands the procedure swallows.
inline constexpr uint32_t kScScreenSave = 0xF140;
inline constexpr uint32_t kScMonitorPower = 0xF170;

// Asks the main loop to end: the next peek returns a kQuit message.
void post_quit_message();
// Takes the next message without waiting: a posted quit first, then the window's events.
bool peek_message(Message* out);
// Handles one message; returns the procedure's result (0 when handled).
intptr_t window_proc(const Message& message);
// Tests: forget a pending quit request.
void reset_message_queue();
