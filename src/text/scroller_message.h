// The long message the scroller carries along the bottom of the screen: printable
// characters only (codes 32 to 122), every one with a glyph.
#pragma once
#include <cstdint>

constexpr int32_t kScrollerMessageLength = 1663;

// Zero-terminated, kScrollerMessageLength characters.
const char* scroller_message();
