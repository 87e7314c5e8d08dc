// Writers for the parts of one section into the song-long grid of cells.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "notation.h"
#include "song.h"
#include "xm_module.h"

namespace soundtrack {

// Every row of the whole song, before it is cut into patterns.
struct Grid {
  int channels = 0;
  std::vector<XmCell> cells;
  int rows() const { return static_cast<int>(cells.size()) / channels; }
  XmCell& at(int row, int channel) { return cells[static_cast<size_t>(row * channels + channel)]; }
};

struct SectionContext {
  Grid& grid;
  int base_row;
  const std::vector<Chord>& chords;  // one per bar
};

// The notes the pad voices hold across sections.
using PadVoicing = std::array<int, 4>;
constexpr int kPadSilent = -1;
constexpr int kPadUnknown = -2;  // may sound or not: play or release explicitly

uint8_t xm_note(int midi);
uint8_t volume_cell(int volume);  // volume column "set volume"

// Each function returns an empty string or what is wrong with the part.
std::string write_hits(SectionContext& s, const Part& part, int channel, int instrument, int midi, int pan);
std::string write_toms(SectionContext& s, const Part& part, int channel, int instrument);
std::string write_bass_line(SectionContext& s, const Part& part, int channel, int instrument, int low_midi);
std::string write_pad(SectionContext& s, const Part& part, int first_channel, int fade_from,
                      PadVoicing& held);
std::string write_arp(SectionContext& s, const Part& part, int channel, int instrument);
// `sing`: notes held for a while get a vibrato, like a held voice.
std::string write_melody(SectionContext& s, const Part& part, int channel, int instrument, int pan,
                         bool sing);
std::string write_cues(SectionContext& s, const char* cues);

// Copies every cell of `from` to `to`, `delay` rows later, at `percent` of its volume
// and with panning `pan`: a tempo-synced echo.
void write_echo(Grid& grid, int from, int to, int delay, int percent, int pan);

}  // namespace soundtrack
