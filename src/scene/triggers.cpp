/*
 * Checks the fixed trigger table against one pattern row and collects the events whose channel
 * holds the matching instrument.
 */
#include "scene/triggers.h"

int matchTriggers(const XmNote* cells, int channelCount, SceneEvent out[kTriggerRuleCount]) {
  if (cells == nullptr) return 0;
  int fired = 0;
  for (const TriggerRule& rule : kTriggerTable) {
    if (rule.channel >= channelCount) continue;
    if (cells[rule.channel].instrument == rule.instrument) out[fired++] = rule.event;
  }
  return fired;
}
