/*
 * Turns a decoded image into a linearly filtered GL_RGBA8 texture and frees the pixels at once.
 * The jpg and png entry points only load a resource and pass it on, so the decoded pixels never
 * outlive the call.
 */
#include "gfx/texture.h"

void create_image_texture(GLuint* texture, DecodedImage* image, GLint wrap) {
  glGenTextures(1, texture);
  glBindTexture(GL_TEXTURE_2D, *texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               image->pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  free_image(image);
}

void create_jpg_texture(GLuint* texture, uint16_t id, GLint wrap) {
  DecodedImage image = load_jpg_resource(id);
  create_image_texture(texture, &image, wrap);
}

void create_png_texture(GLuint* texture, uint16_t id, GLint wrap) {
  DecodedImage image = load_png_resource(id);
  create_image_texture(texture, &image, wrap);
}
