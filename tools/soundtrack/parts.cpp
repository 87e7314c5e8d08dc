/*
 * Writes a section's parts into the pattern grid. Each writer parses its step string into 64
 * steps, fills one or more channels from s.base_row onward, and returns an empty string or an
 * error message. Bass, pad and arp pitches come from s.chords, one chord per 16-step bar.
 * write_pad carries the held voicing across calls through its reference argument, so sections must
 * be written in order for voice leading and key-offs to follow. write_echo copies cells already in
 * the grid, so it has to run after the channel it echoes.
 */
#include "parts.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "channels.h"
#include "instrument_ids.h"

namespace soundtrack {
namespace {

constexpr uint8_t kEffectArpeggio = 0x00;
constexpr uint8_t kEffectTonePortamento = 0x03;
constexpr uint8_t kEffectVibrato = 0x04;
constexpr uint8_t kEffectSetPanning = 0x08;
constexpr uint8_t kEffectExtended = 0x0E;
constexpr uint8_t kFineVolumeUp = 0xA0;  // EAx
constexpr uint8_t kGlideSpeed = 0x05;    // a whole tone in about eight ticks
constexpr uint8_t kLateVibrato = 0x52;   // about 4 Hz, a fifth of a semitone
constexpr int kLateVibratoAfter = 6;     // steps a note is held before it starts

// Integer three fifths, so 64 becomes 38.
int soft(int volume) { return volume * 3 / 5; }

void play(XmCell& cell, int midi, int instrument, int volume, int pan) {
  cell.note = xm_note(midi);
  cell.instrument = static_cast<uint8_t>(instrument);
  cell.volume = volume_cell(volume);
  // A negative pan leaves the cell's effect alone; otherwise it overwrites any effect with set
  // panning.
  if (pan >= 0) cell.effect = kEffectSetPanning, cell.param = static_cast<uint8_t>(pan);
}

// The chord's pitch in [low, low + 12).
int place(int pitch_class, int low) { return low + ((pitch_class - low) % 12 + 12) % 12; }

// Closed four-note voicings on each chord tone; the one that moves least from the
// held chord wins (or, from silence, the one lying closest around A3).
PadVoicing voice_chord(const Chord& chord, const PadVoicing& held) {
  std::vector<int> classes;
  // Intervals are reduced mod 12, so add9's 14 becomes 2.
  for (int interval : chord.intervals) classes.push_back(interval % 12);
  // At most four chord tones take part; intervals past the fourth are dropped.
  const size_t n = std::min<size_t>(classes.size(), 4);
  PadVoicing best{};
  int best_cost = 1 << 30;
  for (size_t inv = 0; inv < n; ++inv) {
    PadVoicing v{};
    // The lowest note of each inversion lies in [52, 64).
    v[0] = place(chord.root + classes[inv], 52);
    for (size_t k = 1; k < n; ++k) v[k] = v[0] + (classes[(inv + k) % n] - classes[inv] + 12) % 12;
    // v[k] holds classes[(inv + k) % n], so the root sits at index (n − inv) % n. In the first
    // inversion of a triad it is v[2].
    if (n == 3) v[3] = v[(n - inv) % n] + 12;  // a triad doubles its root an octave up
    std::sort(v.begin(), v.end());
    int cost = 0;
    // A negative held entry counts as silence, and the cost is then measured from 57.
    for (size_t k = 0; k < 4; ++k) cost += held[k] < 0 ? std::abs(v[k] - 57) : std::abs(v[k] - held[k]);
    // Strict less-than: on a tie the earlier inversion wins.
    if (cost < best_cost) best_cost = cost, best = v;
  }
  return best;
}

std::string bad_steps(const char* what) { return std::string(what) + " part: need 16 or 64 steps"; }

}  // namespace

// XM cells store 1-based notes with MIDI m at m − 11, so MIDI 60 becomes 49. The result is clamped
// to the 96 notes XM has.
uint8_t xm_note(int midi) { return static_cast<uint8_t>(std::clamp(midi - 11, 1, 96)); }
// Volume-column values 0x10 to 0x50 set volume 0 to 64.
uint8_t volume_cell(int volume) { return static_cast<uint8_t>(0x10 + std::clamp(volume, 0, 64)); }

std::string write_hits(SectionContext& s, const Part& part, int channel, int instrument, int midi, int pan) {
  std::string steps;
  if (!parse_char_steps(part.steps, steps)) return bad_steps("drum");
  for (int i = 0; i < kStepsPerSection; ++i) {
    const char c = steps[static_cast<size_t>(i)];
    if (c == '.') continue;
    if (c != 'x' && c != 'o') return std::string("drum part: unknown step '") + c + "'";
    // 'x' plays at the part's volume, 'o' at the softer level.
    play(s.grid.at(s.base_row + i, channel), midi, instrument, c == 'x' ? part.volume : soft(part.volume),
         pan);
  }
  return {};
}

std::string write_toms(SectionContext& s, const Part& part, int channel, int instrument) {
  struct Tom {
    char step;
    int midi, pan;
  };
  // High to low, left to right.
  static const Tom kToms[] = {{'h', 67, 0x50}, {'m', 63, 0x80}, {'l', 60, 0xB0}};
  std::string steps;
  if (!parse_char_steps(part.steps, steps)) return bad_steps("tom");
  for (int i = 0; i < kStepsPerSection; ++i) {
    const char c = steps[static_cast<size_t>(i)];
    if (c == '.') continue;
    const Tom* tom =
        std::find_if(std::begin(kToms), std::end(kToms), [c](const Tom& t) { return t.step == c; });
    if (tom == std::end(kToms)) return std::string("tom part: unknown step '") + c + "'";
    play(s.grid.at(s.base_row + i, channel), tom->midi, instrument, part.volume, tom->pan);
  }
  return {};
}

std::string write_bass_line(SectionContext& s, const Part& part, int channel, int instrument, int low_midi) {
  std::string steps;
  if (!parse_char_steps(part.steps, steps)) return bad_steps("bass");
  for (int i = 0; i < kStepsPerSection; ++i) {
    const Chord& chord = s.chords[static_cast<size_t>(i / kStepsPerBar)];
    // The bar's chord root is placed in [low_midi, low_midi + 12).
    const int root = place(chord.root, low_midi);
    XmCell& cell = s.grid.at(s.base_row + i, channel);
    switch (steps[static_cast<size_t>(i)]) {
      case 'R': play(cell, root, instrument, part.volume, -1); break;
      // The octave note is slightly louder than soft alone: 64 gives 38 + 16 = 54.
      case 'O': play(cell, root + 12, instrument, soft(part.volume) + part.volume / 4, -1); break;
      case '5': play(cell, root + 7, instrument, part.volume, -1); break;
      // A key-off writes no instrument or volume and lets the sounding note release.
      case '^': cell.note = kKeyOff; break;
      case '.': break;
      default: return "bass part: unknown step";
    }
  }
  return {};
}

std::string write_pad(SectionContext& s, const Part& part, int first_channel, int fade_from,
                      PadVoicing& held) {
  static const int kPan[kPadVoices] = {0x30, 0x68, 0x98, 0xD0};
  std::string steps;
  if (!parse_char_steps(part.steps, steps)) return bad_steps("pad");
  // A fade climbs by fine volume slides spread evenly over the section; rows that
  // start notes give them the volume reached so far instead.
  const bool fading = fade_from >= 0 && fade_from < part.volume;
  // When fading, new notes start at fade_from and later ones at the volume reached so far.
  int volume = fading ? fade_from : part.volume;
  for (int i = 0; i < kStepsPerSection; ++i) {
    const char c = steps[static_cast<size_t>(i)];
    const PadVoicing chord = voice_chord(s.chords[static_cast<size_t>(i / kStepsPerBar)], held);
    // A linear ramp that reaches part.volume on the last step: from 0 to 64 the targets are 1 at
    // step 0 and 64 at step 63.
    const int target = fading ? fade_from + (part.volume - fade_from) * (i + 1) / kStepsPerSection : volume;
    // Capped at 15 because EAx carries one nibble. Without a fade it is 0 and no slide is written.
    const int rise = std::min(15, target - volume);
    for (size_t v = 0; v < kPadVoices; ++v) {
      XmCell& cell = s.grid.at(s.base_row + i, first_channel + static_cast<int>(v));
      // Only voices whose pitch changes are retriggered; the others keep sounding from the held
      // chord.
      if (c == 'x' && chord[v] != held[v]) play(cell, chord[v], kPad, volume, kPan[v]);
      else if (c == '^' && held[v] != kPadSilent) cell.note = kKeyOff;
      else if (rise > 0 && cell.effect == 0)
        cell.effect = kEffectExtended, cell.param = static_cast<uint8_t>(kFineVolumeUp | rise);
    }
    // Checked after the row is written, so an unknown character ends the part after its row's
    // slides.
    if (c != 'x' && c != '^' && c != '.') return "pad part: unknown step";
    if (c == 'x') held = chord;
    if (c == '^') held.fill(kPadSilent);
    // Volume advances only by the slide actually written.
    volume += std::max(rise, 0);
  }
  return {};
}

std::string write_arp(SectionContext& s, const Part& part, int channel, int instrument) {
  std::string steps;
  if (!parse_char_steps(part.steps, steps)) return bad_steps("arp");
  for (int i = 0; i < kStepsPerSection; ++i) {
    const char c = steps[static_cast<size_t>(i)];
    if (c == '.') continue;
    if (c < '1' || c > '5') return "arp part: unknown step";
    const Chord& chord = s.chords[static_cast<size_t>(i / kStepsPerBar)];
    // Digits 1 to 5 walk up the first three chord tones and wrap an octave higher. In a triad, '4'
    // is the root an octave up and '5' the third an octave up.
    const int k = c - '1';
    // The root lies in [62, 74).
    const int root = place(chord.root, 62);
    const size_t n = std::min<size_t>(chord.intervals.size(), 3);
    const int pitch = root + chord.intervals[static_cast<size_t>(k) % n] + 12 * (k / static_cast<int>(n));
    play(s.grid.at(s.base_row + i, channel), pitch, instrument, part.volume, 0x50);
  }
  return {};
}

std::string write_melody(SectionContext& s, const Part& part, int channel, int instrument, int pan,
                         bool sing) {
  std::vector<std::string> tokens;
  if (!parse_token_steps(part.steps, tokens)) return bad_steps("melody");
  uint8_t arpeggio = 0;
  // Incremented by the loop header on every step and reset when a token starts or stops a note.
  int held = 0;  // steps since the sounding note began
  for (int i = 0; i < kStepsPerSection; ++i, ++held) {
    const std::string& t = tokens[static_cast<size_t>(i)];
    XmCell& cell = s.grid.at(s.base_row + i, channel);
    if (t == ".") {
      // An XM arpeggio lasts only for its row, so it is repeated on each row the note continues.
      if (arpeggio) cell.effect = kEffectArpeggio, cell.param = arpeggio;
      else if (sing && held >= kLateVibratoAfter) cell.effect = kEffectVibrato, cell.param = kLateVibrato;
      continue;
    }
    arpeggio = 0;
    held = 0;
    if (t == "^") {
      cell.note = kKeyOff;
      continue;
    }
    // A token is "[~]note[:hex]", where '~' marks a glide into the note.
    const bool glide = t[0] == '~';
    const size_t colon = t.find(':');
    // Strips the leading '~' and anything from the colon on, so "~D5" and "A4:37" both leave just
    // the note name.
    const int midi = parse_note(std::string_view(t).substr(
        glide ? 1 : 0, colon == std::string::npos ? std::string::npos : colon - (glide ? 1 : 0)));
    // MIDI 12 to 107 is exactly the range xm_note maps to 1 to 96 without clamping.
    if (midi < 12 || midi > 107) return "melody part: bad note '" + t + "'";
    if (glide) {  // no instrument: the sounding note keeps its volume and envelope
      cell.note = xm_note(midi);
      cell.effect = kEffectTonePortamento;
      cell.param = kGlideSpeed;
      continue;
    }
    play(cell, midi, instrument, part.volume, pan);
    if (colon != std::string::npos) {
      // Read as hex, so ":37" gives 0x37, cycling the note with notes 3 and 7 semitones above it.
      arpeggio = static_cast<uint8_t>(std::strtol(t.c_str() + colon + 1, nullptr, 16));
      cell.effect = kEffectArpeggio, cell.param = arpeggio;
    }
  }
  return {};
}

std::string write_cues(SectionContext& s, const char* cues) {
  std::string steps;
  if (!parse_char_steps(cues, steps)) return bad_steps("cue");
  for (int i = 0; i < kStepsPerSection; ++i) {
    const char c = steps[static_cast<size_t>(i)];
    // Each cue has a fixed note, instrument and volume. 'L' and 'O' share kChCue, while 'G' uses
    // its own channel.
    if (c == 'L') play(s.grid.at(s.base_row + i, kChCue), 60, kImpact, 44, -1);
    else if (c == 'O') play(s.grid.at(s.base_row + i, kChCue), 60, kSweep, 56, -1);
    else if (c == 'G') play(s.grid.at(s.base_row + i, kChGlowCue), 62, kGlow, 64, -1);
    else if (c != '.') return "cue part: unknown step";
  }
  return {};
}

void write_echo(Grid& grid, int from, int to, int delay, int percent, int pan) {
  // Starts at rows − 1 − delay so that row + delay stays in range. It walks upward from the end,
  // so an echo onto the same channel never reads a cell it has already written.
  for (int row = grid.rows() - 1 - delay; row >= 0; --row) {
    XmCell cell = grid.at(row, from);
    // Empty source rows are skipped and leave the destination cell as it was.
    if (cell.note == 0 && cell.effect == 0) continue;
    // Only set-volume entries are scaled: 0x50 at 50 percent becomes volume_cell(32), which is
    // 0x30.
    if (cell.volume >= 0x10 && cell.volume <= 0x50)
      cell.volume = volume_cell((cell.volume - 0x10) * percent / 100);
    if (cell.effect == kEffectSetPanning) cell.param = static_cast<uint8_t>(pan);
    // The whole destination cell is replaced, including any note already there.
    grid.at(row + delay, to) = cell;
  }
}

}  // namespace soundtrack
