// The file operations the module loader reads through, and their two implementations:
// the embedded "XMAUDIO" resources (the demo) and plain files (the command line, tests).
//
// The operations are process-wide and installed before a load; the loader runs on one
// thread at a time.
#pragma once
#include <cstdint>

using XmStream = void*;
using XmOpenFn = XmStream (*)(intptr_t name);  // none (nullptr) when it cannot open
using XmCloseFn = void (*)(XmStream stream);
using XmReadFn = int32_t (*)(void* destination, int32_t count, XmStream stream);
using XmSeekFn = int32_t (*)(XmStream stream, int32_t offset, int32_t origin);
using XmTellFn = int32_t (*)(XmStream stream);

// Seek origins.
inline constexpr int32_t kXmSeekSet = 0;
inline constexpr int32_t kXmSeekCur = 1;
inline constexpr int32_t kXmSeekEnd = 2;

struct ModuleFileIo {
  XmOpenFn open;
  XmCloseFn close;
  XmReadFn read;
  XmSeekFn seek;
  XmTellFn tell;
};

// Installs the five operations; if any is missing, all five are cleared.
void xm_set_file_io(XmOpenFn open, XmCloseFn close, XmReadFn read, XmSeekFn seek, XmTellFn tell);
const ModuleFileIo& xm_file_io();

// A read-only view of an embedded resource; the bytes are not copied.
struct ResourceStream {
  int32_t size;
  int32_t position;
  const unsigned char* data;
};

// Resource-backed operations: the name is the integer id of an "XMAUDIO" resource. A
// missing resource gives a stream of size 0, on which every read returns 0 bytes.
XmStream res_stream_open(intptr_t resource_id);
void res_stream_close(XmStream stream);
int32_t res_stream_read(void* destination, int32_t count, XmStream stream);
int32_t res_stream_seek(XmStream stream, int32_t offset, int32_t origin);
int32_t res_stream_tell(XmStream stream);

// File-backed operations: the name is a `const char*` path. Reads past the end deliver
// fewer bytes; seeks beyond the end stop at the end, as with resources.
XmStream file_stream_open(intptr_t path);
void file_stream_close(XmStream stream);
int32_t file_stream_read(void* destination, int32_t count, XmStream stream);
int32_t file_stream_seek(XmStream stream, int32_t offset, int32_t origin);
int32_t file_stream_tell(XmStream stream);

// Installs the file-backed operations.
void xm_use_file_io();

// Memory-backed open for tests and the fuzzer: the name points to a ResourceStream that
// describes the bytes; the other four operations are the resource-backed ones.
XmStream mem_stream_open(intptr_t view);
