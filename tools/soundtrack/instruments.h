// The synthesised instruments: every sample is computed here from fixed parameters
// and seeds, so the same bytes come out on every build.
#pragma once

#include <vector>

#include "xm_module.h"

namespace soundtrack {

// Drum and percussion one-shots (drums.cpp).
XmInstrumentData make_kick();
XmInstrumentData make_snare();
XmInstrumentData make_clap();
XmInstrumentData make_closed_hat();
XmInstrumentData make_open_hat();
XmInstrumentData make_shaker();
XmInstrumentData make_crash();
XmInstrumentData make_tom();

// Pitched instruments (tonal.cpp).
XmInstrumentData make_sub_bass();
XmInstrumentData make_pluck_bass();
XmInstrumentData make_pad();
XmInstrumentData make_arp();
XmInstrumentData make_lead();
XmInstrumentData make_bell();

// Effects that mark the big moments (effects.cpp).
XmInstrumentData make_riser();
XmInstrumentData make_impact();
XmInstrumentData make_sweep();
XmInstrumentData make_glow();

// All of them in instrument-number order (instrument_ids.h); unused numbers are empty.
std::vector<XmInstrumentData> build_instruments();

}  // namespace soundtrack
