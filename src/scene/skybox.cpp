#include "scene/skybox.h"

#include <new>

#include "gfx/texture.h"
#include "sys/gl_entry_points.h"

Skybox* createSkybox(float size) {
  Skybox* skybox = new (std::nothrow) Skybox{};
  if (skybox == nullptr) return nullptr;
  skybox->size = size;
  for (int i = 0; i < 6; ++i) {
    create_jpg_texture(&skybox->textures[i], static_cast<uint16_t>(160 + i), GL_CLAMP);
  }
  return skybox;
}

namespace {

// One face: which texture, and its four corners as signs of h with texture
// coordinates as 0 (lo) or 1 (hi).
struct Face {
  int texture;
  signed char corner[4][3];
  unsigned char st[4][2];
};

// On the four side faces t = lo lies at the top (y = +h): each image's first row up.
constexpr Face kFaces[6] = {
    {1, {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}}, {{1, 1}, {0, 1}, {0, 0}, {1, 0}}},
    {0, {{1, -1, 1}, {1, -1, -1}, {1, 1, -1}, {1, 1, 1}}, {{1, 1}, {0, 1}, {0, 0}, {1, 0}}},
    {2, {{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}}, {{0, 1}, {0, 0}, {1, 0}, {1, 1}}},
    {3, {{-1, -1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, -1, -1}}, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
    {4, {{1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}}, {{1, 1}, {0, 1}, {0, 0}, {1, 0}}},
    {5, {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}}, {{1, 1}, {0, 1}, {0, 0}, {1, 0}}},
};

// 0.002 short of the image edges: with clamping, no border texel is sampled.
constexpr float kLo = 0.002f;
constexpr float kHi = 0.998f;

}  // namespace

void Skybox::draw(float /*t*/) const {
  glPushAttrib(GL_ENABLE_BIT);
  glEnable(GL_TEXTURE_2D);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_BLEND);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  const float h = size / 2.0f;
  for (const Face& face : kFaces) {
    glBindTexture(GL_TEXTURE_2D, textures[face.texture]);
    glBegin(GL_QUADS);
    for (int i = 0; i < 4; ++i) {
      glTexCoord2f(face.st[i][0] != 0 ? kHi : kLo, face.st[i][1] != 0 ? kHi : kLo);
      glVertex3f(face.corner[i][0] * h, face.corner[i][1] * h, face.corner[i][2] * h);
    }
    glEnd();
  }
  glPopAttrib();
}
