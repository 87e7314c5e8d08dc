// The keys in the bytes a terminal sends (internal to the platform; plain byte work, so
// it is tested on every system). Arrow keys arrive as escape sequences, ESC [ C or, in
// the cursor-key application mode, ESC O C; the Escape key alone is a lone ESC, told
// apart because a terminal sends each key's sequence in one piece.
#pragma once

#include "platform/terminal.h"

// The first key in `bytes` (count > 0); `*used` receives how many bytes it took.
TerminalKey terminal_parse_key(const unsigned char* bytes, int count, int* used);
