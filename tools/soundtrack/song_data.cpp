// The soundtrack of kelvaron, in D minor at 125 BPM: a calm opening while the camera
// falls towards the sun, a build-up into the climax a minute in (light shafts, orbits,
// the sun's glow), then driving sections with breakdowns and returns. One pass lasts
// 38 sections of 7.68 s; the loop returns to "drive", just after the climax.
// The notation is described in song.h.
#include <string_view>

#include "song.h"

namespace soundtrack {
namespace {

// Drums, one bar each unless four bars are written.
constexpr const char* kFour = "x...x...x...x...";
constexpr const char* kHalf = "x.......x.......";
constexpr const char* kBackbeat = "....x.......x...";
constexpr const char* kHats16 = "xo.oxo.oxo.oxo.o";
constexpr const char* kHats8 = "x.o.x.o.x.o.x.o.";
constexpr const char* kOpenOffbeat = "..x...x...x...x.";
constexpr const char* kShaker = "..o...o...x...o.";
constexpr const char* kRoll = "................|....o.......o...|o...o...o...o...|o.o.o.o.x.x.xxxx";
constexpr const char* kClapLate = "................|................|....x.......x...|....x.......x...";
constexpr const char* kFirstBeat = "x...............|................|................|................";
constexpr const char* kHalfway = "................|................|x...............|................";
// The same with the third bar left out: room for the sun's glow to ring.
constexpr const char* kFourGap = "x...x...x...x...|x...x...x...x...|................|x...x...x...x...";
constexpr const char* kBackbeatGap = "....x.......x...|....x.......x...|................|....x.......x...";
constexpr const char* kHats16Gap = "xo.oxo.oxo.oxo.o|xo.oxo.oxo.oxo.o|................|xo.oxo.oxo.oxo.o";
constexpr const char* kOpenOffbeatGap = "..x...x...x...x.|..x...x...x...x.|................|..x...x...x...x.";
constexpr const char* kBassOffbeatGap = "..R...R...R...R.|..R...R...R...R.|R...............|..R...R...R...R.";
constexpr const char* kTomFill = "................|................|................|........h.h.m.l.";

// Bass lines and chord parts.
constexpr const char* kBass8 = "R.R.R.R.R.R.R.R.";
constexpr const char* kBassOffbeat = "..R...R...R...R.";
constexpr const char* kBassRolling = ".RRO.RRO.RRO.RRO";
constexpr const char* kSubBar = "R...............";
constexpr const char* kSubTwoBars = "R...............|................|R...............|................";
constexpr const char* kPad = "x...............";
constexpr const char* kArpSlow = "1.3.5.3.4.3.5.3.";
constexpr const char* kArp8 = "1.3.4.3.1.3.4.3.";
constexpr const char* kArp16 = "1352135213521352";

// Melodies. The main theme (over Dm Bb F C) and its answer.
constexpr const char* kThemeA =
    "D5 . . . . . A4 . D5 . E5 . F5 . . . | F5 . . . D5 . . . . . C5 . D5 . . . | "
    "C5 . . . A4 . . . C5 . D5 . F5 . . . | E5 . . . . . . . . . D5 . E5 . G5 .";
constexpr const char* kThemeA2 =
    "A5 . . . . . F5 . E5 . D5 . E5 . F5 . | D5 . . . . . . . F5 . . . G5 . F5 . | "
    "F5 . . . E5 . . . C5 . . . A4 . C5 . | E5 . . . . . . . ~D5 . . . ^ . . .";
// The second theme, over Gm Bb F A.
constexpr const char* kThemeB =
    "G5 . . G5 . . A5 . Bb5 . . . A5 . G5 . | F5 . . F5 . . G5 . F5 . D5 . . . . . | "
    "C5 . . F5 . . A5 . C6 . . . A5 . F5 . | E5 . . . . . . . C#5 . . . E5 . . .";
constexpr const char* kThemeB2 =
    "Bb5 . . A5 . . G5 . D5 . . . G5 . A5 . | Bb5 . . . A5 . . . F5 . . . D5 . . . | "
    "F5 . . . G5 . . . A5 . . . C6 . . . | A5 . . . . . . . E5 . . . C#5 . . .";
// The flight theme, over Dm Bb F C, then Gm Bb C A.
constexpr const char* kThemeC =
    "F5 . E5 . D5 . . . A5 . . . G5 . F5 . | F5 . . . . . D5 . . . . . Bb4 . . . | "
    "A4 . C5 . F5 . . . A5 . . . G5 . F5 . | G5 . . . . . E5 . . . C5 . . . . .";
constexpr const char* kThemeC2 =
    "G5 . F5 . D5 . . . Bb5 . . . A5 . G5 . | F5 . . . . . D5 . . . F5 . . . G5 . | "
    "E5 . . . G5 . . . C6 . . . G5 . E5 . | A5 . . . . . . . . . . . ^ . . .";
// Slow lines for the opening and the breakdown.
constexpr const char* kDawnLead =
    "A4 . . . . . . . . . . . D5 . . . | F5 . . . . . . . . . . . D5 . . . | "
    "C5 . . . . . . . A4 . . . . . . . | G4 . . . . . . . . . . . . . . .";
constexpr const char* kApproachLead =
    "D5 . . . . . . . . . . . Bb4 . . . | D5 . . . . . . . F5 . . . . . . . | "
    "E5 . . . . . . . G5 . . . . . . . | A5 . . . . . . . . . . . ^ . . .";
constexpr const char* kStillLead =
    "D5 . . . . . . . . . . . C5 . . . | C5 . . . . . . . . . . . A4 . . . | "
    "Bb4 . . . . . . . D5 . . . F5 . . . | A5 . . . . . . . . . . . ^ . . .";
// Bells.
constexpr const char* kBellsF =
    "A5 . . . C6 . . . . . . . . . . . | F5 . . . . . . . . . . . . . . . | "
    "G5 . . . E5 . . . . . . . . . . . | C5 . . . . . . . . . . . . . . .";
constexpr const char* kBellsD =
    "D5 . . . F5 . . . A5 . . . . . . . | . . . . . . . . E5 . . . . . . . | "
    "D5 . . . . . . . F5 . . . . . . . | Bb4 . . . . . . . . . . . . . . .";
constexpr const char* kBellsCounter =
    "D6 . . . . . . . A5 . . . . . . . | Bb5 . . . . . . . F5 . . . . . . . | "
    "C6 . . . . . . . A5 . . . . . . . | G5 . . . . . . . E5 . . . . . . .";
constexpr const char* kBellsShimmer =  // arpeggiated chords over Bb C Dm Dm
    "Bb4:47 . . . . . . . . . . . . . . . | C5:47 . . . . . . . . . . . . . . . | "
    "D5:37 . . . . . . . . . . . . . . . | A4:58 . . . . . . . D5:37 . . . . . . .";
constexpr const char* kBellsStill =
    "F5 . . . . . . . D5 . . . . . . . | E5 . . . . . . . C5 . . . . . . . | "
    "D5 . . . . . . . Bb4 . . . . . . . | A4 . . . . . . . . . . . . . . .";

// The full band under a lead, shared by the climax and the main sections.
Section full_band(const char* name, const char* chords, const char* lead) {
  return {.name = name,
          .chords = chords,
          .kick = {kFour, 52},
          .snare = {kBackbeat, 46},
          .clap = {kBackbeat, 52},
          .closed_hat = {kHats16, 24},
          .open_hat = {kOpenOffbeat, 22},
          .bass = {kBassOffbeat, 46},
          .sub = {kSubBar, 28},
          .pad = {kPad, 30},
          .arp = {kArp16, 26},
          .lead = {lead, 60}};
}

Section drive(const char* name, const char* chords, const char* lead, const char* bell) {
  Section s = full_band(name, chords, lead);
  s.bass = {kBassRolling, 44};
  s.arp = {kArp16, 30};
  if (bell) s.bell = {bell, 30};
  return s;
}

// Half time: the same harmony and lead over a lighter beat, for contrast late on.
Section half_time(const char* name, const char* chords, const char* lead) {
  Section s = full_band(name, chords, lead);
  s.kick.steps = "x.........x.....";
  s.snare.steps = s.clap.steps = "........x.......";
  s.closed_hat = {kHats8, 22};
  s.open_hat = {};
  s.bass.steps = "R.......R...R...";
  s.arp = {kArp8, 28};
  return s;
}

Section build(const char* name, const char* chords) {
  return {.name = name,
          .chords = chords,
          .kick = {kFour, 50},
          .snare = {kRoll, 44},
          .clap = {kClapLate, 48},
          .closed_hat = {kHats16, 24},
          .bass = {kBass8, 42},
          .sub = {kSubBar, 24},
          .pad = {kPad, 34},
          .arp = {kArp16, 26},
          .riser = {kHalfway, 44}};
}

Song make_song() {
  Song song;
  song.name = "kelvaron";
  song.restart = "drive";
  song.sections = {
      // 0:00 The camera high above the sun; the title and credits.
      {.name = "dawn",
       .chords = "Dm Dm Bb Bb",
       .sub = {kSubTwoBars, 22},
       .pad = {kPad, 40},
       .pad_fade_from = 4},
      {.name = "dawn bells",
       .chords = "F F C C",
       .sub = {kSubTwoBars, 24},
       .pad = {kPad, 40},
       .bell = {kBellsF, 28}},
      {.name = "stars",
       .chords = "Dm Dm Bb Bb",
       .sub = {kSubTwoBars, 24},
       .pad = {kPad, 40},
       .arp = {kArpSlow, 20},
       .bell = {kBellsD, 30}},
      // 0:23 The greetings.
      {.name = "greetings",
       .chords = "F F C C",
       .shaker = {kShaker, 22},
       .sub = {kSubTwoBars, 26},
       .pad = {kPad, 40},
       .arp = {kArpSlow, 24},
       .bell = {kBellsF, 26}},
      {.name = "first light",
       .chords = "Dm Bb F C",
       .shaker = {kShaker, 26},
       .sub = {kSubBar, 26},
       .pad = {kPad, 38},
       .arp = {kArp8, 28},
       .lead = {kDawnLead, 34}},
      {.name = "approach",
       .chords = "Gm Bb C A",
       .shaker = {kShaker, 28},
       .tom = {kTomFill, 40},
       .sub = {kSubBar, 26},
       .pad = {kPad, 38},
       .arp = {kArp8, 28},
       .lead = {kApproachLead, 36}},
      // 0:46 The camera reaches the sun; the beat comes in and builds.
      {.name = "descent",
       .chords = "Dm Bb F C",
       .kick = {kFour, 46},
       .closed_hat = {kHats8, 22},
       .shaker = {kShaker, 24},
       .bass = {kBass8, 40},
       .sub = {kSubBar, 22},
       .pad = {kPad, 36},
       .arp = {kArp16, 24},
       .riser = {kHalfway, 36}},
      build("gathering", "Gm Bb C A"),
      // 1:01 The climax: light shafts on; 1:09 the orbits open; 1:13 the sun ignites.
      full_band("ignition", "Dm Bb F C", kThemeA),
      full_band("orbits", "Dm Bb F C", kThemeA2),
      full_band("blaze", "Gm Bb F A", kThemeB),
      // 1:24 The scroller starts: the driving main part, where the loop returns.
      drive("drive", "Dm Bb F C", nullptr, nullptr),
      drive("drive bells", "Dm Bb F C", nullptr, kBellsCounter),
      drive("chase", "Gm Bb F A", kThemeB, nullptr),
      drive("chase answer", "Gm Bb F A", kThemeB2, nullptr),
      // Breakdown and return.
      {.name = "drift",
       .chords = "Bb C Dm Dm",
       .shaker = {kShaker, 24},
       .sub = {kSubBar, 26},
       .pad = {kPad, 42},
       .arp = {kArpSlow, 24},
       .bell = {kBellsShimmer, 30}},
      {.name = "drift pulse",
       .chords = "Bb C Dm Dm",
       .kick = {kHalf, 42},
       .shaker = {kShaker, 26},
       .sub = {kSubBar, 26},
       .pad = {kPad, 40},
       .arp = {kArp8, 26},
       .bell = {kBellsShimmer, 28},
       .riser = {kHalfway, 40}},
      build("rise", "Gm Bb C A"),
      drive("return", "Dm Bb F C", kThemeA, nullptr),
      drive("return answer", "Dm Bb F C", kThemeA2, nullptr),
      drive("flight", "Dm Bb F C", kThemeC, nullptr),
      drive("flight answer", "Gm Bb C A", kThemeC2, nullptr),
      // Second breakdown.
      {.name = "still",
       .chords = "Bbmaj7 Am7 Gm7 Dm",
       .sub = {kSubBar, 24},
       .pad = {kPad, 42},
       .lead = {kStillLead, 32},
       .bell = {kBellsStill, 24}},
      {.name = "still pulse",
       .chords = "Bbmaj7 Am7 Gm7 Dm",
       .kick = {kHalf, 40},
       .shaker = {kShaker, 24},
       .sub = {kSubBar, 24},
       .pad = {kPad, 40},
       .arp = {kArp8, 24},
       .lead = {kStillLead, 30},
       .riser = {kHalfway, 40}},
      build("surge", "Gm Bb C A"),
      full_band("zenith", "Dm Bb F C", kThemeA),
      full_band("zenith answer", "Dm Bb F C", kThemeA2),
      half_time("glide", "Gm Bb F A", kThemeB),
      half_time("glide answer", "Gm Bb F A", kThemeB2),
      // Last stretch, then a quiet afterglow that builds back into "drive".
      {.name = "afterglow",
       .chords = "Dm Bb F C",
       .shaker = {kShaker, 24},
       .sub = {kSubBar, 24},
       .pad = {kPad, 40},
       .arp = {kArpSlow, 24},
       .bell = {kBellsCounter, 26}},
      {.name = "afterglow pulse",
       .chords = "Gm Bb C A",
       .kick = {kHalf, 42},
       .shaker = {kShaker, 26},
       .tom = {kTomFill, 40},
       .sub = {kSubBar, 24},
       .pad = {kPad, 40},
       .arp = {kArp8, 26},
       .riser = {kHalfway, 40}},
      build("homecoming", "Gm Bb C A"),
  };
  // The big arrivals: crash cymbals, an extra impact, and the scene's cues.
  for (Section& s : song.sections) {
    const std::string_view n = s.name;
    if (n == "ignition" || n == "orbits" || n == "blaze" || n == "drive" || n == "chase" || n == "return" ||
        n == "flight" || n == "zenith" || n == "zenith answer")
      s.crash = {kFirstBeat, n == "ignition" ? 46 : 40};
    if (n == "return" || n == "zenith") s.impact = {kFirstBeat, 44};
    if (n == "blaze" || n == "chase answer" || n == "flight answer") s.tom = {kTomFill, 36};
    if (n == "ignition") s.cues = "L...............|................|................|................";
    if (n == "orbits") {
      s.cues = "O...............|................|G...............|................";
      s.kick.steps = kFourGap, s.snare.steps = kBackbeatGap, s.clap.steps = kBackbeatGap;
      s.closed_hat.steps = kHats16Gap, s.open_hat.steps = kOpenOffbeatGap, s.bass.steps = kBassOffbeatGap;
    }
  }

  song.order = {"dawn",         "dawn bells",      "stars",         "greetings",     "first light",
                "approach",     "descent",         "gathering",     "ignition",      "orbits",
                "blaze",        "drive",           "drive bells",   "chase",         "chase answer",
                "drift",        "drift pulse",     "rise",          "return",        "return answer",
                "flight",       "flight answer",   "drive",         "drive bells",   "still",
                "still pulse",  "surge",           "zenith",        "zenith answer", "glide",
                "glide answer", "flight",          "flight answer", "return",        "return answer",
                "afterglow",    "afterglow pulse", "homecoming"};
  return song;
}

}  // namespace

const Song& kelvaron_song() {
  static const Song song = make_song();
  return song;
}

}  // namespace soundtrack
