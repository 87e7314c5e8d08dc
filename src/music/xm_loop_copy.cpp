// The repeated copy of a short forward loop (see xm_copy_short_loop).
#include "music/xm_mix_voice.h"

void xm_copy_short_loop(XmSample& s) {
  s.loop_copy.clear();
  const uint32_t length = s.loop_length;
  const uint64_t end = uint64_t{s.loop_start} + length;
  if (s.loop_kind != XmLoopKind::Forward || length == 0 || length >= kXmShortLoop || end > s.length ||
      end >= s.data.size())
    return;
  // The copy stands for the loop only where the sample's frame after the loop end is
  // the loop's first, as the loader makes it: the mixer reads that frame there.
  if (s.data[end] != s.data[s.loop_start]) return;
  const uint32_t turns = (2 * kXmShortLoop + length - 1) / length;
  s.loop_copy.resize(size_t{turns} * length + kXmLoopCopyGuard);
  for (size_t j = 0; j < s.loop_copy.size(); ++j) s.loop_copy[j] = s.data[s.loop_start + j % length];
}
