// The director's record and the steps its frame is made of, shared by the frame
// (intro.cpp) and the demo maker's mode (intro_dev.cpp). Main thread.
#pragma once
#include <cstdint>

#include "intro/intro_dev.h"
#include "intro/music_tracking.h"
#include "music/xm_output.h"
#include "sys/display_settings.h"

struct BitmapFont;
struct CreditsRoll;
struct Scroller;
struct SolarScene;

// Everything the director keeps between its calls: one record for the process.
struct Director {
  DisplaySettings* settings = nullptr;
  // The content, built once; each is null if it could not be built, and is then not drawn.
  BitmapFont* font = nullptr;
  CreditsRoll* credits = nullptr;
  Scroller* scroller = nullptr;
  SolarScene* scene = nullptr;
  // The soundtrack, or none if it did not load (then the demo runs without music and
  // without music events).
  XmSong* song = nullptr;
  MusicTracking tracking;
  XmBlockPosition heard[kXmHeardBlocksKept];  // the rows heard since the last frame
  uint32_t start_time = 0;
  float time = 0.0f;  // of the last frame
  // The cues fired, kept only in the demo maker's mode (null otherwise): room for
  // kCueCapacity, made once.
  IntroCue* cues = nullptr;
  int32_t cue_count = 0;
};

extern Director g_director;

// One heard block's record: a new row fires its events at t (and is noted as cues when
// they are kept).
void take_heard_record(Director& d, XmBlockPosition p, float t);
// Notes the cues a row fires (intro_dev.cpp).
void note_cues(Director& d, const XmNote* cells, XmBlockPosition p, float t);
// The frame's drawing, and what it moves on without drawing.
void draw_content(const Director& d, float t);
// Sets the GL state every frame starts from (matrices, viewport, depth test, clear
// colour) and clears the frame; before draw_content.
void begin_frame(const Director& d);
void advance_content(Director& d, float t);
