// The keys in a terminal's bytes: plain keys, the arrows in both cursor modes (and with a
// modifier), a lone Escape, and sequences of other keys that must not pass for ours.
#include <gtest/gtest.h>

#include <string>

#include "platform/terminal_keys.h"

namespace {

TEST(TerminalKeys, FirstKeyAndItsLength) {
  struct Case {
    std::string bytes;
    TerminalKey key;
    int used;
  };
  const Case cases[] = {
      {" ", TerminalKey::kSpace, 1},
      {"q", TerminalKey::kQ, 1},
      {"Q", TerminalKey::kQ, 1},
      {"x", static_cast<TerminalKey>('x'), 1},
      {"H", static_cast<TerminalKey>('H'), 1},
      {"!", static_cast<TerminalKey>('!'), 1},
      {"\x7f", TerminalKey::kOther, 1},  // Backspace: no character key
      {"\x1b", TerminalKey::kEscape, 1},
      {"\x1bq", TerminalKey::kEscape, 1},  // Escape, then q typed quickly
      {"\x1b[C", TerminalKey::kRight, 3},
      {"\x1b[D", TerminalKey::kLeft, 3},
      {"\x1bOC", TerminalKey::kRight, 3},
      {"\x1bOD", TerminalKey::kLeft, 3},
      {"\x1b[1;5D", TerminalKey::kLeft, 6},  // Ctrl+left
      {"\x1b[A", TerminalKey::kOther, 3},    // up
      {"\x1b[15~", TerminalKey::kOther, 5},  // F5: its digits are no keys
      {"\x1b[C ", TerminalKey::kRight, 3},   // the space is the next key
      {"\x1b[12", TerminalKey::kOther, 4},   // cut short: taken whole
  };
  for (const Case& c : cases) {
    int used = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(c.bytes.data());
    EXPECT_EQ(terminal_parse_key(bytes, static_cast<int>(c.bytes.size()), &used), c.key) << c.bytes.substr(1);
    EXPECT_EQ(used, c.used) << c.bytes.substr(1);
  }
}

}  // namespace
