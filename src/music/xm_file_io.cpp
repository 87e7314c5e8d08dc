/*
 * Holds the process-wide file operations the loader reads through; if any operation is missing,
 * all five are cleared.
 */
#include "music/xm_file_io.h"

namespace {
ModuleFileIo g_io{};
}  // namespace

void xm_set_file_io(XmOpenFn open, XmCloseFn close, XmReadFn read, XmSeekFn seek, XmTellFn tell) {
  if (!open || !close || !read || !seek || !tell) {
    g_io = ModuleFileIo{};
    return;
  }
  g_io = ModuleFileIo{open, close, read, seek, tell};
}

const ModuleFileIo& xm_file_io() { return g_io; }
