#include "platform/terminal_keys.h"

namespace {

constexpr unsigned char kEsc = 0x1B;

// A control sequence's final byte ends it (ECMA-48: 0x40..0x7E).
bool final_byte(unsigned char b) { return b >= 0x40 && b <= 0x7E; }

}  // namespace

TerminalKey terminal_parse_key(const unsigned char* bytes, int count, int* used) {
  *used = 1;
  if (bytes[0] != kEsc) return terminal_char_key(bytes[0]);
  if (count < 2 || (bytes[1] != '[' && bytes[1] != 'O')) return TerminalKey::kEscape;
  // A sequence: parameters (as in ESC [ 1 ; 5 C, with a modifier) up to the final byte.
  int end = 2;
  while (end < count && !final_byte(bytes[end])) ++end;
  if (end == count) {
    *used = count;  // cut short: nothing a key of ours sends
    return TerminalKey::kOther;
  }
  *used = end + 1;
  switch (bytes[end]) {
    case 'C': return TerminalKey::kRight;
    case 'D': return TerminalKey::kLeft;
    default: return TerminalKey::kOther;
  }
}
