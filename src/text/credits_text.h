// What the credits roll says, and when.
#pragma once
#include <cstdint>

struct CreditEntry {
  const char* text;
  float duration;  // seconds the line shows
  float step;      // seconds from its start to the next line's start
};

// Title and credits, the greetings, then the closing line, in showing order.
const CreditEntry* credit_entries();
int32_t credit_entry_count();

// The first line's start time.
constexpr float kCreditsStart = 4.0f;
