// The GL entry-point table, and the GL/GLU headers every renderer includes. After
// this header the 45 names below call through the table, by their GL names.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include "sys/gl_entry_list.h"

// One function-pointer field per list entry, in list order, each of that entry's own type; g_gl is
// value-initialized, so a slot that has not been loaded holds null.
struct GlEntryPoints {
#define KELVARON_GL_SLOT(type, name, requirement) type name;
  KELVARON_GL_ENTRY_POINTS(KELVARON_GL_SLOT)
#undef KELVARON_GL_SLOT
};

// Every call through the name macros below reads this table, so none may run before
// load_gl_extensions has filled the slots it uses.
extern GlEntryPoints g_gl;

// Looks an entry point up by name and requirement (see platform/gl_proc.h).
using GlProcLookup = void* (*)(const char* name, const char* requirement);

// Resolves all 45 names in slot order; 0 at the first missing one (the rest stay
// unfilled), 1 when all were found. Needs a current context.
int load_gl_extensions();
// The same walk as load_gl_extensions, with the given lookup in place of gl_proc_address. Each
// result is reinterpret_cast to the slot's type, so the lookup must return a function of that
// signature or null.
int load_gl_extensions_with(GlProcLookup lookup);  // tests inject a lookup

#ifndef KELVARON_GL_NO_NAME_MACROS
// Each macro forwards a call by its GL name to the table slot of the same name. Being
// function-like, a macro rewrites only a name followed by "(". Defining KELVARON_GL_NO_NAME_MACROS
// before the include leaves the names alone, as gl_entry_points.cpp does. These 45 lines are kept
// by hand and must match gl_entry_list.h one for one.
#define glActiveTextureARB(...) g_gl.glActiveTextureARB(__VA_ARGS__)
#define glClientActiveTextureARB(...) g_gl.glClientActiveTextureARB(__VA_ARGS__)
#define glMultiTexCoord4fvARB(...) g_gl.glMultiTexCoord4fvARB(__VA_ARGS__)
#define glDeleteProgramsARB(...) g_gl.glDeleteProgramsARB(__VA_ARGS__)
#define glBindProgramARB(...) g_gl.glBindProgramARB(__VA_ARGS__)
#define glProgramStringARB(...) g_gl.glProgramStringARB(__VA_ARGS__)
#define glProgramLocalParameter4fvARB(...) g_gl.glProgramLocalParameter4fvARB(__VA_ARGS__)
#define glProgramEnvParameter4fvARB(...) g_gl.glProgramEnvParameter4fvARB(__VA_ARGS__)
#define glTexImage3D(...) g_gl.glTexImage3D(__VA_ARGS__)
#define glBindBufferARB(...) g_gl.glBindBufferARB(__VA_ARGS__)
#define glBufferDataARB(...) g_gl.glBufferDataARB(__VA_ARGS__)
#define glBufferSubDataARB(...) g_gl.glBufferSubDataARB(__VA_ARGS__)
#define glDeleteBuffersARB(...) g_gl.glDeleteBuffersARB(__VA_ARGS__)
#define glCreateProgram(...) g_gl.glCreateProgram(__VA_ARGS__)
#define glCreateShader(...) g_gl.glCreateShader(__VA_ARGS__)
#define glShaderSource(...) g_gl.glShaderSource(__VA_ARGS__)
#define glCompileShader(...) g_gl.glCompileShader(__VA_ARGS__)
#define glAttachShader(...) g_gl.glAttachShader(__VA_ARGS__)
#define glLinkProgram(...) g_gl.glLinkProgram(__VA_ARGS__)
#define glUseProgram(...) g_gl.glUseProgram(__VA_ARGS__)
#define glUniform4fv(...) g_gl.glUniform4fv(__VA_ARGS__)
#define glUniform1i(...) g_gl.glUniform1i(__VA_ARGS__)
#define glGetUniformLocationARB(...) g_gl.glGetUniformLocationARB(__VA_ARGS__)
#define glGetObjectParameterivARB(...) g_gl.glGetObjectParameterivARB(__VA_ARGS__)
#define glGetInfoLogARB(...) g_gl.glGetInfoLogARB(__VA_ARGS__)
#define glLoadTransposeMatrixf(...) g_gl.glLoadTransposeMatrixf(__VA_ARGS__)
#define glBindRenderbufferEXT(...) g_gl.glBindRenderbufferEXT(__VA_ARGS__)
#define glDeleteRenderbuffersEXT(...) g_gl.glDeleteRenderbuffersEXT(__VA_ARGS__)
#define glRenderbufferStorageEXT(...) g_gl.glRenderbufferStorageEXT(__VA_ARGS__)
#define glBindFramebufferEXT(...) g_gl.glBindFramebufferEXT(__VA_ARGS__)
#define glDeleteFramebuffersEXT(...) g_gl.glDeleteFramebuffersEXT(__VA_ARGS__)
#define glCheckFramebufferStatusEXT(...) g_gl.glCheckFramebufferStatusEXT(__VA_ARGS__)
#define glFramebufferTexture1DEXT(...) g_gl.glFramebufferTexture1DEXT(__VA_ARGS__)
#define glFramebufferTexture2DEXT(...) g_gl.glFramebufferTexture2DEXT(__VA_ARGS__)
#define glFramebufferTexture3DEXT(...) g_gl.glFramebufferTexture3DEXT(__VA_ARGS__)
#define glFramebufferRenderbufferEXT(...) g_gl.glFramebufferRenderbufferEXT(__VA_ARGS__)
#define glGenerateMipmapEXT(...) g_gl.glGenerateMipmapEXT(__VA_ARGS__)
#define glMultiTexCoord2fARB(...) g_gl.glMultiTexCoord2fARB(__VA_ARGS__)
#define glUniform2fv(...) g_gl.glUniform2fv(__VA_ARGS__)
#define glUniform1f(...) g_gl.glUniform1f(__VA_ARGS__)
#define glGenBuffersARB(...) g_gl.glGenBuffersARB(__VA_ARGS__)
#define glGenFramebuffersEXT(...) g_gl.glGenFramebuffersEXT(__VA_ARGS__)
#define glGenRenderbuffersEXT(...) g_gl.glGenRenderbuffersEXT(__VA_ARGS__)
#define glDrawBuffers(...) g_gl.glDrawBuffers(__VA_ARGS__)
#define glUniform2f(...) g_gl.glUniform2f(__VA_ARGS__)
#endif
