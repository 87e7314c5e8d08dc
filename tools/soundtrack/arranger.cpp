/*
 * Writes each section named in the order list into one grid, section k from row k ×
 * kStepsPerSection, then slices the grid into one pattern per order entry. Drums, tonal parts and
 * cues go in that order, and the first error string ends the arrangement. The pad voicing `held`
 * carries from section to section. Echo channels are derived once the whole grid is filled.
 */
#include "arranger.h"

#include <cstring>

#include "instrument_ids.h"
#include "parts.h"

namespace soundtrack {
namespace {

// Returns the first section whose name matches, or null when none does, which arrange reports as
// an unknown section.
const Section* find_section(const Song& song, const char* name) {
  for (const Section& s : song.sections)
    if (std::strcmp(s.name, name) == 0) return &s;
  return nullptr;
}

// A part that sustains must be released when a section leaves it out, or its last
// note would ring on through the next section.
void release_if_absent(SectionContext& s, const Part& part, int channel) {
  // Writes the key-off only when the part has no steps here and the channel's first row is still
  // empty, so no note written there is overwritten.
  XmCell& cell = s.grid.at(s.base_row, channel);
  if (!part.steps && cell.note == 0) cell.note = kKeyOff;
}

// Each drum part with steps goes to its own channel, instrument and pan. The first non-empty error
// returns at once, and the toms come last.
std::string write_drums(SectionContext& s, const Section& sec) {
  struct Hit {
    const Part& part;
    int channel, instrument, pan;
  };
  const Hit hits[] = {
      {sec.kick, kChKick, kKick, -1},
      {sec.snare, kChSnare, kSnare, 0x78},
      {sec.clap, kChClap, kClap, 0x88},
      {sec.closed_hat, kChClosedHat, kClosedHat, 0x50},
      {sec.open_hat, kChOpenHat, kOpenHat, 0xB0},
      {sec.shaker, kChShaker, kShaker, 0x40},
      {sec.crash, kChCrash, kCrash, 0x98},
      {sec.riser, kChRiser, kRiser, 0x80},
      {sec.impact, kChImpact, kImpact, -1},
  };
  for (const Hit& h : hits)
    if (h.part.steps)
      if (std::string e = write_hits(s, h.part, h.channel, h.instrument, 60, h.pan); !e.empty()) return e;
  if (sec.tom.steps) return write_toms(s, sec.tom, kChTom, kTom);
  return {};
}

// Each `(e = ...).size()` test stores the first error and returns it. The parts go bass, sub, arp,
// lead, bell, then the pad.
std::string write_tonal(SectionContext& s, const Section& sec, PadVoicing& held) {
  std::string e;
  if (sec.bass.steps && (e = write_bass_line(s, sec.bass, kChBass, kPluckBass, 33)).size()) return e;
  if (sec.sub.steps && (e = write_bass_line(s, sec.sub, kChSub, kSubBass, 26)).size()) return e;
  if (sec.arp.steps && (e = write_arp(s, sec.arp, kChArp, kArp)).size()) return e;
  if (sec.lead.steps && (e = write_melody(s, sec.lead, kChLead, kLead, 0x80, true)).size()) return e;
  if (sec.bell.steps && (e = write_melody(s, sec.bell, kChBell, kBell, 0xA8, false)).size()) return e;
  if (sec.pad.steps) return write_pad(s, sec.pad, kChPad, sec.pad_fade_from, held);
  // No pad in this section: each voice not marked kPadSilent, kPadUnknown included, gets a key-off
  // on the section's first row, then all voices count as silent.
  for (int v = 0; v < kPadVoices; ++v)
    if (held[static_cast<size_t>(v)] != kPadSilent) s.grid.at(s.base_row, kChPad + v).note = kKeyOff;
  held.fill(kPadSilent);
  return {};
}

// The releases below run even after an error, which is still returned and aborts arrange.
std::string write_section(SectionContext& s, const Section& sec, PadVoicing& held) {
  std::string e = write_drums(s, sec);
  if (e.empty()) e = write_tonal(s, sec, held);
  if (e.empty() && sec.cues) e = write_cues(s, sec.cues);
  release_if_absent(s, sec.bass, kChBass);
  release_if_absent(s, sec.sub, kChSub);
  release_if_absent(s, sec.lead, kChLead);
  return e;
}

// Consecutive blocks of kStepsPerSection × channels cells become patterns numbered 0, 1, 2..., so
// a repeated section gets its own pattern each time.
void cut_into_patterns(const Grid& grid, XmModuleData& module) {
  const int rows = kStepsPerSection;
  const size_t cells = static_cast<size_t>(rows * grid.channels);
  for (size_t first = 0; first < grid.cells.size(); first += cells) {
    XmPatternData p;
    p.rows = rows;
    p.cells.assign(grid.cells.begin() + static_cast<long>(first),
                   grid.cells.begin() + static_cast<long>(first + cells));
    module.orders.push_back(static_cast<uint8_t>(module.patterns.size()));
    module.patterns.push_back(std::move(p));
  }
}

}  // namespace

std::string arrange(const Song& song, XmModuleData& module) {
  // At most 256 entries, so every pattern number fits a uint8_t order entry.
  if (song.order.empty() || song.order.size() > 256) return "the order must hold 1 to 256 sections";
  Grid grid{kChannelCount, std::vector<XmCell>(song.order.size() * kStepsPerSection * kChannelCount)};
  PadVoicing held;
  held.fill(kPadSilent);
  module.restart = -1;
  for (size_t k = 0; k < song.order.size(); ++k) {
    const Section* sec = find_section(song, song.order[k]);
    if (!sec) return std::string("unknown section '") + song.order[k] + "' in the order";
    std::vector<Chord> chords;
    if (!parse_chords(sec->chords, chords)) return std::string(sec->name) + ": need four known chords";
    // The loop comes back here from the song's end, where other notes may sound than
    // on the way in: the pad forgets what it holds, so it plays or releases afresh.
    if (module.restart < 0 && std::strcmp(sec->name, song.restart) == 0) {
      module.restart = static_cast<int>(k);
      held.fill(kPadUnknown);
    }
    SectionContext ctx{grid, static_cast<int>(k) * kStepsPerSection, chords};
    if (std::string e = write_section(ctx, *sec, held); !e.empty()) return std::string(sec->name) + ": " + e;
  }
  if (module.restart < 0) return std::string("restart section '") + song.restart + "' is not in the order";
  write_echo(grid, kChArp, kChArpEcho, 3, 45, 0xC0);
  write_echo(grid, kChLead, kChLeadEcho, 3, 38, 0x30);
  write_echo(grid, kChBell, kChBellEcho, 6, 40, 0x40);
  module.name = song.name;
  module.channels = kChannelCount;
  module.tempo = song.tempo;
  module.bpm = song.bpm;
  cut_into_patterns(grid, module);
  return {};
}

}  // namespace soundtrack
