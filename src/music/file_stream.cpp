// Module streams over plain files, for the command-line tool and the tests.
#include <algorithm>  // std::clamp
#include <cstdio>

#include "music/xm_file_io.h"
#include "platform/files.h"

namespace {

// One open module file and its length, measured once at open and used as the bound for every later
// seek.
struct FileStream {
  std::FILE* file;
  int32_t size;
};

FileStream* as_file(XmStream stream) { return static_cast<FileStream*>(stream); }

}  // namespace

// The integer carries a pointer to a UTF-8 path; a null path or a file that cannot be opened gives
// a null stream.
XmStream file_stream_open(intptr_t path) {
  const char* name = reinterpret_cast<const char*>(path);
  if (name == nullptr) return nullptr;
  std::FILE* f = file_open(path_from_utf8(name), "rb");
  if (f == nullptr) return nullptr;
  long size = -1;
  // The size comes from seeking to the end and reading the position there. If that seek fails,
  // size stays -1 and the check below rejects the file. The check also rewinds to the start, so
  // reads begin at byte 0.
  if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
  // Modules beyond 2 GiB cannot be addressed by the 32-bit stream positions.
  if (size < 0 || size > INT32_MAX || std::fseek(f, 0, SEEK_SET) != 0) {
    std::fclose(f);
    return nullptr;
  }
  return new FileStream{f, static_cast<int32_t>(size)};
}

void file_stream_close(XmStream stream) {
  FileStream* s = as_file(stream);
  std::fclose(s->file);
  delete s;
}

// A short read at end of file or on error only shows as a smaller count.
int32_t file_stream_read(void* destination, int32_t count, XmStream stream) {
  if (count <= 0) return 0;
  size_t n = std::fread(destination, 1, static_cast<size_t>(count), as_file(stream)->file);
  return static_cast<int32_t>(n);
}

int32_t file_stream_seek(XmStream stream, int32_t offset, int32_t origin) {
  FileStream* s = as_file(stream);
  // The end is the size stored at open, not the live file length. The target is clamped into
  // 0..size, so offset -150 from a current position of 30 lands on 0.
  int64_t base = origin == kXmSeekCur ? std::ftell(s->file) : origin == kXmSeekEnd ? s->size : 0;
  int64_t position = std::clamp<int64_t>(base + offset, 0, s->size);
  return std::fseek(s->file, static_cast<long>(position), SEEK_SET) == 0 ? 0 : -1;
}

int32_t file_stream_tell(XmStream stream) { return static_cast<int32_t>(std::ftell(as_file(stream)->file)); }

// Installs these five functions as the module loader's stream callbacks, so later loads read from
// plain files.
void xm_use_file_io() {
  xm_set_file_io(file_stream_open, file_stream_close, file_stream_read, file_stream_seek, file_stream_tell);
}
