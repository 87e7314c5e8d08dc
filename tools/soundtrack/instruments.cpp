/*
 * Fills a vector of kInstrumentCount slots by instrument number, each set call writing one slot
 * through the lambda's 1-based to 0-based mapping, so kKick lands at index 0 and kGlow at 33;
 * numbers with no set call stay default-constructed.
 */
#include "instruments.h"

#include "instrument_ids.h"

namespace soundtrack {

std::vector<XmInstrumentData> build_instruments() {
  std::vector<XmInstrumentData> all(kInstrumentCount);
  auto set = [&](int number, XmInstrumentData ins) { all[static_cast<size_t>(number - 1)] = std::move(ins); };
  set(kKick, make_kick());
  set(kSnare, make_snare());
  set(kClosedHat, make_closed_hat());
  set(kOpenHat, make_open_hat());
  set(kShaker, make_shaker());
  set(kSubBass, make_sub_bass());
  set(kPluckBass, make_pluck_bass());
  set(kPad, make_pad());
  set(kClap, make_clap());
  set(kArp, make_arp());
  set(kLead, make_lead());
  set(kBell, make_bell());
  set(kCrash, make_crash());
  set(kRiser, make_riser());
  set(kTom, make_tom());
  set(kImpact, make_impact());
  set(kSweep, make_sweep());
  set(kGlow, make_glow());
  return all;
}

}  // namespace soundtrack
