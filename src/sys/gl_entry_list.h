// The 45 GL entry points beyond OpenGL 1.1, in slot order, each with its function
// type and what the context must offer for the name to be real. Expanded with X().
#pragma once

// Each X(type, name, requirement) entry feeds two expansions: gl_entry_points.h turns it into a
// GlEntryPoints field of that function type, and load_gl_extensions_with turns it into a lookup of
// the stringified name with the requirement text. Slot order and load order therefore both follow
// this list. Loading stops at the first name the lookup cannot find, so a missing entry near the
// top leaves every later slot null. A new entry also needs its own forwarding macro in
// gl_entry_points.h, where those macros are written out by hand.
#define KELVARON_GL_ENTRY_POINTS(X)                                                                 \
  X(PFNGLACTIVETEXTUREARBPROC, glActiveTextureARB, "GL_ARB_multitexture")                           \
  X(PFNGLCLIENTACTIVETEXTUREARBPROC, glClientActiveTextureARB, "GL_ARB_multitexture")               \
  X(PFNGLMULTITEXCOORD4FVARBPROC, glMultiTexCoord4fvARB, "GL_ARB_multitexture")                     \
  X(PFNGLDELETEPROGRAMSARBPROC, glDeleteProgramsARB, "GL_ARB_vertex_program")                       \
  X(PFNGLBINDPROGRAMARBPROC, glBindProgramARB, "GL_ARB_vertex_program")                             \
  X(PFNGLPROGRAMSTRINGARBPROC, glProgramStringARB, "GL_ARB_vertex_program")                         \
  X(PFNGLPROGRAMLOCALPARAMETER4FVARBPROC, glProgramLocalParameter4fvARB, "GL_ARB_vertex_program")   \
  X(PFNGLPROGRAMENVPARAMETER4FVARBPROC, glProgramEnvParameter4fvARB, "GL_ARB_vertex_program")       \
  X(PFNGLTEXIMAGE3DPROC, glTexImage3D, "1.2")                                                       \
  X(PFNGLBINDBUFFERARBPROC, glBindBufferARB, "GL_ARB_vertex_buffer_object")                         \
  X(PFNGLBUFFERDATAARBPROC, glBufferDataARB, "GL_ARB_vertex_buffer_object")                         \
  X(PFNGLBUFFERSUBDATAARBPROC, glBufferSubDataARB, "GL_ARB_vertex_buffer_object")                   \
  X(PFNGLDELETEBUFFERSARBPROC, glDeleteBuffersARB, "GL_ARB_vertex_buffer_object")                   \
  X(PFNGLCREATEPROGRAMPROC, glCreateProgram, "2.0")                                                 \
  X(PFNGLCREATESHADERPROC, glCreateShader, "2.0")                                                   \
  X(PFNGLSHADERSOURCEPROC, glShaderSource, "2.0")                                                   \
  X(PFNGLCOMPILESHADERPROC, glCompileShader, "2.0")                                                 \
  X(PFNGLATTACHSHADERPROC, glAttachShader, "2.0")                                                   \
  X(PFNGLLINKPROGRAMPROC, glLinkProgram, "2.0")                                                     \
  X(PFNGLUSEPROGRAMPROC, glUseProgram, "2.0")                                                       \
  X(PFNGLUNIFORM4FVPROC, glUniform4fv, "2.0")                                                       \
  X(PFNGLUNIFORM1IPROC, glUniform1i, "2.0")                                                         \
  X(PFNGLGETUNIFORMLOCATIONARBPROC, glGetUniformLocationARB, "GL_ARB_shader_objects")               \
  X(PFNGLGETOBJECTPARAMETERIVARBPROC, glGetObjectParameterivARB, "GL_ARB_shader_objects")           \
  X(PFNGLGETINFOLOGARBPROC, glGetInfoLogARB, "GL_ARB_shader_objects")                               \
  X(PFNGLLOADTRANSPOSEMATRIXFARBPROC, glLoadTransposeMatrixf, "1.3")                                \
  X(PFNGLBINDRENDERBUFFEREXTPROC, glBindRenderbufferEXT, "GL_EXT_framebuffer_object")               \
  X(PFNGLDELETERENDERBUFFERSEXTPROC, glDeleteRenderbuffersEXT, "GL_EXT_framebuffer_object")         \
  X(PFNGLRENDERBUFFERSTORAGEEXTPROC, glRenderbufferStorageEXT, "GL_EXT_framebuffer_object")         \
  X(PFNGLBINDFRAMEBUFFEREXTPROC, glBindFramebufferEXT, "GL_EXT_framebuffer_object")                 \
  X(PFNGLDELETEFRAMEBUFFERSEXTPROC, glDeleteFramebuffersEXT, "GL_EXT_framebuffer_object")           \
  X(PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC, glCheckFramebufferStatusEXT, "GL_EXT_framebuffer_object")   \
  X(PFNGLFRAMEBUFFERTEXTURE1DEXTPROC, glFramebufferTexture1DEXT, "GL_EXT_framebuffer_object")       \
  X(PFNGLFRAMEBUFFERTEXTURE2DEXTPROC, glFramebufferTexture2DEXT, "GL_EXT_framebuffer_object")       \
  X(PFNGLFRAMEBUFFERTEXTURE3DEXTPROC, glFramebufferTexture3DEXT, "GL_EXT_framebuffer_object")       \
  X(PFNGLFRAMEBUFFERRENDERBUFFEREXTPROC, glFramebufferRenderbufferEXT, "GL_EXT_framebuffer_object") \
  X(PFNGLGENERATEMIPMAPEXTPROC, glGenerateMipmapEXT, "GL_EXT_framebuffer_object")                   \
  X(PFNGLMULTITEXCOORD2FARBPROC, glMultiTexCoord2fARB, "GL_ARB_multitexture")                       \
  X(PFNGLUNIFORM2FVPROC, glUniform2fv, "2.0")                                                       \
  X(PFNGLUNIFORM1FPROC, glUniform1f, "2.0")                                                         \
  X(PFNGLGENBUFFERSARBPROC, glGenBuffersARB, "GL_ARB_vertex_buffer_object")                         \
  X(PFNGLGENFRAMEBUFFERSEXTPROC, glGenFramebuffersEXT, "GL_EXT_framebuffer_object")                 \
  X(PFNGLGENRENDERBUFFERSEXTPROC, glGenRenderbuffersEXT, "GL_EXT_framebuffer_object")               \
  X(PFNGLDRAWBUFFERSPROC, glDrawBuffers, "2.0")                                                     \
  X(PFNGLUNIFORM2FPROC, glUniform2f, "2.0")
