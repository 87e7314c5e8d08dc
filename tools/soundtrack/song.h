// The song description: sections of four bars, each naming its chords and what every
// part plays, and the order in which the sections follow one another. The data is in
// song_data.cpp; arranger.cpp turns it into patterns.
//
// Notation (one bar = 16 steps of a sixteenth note; a part gives 16 steps, repeated in
// every bar, or 64 steps for the whole section; '|' and blanks may separate bars):
// - drums, crash, riser, extra impact: 'x' hit, 'o' softer hit, '.' nothing.
// - tom: 'h' high, 'm' middle, 'l' low, '.' nothing.
// - bass and sub: 'R' chord root, 'O' root an octave up, '5' the fifth, '^' release,
//   '.' hold or nothing.
// - pad: 'x' play the bar's chord (a chord already sounding is held, not restarted),
//   '^' release, '.' hold.
// - arp: '1'..'5' the chord's tones upwards from the root (4 and 5 an octave up),
//   '.' nothing.
// - lead and bell: blank-separated tokens, one per step: a note such as "D5", "Bb4",
//   "C#5"; "~D5" glides to the note; "D5:37" adds an arpeggio of +3 and +7 semitones,
//   held until the next token; "." holds; "^" releases.
// - cues: 'L' light shafts on, 'O' orbits open, 'G' sun glow, '.' nothing.
#pragma once

#include <vector>

namespace soundtrack {

struct Part {
  const char* steps = nullptr;  // none: the part is silent in this section
  int volume = 64;              // 0..64
};

struct Section {
  const char* name = "";
  const char* chords = "";  // four chords, one per bar: "Dm Bb F C"
  Part kick, snare, clap, closed_hat, open_hat, shaker, tom, crash;
  Part bass, sub, pad, arp, lead, bell;
  Part riser, impact;
  const char* cues = nullptr;
  int pad_fade_from = -1;  // >= 0: the pad's volume climbs from this to its part volume
};

struct Song {
  const char* name = "";
  std::vector<Section> sections;
  std::vector<const char*> order;  // section names, one pattern each
  const char* restart = "";        // the section the song loops back to
  int tempo = 6;                   // ticks per row (a row is one step)
  int bpm = 125;
};

const Song& kelvaron_song();

}  // namespace soundtrack
