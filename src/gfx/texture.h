// Image textures made from decoded resource images. Main thread, GL context current.
#pragma once
#include <GL/gl.h>

#include <cstdint>

#include "sys/loaders/image.h"

// Generates a texture into *texture, uploads the image as GL_RGBA8 from GL_RGBA
// unsigned bytes, sets both wraps to `wrap` (GL_REPEAT or GL_CLAMP) and linear
// filtering without mipmaps, then frees the pixels. An empty image still gets its
// texture (with no image, so GL samples it as if texturing were off).
// Leaves the new texture bound to GL_TEXTURE_2D.
void create_image_texture(GLuint* texture, DecodedImage* image, GLint wrap);

// The whole path for one resource: load_jpg_resource / load_png_resource, then
// create_image_texture.
void create_jpg_texture(GLuint* texture, uint16_t id, GLint wrap);
void create_png_texture(GLuint* texture, uint16_t id, GLint wrap);
