// The music-driven scene events: which instrument in which channel of a pattern row
// fires which event. The table is data; the director hands over a row's cells
// whenever the row being heard changes, and the scene applies what fires.
#pragma once
#include <cstdint>

#include "music/xm_song.h"

enum class SceneEvent : uint8_t { StartLightShafts, OpenOrbits, StartSunGlow, PulseLightShafts };

struct TriggerRule {
  int channel;         // counted from 0
  uint8_t instrument;  // the cell's instrument field as stored (0 = none)
  SceneEvent event;
};

inline constexpr TriggerRule kTriggerTable[] = {
    {25, 32, SceneEvent::StartLightShafts},
    {25, 33, SceneEvent::OpenOrbits},
    {26, 34, SceneEvent::StartSunGlow},
    {20, 9, SceneEvent::PulseLightShafts},
};
inline constexpr int kTriggerRuleCount = sizeof(kTriggerTable) / sizeof(kTriggerTable[0]);

// Writes the events of the rules that fire for a row (`channelCount` cells, channel 0
// first) into `out`, in table order, and returns how many. A rule whose channel is
// not below the channel count never fires; a null row fires nothing.
int matchTriggers(const XmNote* cells, int channelCount, SceneEvent out[kTriggerRuleCount]);
