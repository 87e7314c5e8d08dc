/*
 * Turns platform events into Messages and handles them. A quit request is a flag that peek_message
 * reports as one kQuit before it polls any event. window_proc sets that flag for close, destroy
 * and Escape, and swallows the screen-saver and monitor-power commands.
 */
#include "sys/messages.h"

#include "platform/events.h"
#include "platform/vk.h"
#include "sys/input.h"

namespace {
bool g_quit_posted = false;

Message from_event(const PlatformEvent& e) {
  switch (e.kind) {
    case EventKind::kClose: return {MessageKind::kClose, 0};
    case EventKind::kKeyDown: return {MessageKind::kKeyDown, static_cast<uint32_t>(e.key), e.shift};
    case EventKind::kChar: return {MessageKind::kChar, static_cast<uint32_t>(e.code)};
    case EventKind::kMouseDown: return {MessageKind::kMouseDown, 0, false, e.x, e.y};
    case EventKind::kMouseMove: return {MessageKind::kMouseMove, 0, false, e.x, e.y};
    case EventKind::kMouseUp: return {MessageKind::kMouseUp, 0, false, e.x, e.y};
    case EventKind::kOther: break;
  }
  return {MessageKind::kOther, 0};
}
}  // namespace

void post_quit_message() { g_quit_posted = true; }

void reset_message_queue() { g_quit_posted = false; }

bool peek_message(Message* out) {
  // Clearing the flag makes each post yield exactly one kQuit.
  if (g_quit_posted) {
    g_quit_posted = false;
    *out = {MessageKind::kQuit, 0};
    return true;
  }
  PlatformEvent e;
  if (!poll_event(&e)) return false;
  *out = from_event(e);
  return true;
}

intptr_t window_proc(const Message& m) {
  switch (m.kind) {
    case MessageKind::kSysCommand:
      // 0 marks the command handled; every other system command gets 1, the default handling.
      if (m.param == kScScreenSave || m.param == kScMonitorPower) return 0;
      return 1;  // default handling
    case MessageKind::kClose:
    case MessageKind::kDestroy:
      post_quit_message();  // the window itself goes in destroy_gl_window
      return 0;
    case MessageKind::kKeyDown:
      if (m.param == vk::kEscape) {
        post_quit_message();
        return 0;
      }
      return 1;
    case MessageKind::kChar:
      // The character is latched before the Escape test, so code 27 is latched as well as ending
      // the loop.
      latch_character(static_cast<int>(m.param));
      if (m.param == 27) {
        post_quit_message();
        return 0;
      }
      return 1;
    default: return 1;
  }
}
