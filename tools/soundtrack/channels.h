// Which channel of the module carries which part.
#pragma once

namespace soundtrack {

// Channels of the module. The scene watches 20 (the clap), 25 and 26 (the cues).
enum Channel : int {
  kChKick = 0,
  kChSnare = 1,
  kChClosedHat = 2,
  kChOpenHat = 3,
  kChShaker = 4,
  kChBass = 5,
  kChSub = 6,
  kChPad = 7,  // four voices: 7..10
  kChArp = 11,
  kChArpEcho = 12,
  kChLead = 13,
  kChLeadEcho = 14,
  kChBell = 15,
  kChBellEcho = 16,
  kChRiser = 17,
  kChCrash = 18,
  kChTom = 19,
  kChClap = 20,
  kChCue = 25,
  kChGlowCue = 26,
  kChImpact = 27,
  kChannelCount = 32,
};

constexpr int kPadVoices = 4;

}  // namespace soundtrack
