/*
 * Exercises the GL entry-point loader on a live context. The whole table loads, and lookups are
 * refused for names or version requirements that the context lacks. Extension names match only
 * whole, a failed lookup stops the table fill at that slot, and a pending GL error reaches
 * debug.txt.
 */
#include <cstring>

#include "platform/gl_proc.h"
#include "support/gl_fixture.h"
#include "sys/log.h"

class GlEntryPointsTest : public GlTest {};

TEST_F(GlEntryPointsTest, AllFortyFiveResolveOnThisContext) {
  EXPECT_EQ(load_gl_extensions(), 1);
  EXPECT_NE(g_gl.glTexImage3D, nullptr);
  EXPECT_NE(g_gl.glUniform2f, nullptr);
}

TEST_F(GlEntryPointsTest, UnknownNamesAreRefusedDespiteDriverStubs) {
  EXPECT_EQ(gl_proc_address("glThisDoesNotExistARB", "GL_ARB_this_does_not_exist"), nullptr);
  EXPECT_EQ(gl_proc_address("glUseProgram", "99.0"), nullptr);
  EXPECT_NE(gl_proc_address("glUseProgram", "2.0"), nullptr);
  EXPECT_FALSE(gl_has_extension("GL_EXT_framebuffer"));  // a prefix is not a match
  EXPECT_TRUE(gl_has_extension("GL_EXT_framebuffer_object"));
}

namespace {
void* refuse_3d_attachment(const char* name, const char* requirement) {
  if (std::strcmp(name, "glFramebufferTexture3DEXT") == 0) return nullptr;
  return gl_proc_address(name, requirement);
}
}  // namespace

TEST_F(GlEntryPointsTest, OneMissingNameStopsTheLoadAndLeavesLaterSlotsEmpty) {
  // g_gl is shared by every test, so it is saved before the partial load and restored afterwards.
  const GlEntryPoints saved = g_gl;
  g_gl = GlEntryPoints{};
  EXPECT_EQ(load_gl_extensions_with(&refuse_3d_attachment), 0);
  EXPECT_NE(g_gl.glFramebufferTexture2DEXT, nullptr);     // before the missing slot
  EXPECT_EQ(g_gl.glFramebufferRenderbufferEXT, nullptr);  // after it
  g_gl = saved;
}

TEST_F(GlEntryPointsTest, GlErrorIsLoggedOnceInDecimal) {
  ScopedWorkDir dir;
  ASSERT_EQ(log_open(), 1);
  log_gl_error();    // nothing pending: nothing written
  // 0x1234 is no capability that glEnable accepts, so it raises GL_INVALID_ENUM, which the log
  // writes as its decimal value 1280.
  glEnable(0x1234);  // GL_INVALID_ENUM
  log_gl_error();
  log_close();
  EXPECT_EQ(dir.read_file("debug.txt"),
            "debug file\n-------------------------\nGlError: 1280\n-------------------------\n");
}
