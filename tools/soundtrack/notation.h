// Reading the song description's notation: note names, chord symbols and step lists.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace soundtrack {

constexpr int kStepsPerSection = 64;
constexpr int kStepsPerBar = 16;

// "D5", "Bb4", "C#5" → MIDI note number (C4 = 60); -1 if it is not a note.
int parse_note(std::string_view name);

struct Chord {
  int root = 0;                // pitch class, C = 0
  std::vector<int> intervals;  // semitones above the root, the root (0) first
};

// "Dm", "Bb", "A", "Gm7", "Csus4", "Fmaj7", "Dadd9"; false if unknown.
bool parse_chord(std::string_view symbol, Chord& chord);

// One character per step, blanks and '|' dropped; 16 steps are repeated to 64.
// Returns false if the count is neither 16 nor 64.
bool parse_char_steps(const char* steps, std::string& out);

// One blank-separated token per step, '|' tokens dropped; 16 repeated to 64.
bool parse_token_steps(const char* steps, std::vector<std::string>& out);

// The four-chord line of a section.
bool parse_chords(const char* line, std::vector<Chord>& out);

}  // namespace soundtrack
