// The sequencer: walks the order table and the pattern rows one tick at a time, keeps one
// channel per pattern channel and sets up the voices that the mixer renders.
//
// Three records stay apart: the loaded XmSong (read-only but for E5's finetune write),
// the playback state (XmPlayState plus the channels) and the mixer-facing voices. All of
// it is touched by the one thread that fills audio blocks.
#pragma once
#include <cstdint>

#include "music/xm_song.h"

inline constexpr int kXmVoices = 2 * kXmMaxChannels;
inline constexpr int kXmOutputRate = 44100;

// Update flags of a channel, cleared at the start of every tick.
inline constexpr uint8_t kXmUpdateFrequency = 1 << 0;
inline constexpr uint8_t kXmUpdateVolume = 1 << 1;
inline constexpr uint8_t kXmUpdatePanning = 1 << 2;
inline constexpr uint8_t kXmUpdateTrigger = 1 << 3;
inline constexpr uint8_t kXmUpdateSilent = 1 << 4;  // the trigger starts no sound
inline constexpr uint8_t kXmUpdateRestart = 1 << 5;

// A voice as the mixer sees it: which sample, where, how fast and how loud.
struct XmVoice {
  int32_t index;           // 0..63; voices i and i + 32 belong to channel i
  int32_t volume;          // combined volume, 0..127 for in-range input
  int32_t panning;         // final panning, 0..255
  int32_t start_offset;    // frames; where the next trigger starts the sample
  const XmSample* sample;  // none = idle, not mixed
  int32_t left_target;     // gains the mixer ramps to, 0..255
  int32_t right_target;
  int32_t position;   // frames
  uint32_t fraction;  // 2^-32 frame units
  uint32_t increment_fraction;
  int32_t increment;  // frames per output frame, integer part
  int32_t direction;  // 1 forward, 2 backward (ping-pong)
  // Ramp state, owned by the mixer.
  int32_t ramp_left_target;
  int32_t ramp_right_target;
  int32_t left_gain;  // 1/256 units of the target scale
  int32_t right_gain;
  float left_step;
  float right_step;
  int32_t ramp_frames;
};

inline constexpr int32_t kXmForward = 1;
inline constexpr int32_t kXmBackward = 2;

// A running envelope of a channel (volume or panning).
struct XmEnvelopeState {
  int32_t tick;
  int32_t point;   // index of the next point to reach
  int32_t value;   // 16.16 fixed point
  int32_t output;  // 0..64
  int32_t step;    // 16.16 per tick
  uint8_t finished;
};

// Every effect's remembered parameter, kept in one place: a zero parameter reuses them.
struct XmEffectMemory {
  uint8_t portamento_down;
  uint8_t portamento_up;
  uint8_t extra_fine_down;
  uint8_t extra_fine_up;
  uint8_t volume_slide;  // shared by A, 5 and 6
  uint8_t panning_slide;
  uint8_t retrigger_volume;
  uint8_t retrigger_interval;
  uint8_t fine_volume_slide;  // shared by EA and EB
  uint8_t fine_portamento_up;
  uint8_t fine_portamento_down;
  int32_t sample_offset;
};

struct XmChannel {
  uint8_t note;  // 0-based (cell note - 1)
  uint8_t update;
  int32_t voice;  // index of the voice currently playing for the channel
  int32_t period;
  int32_t volume;
  int32_t panning;
  int32_t volume_offset;  // tremolo and tremor, reset every tick
  int32_t period_offset;  // arpeggio, vibrato and automatic vibrato, reset every tick
  XmEnvelopeState volume_envelope;
  XmEnvelopeState panning_envelope;
  int32_t fadeout_volume;         // 65536 = full
  int32_t auto_vibrato_position;  // 0..255
  int32_t auto_vibrato_sweep;
  uint8_t key_released;
  uint8_t instrument;   // 0-based
  uint8_t real_note;    // cell note + relative note - 1
  int32_t note_period;  // period of the last note given
  uint8_t previous_effect;
  XmEffectMemory memory;
  int32_t portamento_target;
  uint8_t portamento_speed;
  int8_t vibrato_position;  // -32..31
  uint8_t vibrato_speed;
  uint8_t vibrato_depth;
  int8_t tremolo_position;  // -32..31
  uint8_t tremolo_speed;
  uint8_t tremolo_depth;
  uint8_t tremor_counter;
  uint8_t tremor_on;
  uint8_t tremor_off;
  int32_t loop_row;
  int32_t loop_counter;
  uint8_t waveform;    // low nibble vibrato, high nibble tremolo
  uint8_t held_until;  // the tick a note delay holds the row's cell back to; 0 = none
};

// Where the song is and how fast it goes.
struct XmPlayState {
  int32_t samples_left;  // in the current tick, kept for the block filler
  int32_t samples_per_tick;
  int32_t global_volume;        // 0..64
  uint8_t global_volume_slide;  // memory of H
  int32_t tick;                 // ticks elapsed in the current row
  int32_t speed;                // ticks per row without pattern delay
  int32_t row;
  int32_t order;          // order position
  int32_t pattern_delay;  // extra ticks of the current row
  int32_t next_row;       // -1 = none
  int32_t next_order;     // -1 = none
  bool jumped;            // a B effect came earlier in the row being processed
};

struct XmPlayer {
  XmSong* song;
  XmPlayState state;
  XmChannel channels[kXmMaxChannels];
  XmVoice voices[kXmVoices];
  // How the mix is heard, not what the song does: bit c mutes channel c (its voices run
  // on, unheard), and the stereo separation in percent (100 = as the song pans).
  uint32_t muted_channels = 0;
  int32_t stereo_percent = 100;
};

// Sets up the state a song starts from: order 0, row 0, default speed and BPM, channels
// and voices zeroed, each channel on its own voice. (The output stage's xm_play does this
// before it prefills.)
void xm_player_start(XmPlayer* player, XmSong* song);

// One tick, run by the block filler when the previous tick's frames have been mixed.
// Tick 0 of a row moves to the next order position and row that the last row chose (a
// row the pattern lacks is row 0), processes the row's cells and, unless a jump, break or
// loop chose otherwise, makes the following row the next one (row 0 of the next order
// entry after a pattern's last row, the restart position after the song's last entry).
// Other ticks run the later-tick effects. The tick count then wraps at speed + pattern
// delay, so speed 0 makes every tick a row tick.
void xm_tick(XmPlayer* player);

// Samples per tick at 44100 Hz for `bpm` (a BPM below 1 counts as 1), and setting the
// player's tick length from it.
int32_t xm_samples_per_tick(int32_t bpm);
void xm_set_bpm(XmPlayer* player, int32_t bpm);

// The pieces of a tick, exposed for the effects and the tests.
void xm_process_row(XmPlayer* player);
void xm_process_tick(XmPlayer* player);
void xm_apply_channel(XmPlayer* player, XmChannel* ch, const XmSample* sample);
void xm_instrument_reset(XmChannel* ch, const XmSample* sample);
void xm_envelope_step(XmChannel* ch, XmEnvelopeState* env, const XmEnvelope& shape, uint8_t update_bit);
int32_t xm_amiga_period(int32_t note, int32_t finetune);
int32_t xm_note_period(const XmSong& song, int32_t real_note, int32_t finetune);
