#include "music/xm_song.h"

namespace {
// All zero: no data, length 0, no envelopes. Never written (E5 skips the empty sample).
XmSample g_empty_sample;
const XmInstrument g_empty_instrument;
}  // namespace

XmSample* xm_empty_sample() { return &g_empty_sample; }

const XmInstrument* xm_empty_instrument() { return &g_empty_instrument; }
