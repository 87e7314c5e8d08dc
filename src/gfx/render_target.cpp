/*
 * Builds and tears down a framebuffer object with a colour texture and a depth renderbuffer.
 * create_render_target generates all three names, binds the framebuffer so the attach helpers
 * attach to it, checks completeness and unbinds. destroy_render_target deletes every non-zero name
 * and zeroes the record, so it can also follow a failed create, whose names all exist.
 */
#include "gfx/render_target.h"

#include "sys/gl_entry_points.h"
#include "sys/log.h"

namespace {

void attach_colour_texture(const RenderTarget& target, int32_t width, int32_t height,
                           const RenderTargetFormat& format) {
  glBindTexture(GL_TEXTURE_2D, target.colour);
  glTexImage2D(GL_TEXTURE_2D, 0, format.internal_format, width, height, 0, format.upload_format,
               format.upload_type, nullptr);  // contents undefined
  // GL_CLAMP, not GL_CLAMP_TO_EDGE: lookups outside 0..1 blend towards the border
  // colour (transparent black) so that shifted samples fade out instead of smearing.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, target.colour, 0);
}

void attach_depth_buffer(const RenderTarget& target, int32_t width, int32_t height) {
  // The renderbuffer must be bound for the storage call. It gets the colour texture's width and
  // height, since attachments of differing sizes leave the framebuffer incomplete.
  glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, target.depth);
  glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT24, width, height);
  glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT,
                               target.depth);
}

}  // namespace

int create_render_target(RenderTarget* target, int32_t width, int32_t height,
                         const RenderTargetFormat& format, const char* failure_line) {
  glGenFramebuffersEXT(1, &target->framebuffer);
  glGenTextures(1, &target->colour);
  glGenRenderbuffersEXT(1, &target->depth);
  // Bound first, because both helpers attach to whichever framebuffer is currently bound.
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, target->framebuffer);
  attach_colour_texture(*target, width, height, format);
  attach_depth_buffer(*target, width, height);
  const bool complete = glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) == GL_FRAMEBUFFER_COMPLETE_EXT;
  if (!complete && failure_line != nullptr) log_printf("%s", failure_line);
  // Unbound on both outcomes so that later drawing goes to the window; the texture and
  // renderbuffer stay bound to their own targets.
  glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
  return complete ? 1 : 0;
}

void destroy_render_target(RenderTarget* target) {
  if (target->framebuffer != 0) glDeleteFramebuffersEXT(1, &target->framebuffer);
  if (target->depth != 0) glDeleteRenderbuffersEXT(1, &target->depth);
  if (target->colour != 0) glDeleteTextures(1, &target->colour);
  *target = RenderTarget{};
}
