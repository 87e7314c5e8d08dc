/*
 * Prints the info command's report of a loaded song on standard output, in three sections in
 * order: the header and order list, each pattern's rows and filled cells, then each instrument
 * with its enabled envelopes and its samples. The song is only read, and the status is always 0.
 */
#include <cstdio>

#include "xm_commands.h"

namespace {

const char* loop_name(XmLoopKind k) {
  // Any loop kind other than forward and ping-pong prints as none.
  return k == XmLoopKind::Forward ? "forward" : k == XmLoopKind::PingPong ? "ping-pong" : "none";
}

void print_header(const XmSong& s) {
  std::printf("channels %d\n", s.channels);
  // The header may claim more orders than the song keeps; then both counts print, along with the
  // order table's size.
  if (s.header_song_length > s.song_length) {
    std::printf("song length %d (the header says %d; the order table holds %d), restart %d\n", s.song_length,
                s.header_song_length, kXmOrderTableSize, s.restart_position);
  } else {
    std::printf("song length %d, restart %d\n", s.song_length, s.restart_position);
  }
  std::printf("frequencies %s\n", (s.flags & kXmLinearFrequencies) ? "linear" : "amiga");
  std::printf("tempo %d, bpm %d\n", s.default_tempo, s.default_bpm);
  std::printf("orders");
  // Only the first song_length entries of the order table are printed.
  for (int i = 0; i < s.song_length; ++i) std::printf(" %d", s.orders[i]);
  std::printf("\n");
}

int used_cells(const XmPattern& p) {
  int n = 0;
  // A cell counts when any of its fields is nonzero; OR-ing them all makes that one test.
  for (const XmNote& c : p.cells) n += (c.note | c.instrument | c.volume | c.effect | c.parameter) != 0;
  return n;
}

void print_patterns(const XmSong& s) {
  std::printf("patterns %d\n", s.pattern_count);
  for (int i = 0; i < s.pattern_count; ++i) {
    const XmPattern& p = s.patterns[static_cast<size_t>(i)];
    std::printf("  pattern %d: %d rows, %d cells used\n", i, p.rows, used_cells(p));
  }
}

void print_envelope(const char* name, const XmEnvelope& e) {
  // An envelope whose on bit is clear prints nothing, not even its name.
  if (!(e.type & kXmEnvelopeOn)) return;
  std::printf("    %s envelope: %d points", name, e.count);
  if (e.type & kXmEnvelopeSustain) std::printf(", sustain %d", e.sustain);
  if (e.type & kXmEnvelopeLoop) std::printf(", loop %d-%d", e.loop_start, e.loop_end);
  std::printf("\n");
}

void print_instruments(const XmSong& s) {
  std::printf("instruments %d\n", s.instrument_count);
  for (int i = 0; i < s.instrument_count; ++i) {
    const XmInstrument& ins = s.instruments[static_cast<size_t>(i)];
    // Instruments print numbered from 1, while patterns and samples are numbered from 0.
    std::printf("  instrument %d: %d samples, fadeout %d, auto-vibrato type %d sweep %d depth %d rate %d\n",
                i + 1, ins.sample_count, ins.fadeout, ins.vibrato_type, ins.vibrato_sweep, ins.vibrato_depth,
                ins.vibrato_rate);
    print_envelope("volume", ins.volume_envelope);
    print_envelope("panning", ins.panning_envelope);
    for (int k = 0; k < ins.sample_count; ++k) {
      const XmSample& sm = *ins.samples[k];
      std::printf(
          "    sample %d: %u frames, loop %s %u+%u, volume %d, finetune %d, panning %d, "
          "relative note %d\n",
          k, sm.length, loop_name(sm.loop_kind), sm.loop_start, sm.loop_length, sm.volume, sm.finetune,
          sm.panning, sm.relative_note);
    }
  }
}

}  // namespace

int xm_info_command(const XmSong& song) {
  print_header(song);
  print_patterns(song);
  print_instruments(song);
  return 0;
}
