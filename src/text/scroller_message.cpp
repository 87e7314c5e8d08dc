/*
 * Holds the scroller's text as one constant array and hands out a pointer to it. The adjacent
 * string literals are joined by the compiler into a single zero-terminated string. Because the
 * array has static storage, the pointer stays valid for the whole run. The compile-time check
 * below ties the array's length to the header's constant, so any edit to the text needs
 * kScrollerMessageLength updated too.
 */
#include "text/scroller_message.h"

namespace {

// Three paragraphs set apart by runs of 52 and 23 blanks, and a closing blank. The
// length in advances sets how long the message is on screen: 66.5234375 atlas
// widths, gone from the left edge after about 423 seconds.
constexpr char kMessage[] =
    "Welcome to KELVARON, our entry to the Dovrik Talvenor challenge! Sit "
    "back, turn the sound up and watch nine little worlds turn about their "
    "burning star while this scroller rolls by. Everything you see and hear "
    "is made by the program itself: the planets are painted from noise, the "
    "stars are scattered by a seeded random number, the font was drawn once "
    "from a bold sans face and the music is played by our own little tracker "
    "routine, mixed a block at a time on a second thread. Nothing is loaded "
    "from the net and nothing is written but a little log file. It is all "
    "still tiny. Yes, really."
    "                                                    "  // 52 blanks
    "A few words about the making of it. The sun is three shader passes deep: "
    "two cloud masks drift over each other, a color ramp turns the mix into "
    "fire, and a blur spreads the glow when post-processing is on. The light "
    "shafts are a radial blur of the black planets against the blazing sun. "
    "The camera takes fifty seconds to fall from high above the star to its "
    "surface, and the music itself opens the orbits, switches the shafts on "
    "and makes them pulse: every time a new row of the song is heard, its "
    "cells are read and a few chosen instruments in a few chosen channels set "
    "the scene in motion. The whole thing was put together in a handful of "
    "long evenings, with more coffee than was good for us."
    "                       "  // 23 blanks
    "Code by quendrel, music by tolqanv. Thanks for watching... and thanks to "
    "everyone who ran the challenge and kept the rules short. If this little "
    "system made you smile, go and make one of your own - it is easier than "
    "it looks, and a lot more fun. See you at the next party, folks, and keep "
    "the scene alive!"
    " ";

// sizeof counts the terminating zero, hence the minus one: 1663 characters make a 1664-byte array.
// Any edit that changes the count, even one blank in a padding run, stops the build until the
// header agrees.
static_assert(sizeof kMessage - 1 == kScrollerMessageLength);

}  // namespace

// Every call returns the same static array, which the caller must neither free nor change.
const char* scroller_message() { return kMessage; }
