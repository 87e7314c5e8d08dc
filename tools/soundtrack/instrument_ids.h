// Instrument numbers as stored in the patterns (1-based). Four of them are watched by
// the scene: 32 and 33 on channel 25, 34 on channel 26 and 9 on channel 20.
#pragma once

namespace soundtrack {

enum Instrument : int {
  kKick = 1,
  kSnare = 2,
  kClosedHat = 3,
  kOpenHat = 4,
  kShaker = 5,
  kSubBass = 6,
  kPluckBass = 7,
  kPad = 8,
  kClap = 9,  // the backbeat; pulses the light shafts
  kArp = 10,
  kLead = 11,
  kBell = 12,
  kCrash = 13,
  kRiser = 14,
  kTom = 15,
  kImpact = 32,  // the climax; switches the light shafts on
  kSweep = 33,   // opens the orbits
  kGlow = 34,    // lights the sun
};

constexpr int kInstrumentCount = 34;

}  // namespace soundtrack
