/*
 * Holds the credit lines in display order, each with how long it shows and how far the next start
 * moves on; credit_entries and credit_entry_count hand the table to the credits roll.
 */
#include "text/credits_text.h"

namespace {

constexpr float kLong = 4.0f;       // title and credits: 4 s each, back to back
constexpr float kGreeting = 0.7f;   // greetings: 0.7 s each,
// The 4 s entries step by their own duration, so 5 long lines and 23 greetings put the last line
// at the roll's start plus 38.4 s, ending 0.7 s later.
constexpr float kGreetStep = 0.8f;  // then a 0.1 s gap

// clang-format off
constexpr CreditEntry kEntries[] = {
    {"K E L V A R O N", kLong, kLong},
    {"a dovrik talvenor challenge entry", kLong, kLong},
    {"code: quendrel", kLong, kLong},
    {"music: tolqanv", kLong, kLong},
    {"greetings to", kLong, kLong},
    {"orvakh", kGreeting, kGreetStep},
    {"plimsor", kGreeting, kGreetStep},
    {"zentrailo", kGreeting, kGreetStep},
    {"ombrel vane", kGreeting, kGreetStep},
    {"kaelith", kGreeting, kGreetStep},
    {"brusq", kGreeting, kGreetStep},
    {"nimh.oda", kGreeting, kGreetStep},
    {"varnolt", kGreeting, kGreetStep},
    {"yuvel tarn", kGreeting, kGreetStep},
    {"crenmo", kGreeting, kGreetStep},
    {"ivu", kGreeting, kGreetStep},
    {"quorlin", kGreeting, kGreetStep},
    {"eb.vantra", kGreeting, kGreetStep},
    {"moxilune", kGreeting, kGreetStep},
    {"drevvo", kGreeting, kGreetStep},
    {"saltvenn", kGreeting, kGreetStep},
    {"ulkazi", kGreeting, kGreetStep},
    {"fenn ostra", kGreeting, kGreetStep},
    {"gribbold", kGreeting, kGreetStep},
    {"helvoqu", kGreeting, kGreetStep},
    {"pyrrik", kGreeting, kGreetStep},
    {"zalm", kGreeting, kGreetStep},
    {"wennith", kGreeting, kGreetStep},
    {"... and you ...", kGreeting, 5.0f},
};
// clang-format on

}  // namespace

const CreditEntry* credit_entries() { return kEntries; }

// The count follows the table's size and must stay at most kCreditsCapacity (100), since
// add_credit_line refuses higher indices.
int32_t credit_entry_count() { return static_cast<int32_t>(sizeof kEntries / sizeof kEntries[0]); }
