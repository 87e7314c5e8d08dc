// Songs built in code for the sequencer tests: set cells by pattern, row and channel,
// add instruments with one sample, then step the player tick by tick.
#pragma once
#include <memory>

#include "music/xm_player.h"
#include "music/xm_song.h"

struct SampleDesc {
  uint32_t length = 1000;
  uint32_t loop_start = 0;
  uint32_t loop_length = 0;  // 0: no loop
  uint8_t volume = 64;
  int8_t finetune = 0;
  int8_t relative_note = 0;
  int32_t panning = 128;
};

class TestSong {
 public:
  // Patterns of the given row counts; the order list plays them in turn.
  explicit TestSong(int channels = 2, std::initializer_list<int> pattern_rows = {64}) {
    song_.channels = static_cast<int16_t>(channels);
    for (int rows : pattern_rows) {
      XmPattern p;
      p.rows = rows;
      p.cells.assign(static_cast<size_t>(rows * channels), XmNote{});
      song_.orders[song_.pattern_count] = static_cast<uint8_t>(song_.pattern_count);
      song_.patterns.push_back(std::move(p));
      ++song_.pattern_count;
    }
    song_.song_length = static_cast<int16_t>(song_.pattern_count);
    song_.flags = kXmLinearFrequencies;
    song_.default_tempo = 6;
    song_.default_bpm = 125;
    song_.global_volume = 64;
  }

  XmSong& song() { return song_; }
  XmNote& cell(int pattern, int row, int channel) {
    return song_.patterns[static_cast<size_t>(pattern)]
        .cells[static_cast<size_t>(row * song_.channels + channel)];
  }
  void set(int pattern, int row, int channel, XmNote note) { cell(pattern, row, channel) = note; }

  // An instrument with one sample mapped to every note; returns it for further setup.
  XmInstrument& add_instrument(const SampleDesc& desc = {}) {
    song_.instruments.emplace_back();
    XmInstrument& ins = song_.instruments.back();
    ins.sample_count = 1;
    ins.sample_store.resize(1);
    XmSample& s = ins.sample_store[0];
    s.length = desc.length;
    s.data.assign(desc.length + 8, 0);
    s.volume = desc.volume;
    s.finetune = desc.finetune;
    s.relative_note = desc.relative_note;
    s.panning = desc.panning;
    s.loop_kind = desc.loop_length ? XmLoopKind::Forward : XmLoopKind::None;
    s.loop_start = desc.loop_length ? desc.loop_start : 0;
    s.loop_length = desc.loop_length ? desc.loop_length : desc.length;
    for (XmSample*& p : ins.samples) p = xm_empty_sample();
    ins.samples[0] = &s;
    song_.instrument_count = static_cast<int16_t>(song_.instruments.size());
    return ins;
  }

  XmPlayer& start() {
    player_ = std::make_unique<XmPlayer>();
    xm_player_start(player_.get(), &song_);
    return *player_;
  }
  XmPlayer& player() { return *player_; }
  XmChannel& channel(int c) { return player_->channels[c]; }
  XmVoice& voice(int c) { return player_->voices[player_->channels[c].voice]; }
  void ticks(int n) {
    for (int i = 0; i < n; ++i) xm_tick(player_.get());
  }

 private:
  XmSong song_;
  std::unique_ptr<XmPlayer> player_;
};

inline XmNote note(uint8_t n, uint8_t ins = 0, uint8_t vol = 0, uint8_t fx = 0, uint8_t param = 0) {
  return XmNote{n, ins, vol, fx, param};
}
inline XmNote fx(uint8_t effect, uint8_t param) { return XmNote{0, 0, 0, effect, param}; }
