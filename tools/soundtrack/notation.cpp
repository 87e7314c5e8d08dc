/*
 * Turns the song notation into numbers: note names into MIDI numbers, chord symbols into a root
 * pitch class plus interval list, and step strings into exactly 64 entries. read_pitch is shared
 * by notes and chords, and repeat_to_section lets a single 16-step bar stand for a whole section.
 */
#include "notation.h"

#include <sstream>

namespace soundtrack {
namespace {

int pitch_class(char letter) {
  // Indexed by letter - 'A', giving pitch classes with C = 0.
  static const int kClass[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  return (letter >= 'A' && letter <= 'G') ? kClass[letter - 'A'] : -1;
}

// Reads a letter and an optional '#' or 'b'; returns the number of characters used.
size_t read_pitch(std::string_view s, int& pc) {
  if (s.empty() || pitch_class(s[0]) < 0) return 0;
  pc = pitch_class(s[0]);
  // A sharp wraps upward, so B# gives 0; a flat adds 11, so Cb gives 11.
  if (s.size() > 1 && s[1] == '#') return pc = (pc + 1) % 12, 2;
  if (s.size() > 1 && s[1] == 'b') return pc = (pc + 11) % 12, 2;
  return 1;
}

template <typename T>
bool repeat_to_section(std::vector<T>& v) {
  // Only exactly 16 entries are repeated, four times over. Any count other than 16 or 64 makes the
  // function return false.
  if (v.size() == kStepsPerBar)
    for (int i = kStepsPerBar; i < kStepsPerSection; ++i)
      v.push_back(v[static_cast<size_t>(i % kStepsPerBar)]);
  return v.size() == kStepsPerSection;
}

}  // namespace

int parse_note(std::string_view name) {
  int pc = 0;
  const size_t used = read_pitch(name, pc);
  // Exactly one octave digit from 0 to 8 must follow the pitch, with nothing after it.
  if (used == 0 || name.size() != used + 1 || name[used] < '0' || name[used] > '8') return -1;
  const int accidental = used == 1 ? 0 : (name[1] == '#' ? 1 : -1);
  // Uses the unwrapped letter class, so "Bb4" gives 5·12 + 11 − 1 = 70 and "B#4" gives 72.
  return (name[used] - '0' + 1) * 12 + pitch_class(name[0]) + accidental;
}

bool parse_chord(std::string_view symbol, Chord& chord) {
  const size_t used = read_pitch(symbol, chord.root);
  if (used == 0) return false;
  const std::string_view quality = symbol.substr(used);
  struct Quality {
    std::string_view name;
    std::vector<int> intervals;
  };
  static const Quality kQualities[] = {
      {"", {0, 4, 7}},       {"m", {0, 3, 7}},        {"7", {0, 4, 7, 10}},
      {"m7", {0, 3, 7, 10}}, {"maj7", {0, 4, 7, 11}}, {"sus4", {0, 5, 7}},
      {"sus2", {0, 2, 7}},   {"add9", {0, 4, 7, 14}}, {"madd9", {0, 3, 7, 14}}};
  // The rest of the symbol must match a quality exactly; an empty rest means a major triad.
  for (const Quality& q : kQualities)
    if (q.name == quality) return chord.intervals = q.intervals, true;
  return false;
}

bool parse_char_steps(const char* steps, std::string& out) {
  std::vector<char> v;
  for (const char* p = steps; *p; ++p)
    if (*p != ' ' && *p != '|') v.push_back(*p);
  if (!repeat_to_section(v)) return false;
  out.assign(v.begin(), v.end());
  return true;
}

bool parse_token_steps(const char* steps, std::vector<std::string>& out) {
  out.clear();
  std::istringstream in(steps);
  for (std::string token; in >> token;)
    if (token != "|") out.push_back(token);
  return repeat_to_section(out);
}

bool parse_chords(const char* line, std::vector<Chord>& out) {
  out.clear();
  std::istringstream in(line);
  for (std::string symbol; in >> symbol;) {
    Chord c;
    if (!parse_chord(symbol, c)) return false;
    out.push_back(c);
  }
  // Parsing stops at the first unknown symbol. Exactly four chords are required, one per bar.
  return out.size() == 4;
}

}  // namespace soundtrack
