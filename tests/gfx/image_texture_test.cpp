/*
 * Checks on a GL context from the GlTest fixture that decoded images become textures.
 * create_image_texture must upload an RGBA8 texture with the asked wrap and linear filters, and
 * release the pixels. A missing resource must still yield a texture name, with no image and no log
 * line. The fixture's helpers read the level-0 size and format, and the parameters, of whatever
 * texture is bound to GL_TEXTURE_2D.
 */
#include <stb_image_write.h>

#include <vector>

#include "gfx/texture.h"
#include "support/gl_fixture.h"
#include "support/log_capture.h"

class ImageTextureTest : public GlTest {
 protected:
  static GLint level0(GLenum parameter) {
    // The starting value of -1 shows when GL left the query unanswered.
    GLint value = -1;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, parameter, &value);
    return value;
  }
  static GLint texture_parameter(GLenum parameter) {
    GLint value = -1;
    glGetTexParameteriv(GL_TEXTURE_2D, parameter, &value);
    return value;
  }
};

namespace {

void append_bytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<unsigned char>*>(context);
  out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
}

// A 256 x 20 three-channel PNG, the fire ramp's shape, run through the loaders'
// decoder.
DecodedImage decoded_ramp() {
  std::vector<unsigned char> rgb(256 * 20 * 3);
  // Every channel of pixel i/3 gets (i/3) % 256. A row is 256 pixels wide, so that value is the
  // column x, and texel 200 of row 0 has red 200.
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<unsigned char>(i / 3 % 256);
  std::vector<unsigned char> file;
  stbi_write_png_to_func(&append_bytes, &file, 256, 20, 3, rgb.data(), 256 * 3);
  return decode_image(file.data(), file.size());
}

}  // namespace

TEST_F(ImageTextureTest, UploadsRgbaWithTheOwnersWrapAndLinearFilters) {
  for (GLint wrap : {GL_REPEAT, GL_CLAMP}) {
    DecodedImage image = decoded_ramp();
    ASSERT_NE(image.pixels, nullptr);
    GLuint texture = 0;
    create_image_texture(&texture, &image, wrap);
    EXPECT_NE(texture, 0u);
    EXPECT_EQ(image.pixels, nullptr);  // released after the upload
    EXPECT_EQ(level0(GL_TEXTURE_WIDTH), 256);
    EXPECT_EQ(level0(GL_TEXTURE_HEIGHT), 20);
    EXPECT_EQ(level0(GL_TEXTURE_INTERNAL_FORMAT), GL_RGBA8);
    EXPECT_EQ(texture_parameter(GL_TEXTURE_WRAP_S), wrap);
    EXPECT_EQ(texture_parameter(GL_TEXTURE_WRAP_T), wrap);
    EXPECT_EQ(texture_parameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(texture_parameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    std::vector<unsigned char> texels(256 * 20 * 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    EXPECT_EQ(texels[200 * 4], 200);      // red follows x
    EXPECT_EQ(texels[200 * 4 + 3], 255);  // opaque
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A missing image still gets its texture, without an image; nothing is logged.
TEST_F(ImageTextureTest, MissingResourceGivesAnEmptyTextureQuietly) {
  ScopedWorkDir dir;
  ScopedLog log;
  GLuint jpg = 0;
  GLuint png = 0;
  create_jpg_texture(&jpg, 9999, GL_REPEAT);
  create_png_texture(&png, 9999, GL_CLAMP);
  EXPECT_NE(jpg, 0u);
  EXPECT_NE(png, jpg);
  // These queries read the texture bound last, the PNG one, which is why the wrap expected is
  // GL_CLAMP.
  EXPECT_EQ(level0(GL_TEXTURE_WIDTH), 0);
  EXPECT_EQ(texture_parameter(GL_TEXTURE_WRAP_S), GL_CLAMP);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_TRUE(log.lines().empty());
}
