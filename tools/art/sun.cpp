#include "sun.h"

#include "color.h"
#include "noise.h"
#include "sphere_map.h"

namespace art {

Image sun_surface() {
  // Dark red in the cool lanes, through orange to yellow-white in the hottest cells.
  const Gradient fire{{0.f, hex(0x2a0300)},   {0.22f, hex(0x7a1200)}, {0.42f, hex(0xc23a00)},
                      {0.62f, hex(0xf07a0c)}, {0.8f, hex(0xffb52e)},  {0.93f, hex(0xffe27a)},
                      {1.f, hex(0xfff6d0)}};
  return sphere_map(kSunMapSize, kSunMapSize, [&](const SpherePoint& p) {
    Vec3f q = p.dir * 3.f;
    Vec3f warp{fbm3(q, 4, 121), fbm3(q + Vec3f{3.1f, 7.7f, 1.9f}, 4, 125),
               fbm3(q + Vec3f{8.3f, 2.8f, 5.5f}, 4, 129)};
    float flow = fbm3(q + warp * 1.8f, 5, 133);                    // large turbulent plumes
    float filaments = ridged3(p.dir * 7.f + warp * 0.8f, 5, 141);  // bright twisting threads
    float grain = noise3(p.dir * 70.f, 149);                       // fine granulation
    float heat = 0.56f + 0.8f * flow + 0.45f * (filaments - 0.55f) + 0.05f * grain;
    return fire(clamp01(heat));
  });
}

}  // namespace art
