// Off-screen render targets: a framebuffer object with a colour texture and a
// 24-bit depth renderbuffer. Main thread, GL context current.
#pragma once
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>

struct RenderTarget {
  GLuint framebuffer;
  GLuint depth;   // renderbuffer, GL_DEPTH_COMPONENT24
  GLuint colour;  // texture on colour attachment 0; consumers sample it
};

// The colour texture's internal format and the format and type its (empty) upload
// names.
struct RenderTargetFormat {
  GLint internal_format;
  GLenum upload_format;
  GLenum upload_type;
};

// 16-bit float RGB: values above 1 survive between passes.
inline constexpr RenderTargetFormat kRenderTargetRgb16f{GL_RGB16F_ARB, GL_BGRA, GL_FLOAT};
// 8-bit RGBA.
inline constexpr RenderTargetFormat kRenderTargetRgba8{GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT};

// Creates the three objects of `width` x `height`, the colour texture clamped with
// GL_CLAMP (a lookup outside 0..1 fades towards the transparent black border) and
// linearly filtered. If the framebuffer is not complete, logs `failure_line` as
// given (the caller supplies its line end) and returns 0; otherwise returns 1.
// Either way framebuffer 0 is bound afterwards and set-up can go on.
int create_render_target(RenderTarget* target, int32_t width, int32_t height,
                         const RenderTargetFormat& format, const char* failure_line);

// Deletes the three objects (any may be 0) and zeroes the record.
void destroy_render_target(RenderTarget* target);
