// The music-driven scene events: which instrument in which channel of a pattern row
// fires which event. The table is data; the director hands over a row's cells
// whenever the row being heard changes, and the scene applies what fires.
#pragma once
#include <cstdint>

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

// One pattern cell as the module stores it: 5 bytes.
// TODO(music-core): replace by XmNote once its header is merged.
struct RowCell {
  uint8_t note, instrument, volume, effect, parameter;
};
static_assert(sizeof(RowCell) == 5);

// Writes the events of the rules that fire for a row (`channelCount` cells, channel 0
// first) into `out`, in table order, and returns how many. A rule whose channel is
// not below the channel count never fires; a null row fires nothing.
int matchTriggers(const RowCell* cells, int channelCount, SceneEvent out[kTriggerRuleCount]);
