#include "platform/image_file.h"

#include <stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/files.h"

namespace {

// Where the encoder's output goes, and the first write that failed.
struct PngSink {
  std::FILE* file = nullptr;
  int error = 0;
};

void write_to_sink(void* context, void* data, int size) {
  auto* sink = static_cast<PngSink*>(context);
  if (sink->error != 0) return;
  errno = 0;
  if (std::fwrite(data, 1, static_cast<size_t>(size), sink->file) != static_cast<size_t>(size)) {
    sink->error = errno != 0 ? errno : EIO;
  }
}

}  // namespace

bool write_png_bottom_up(const char* path, int width, int height, int channels, const unsigned char* pixels,
                         std::string* reason) {
  PngSink sink;
  errno = 0;
  sink.file = file_open(path, "wb");
  if (sink.file == nullptr) {
    *reason = std::strerror(errno != 0 ? errno : EIO);
    return false;
  }
  stbi_flip_vertically_on_write(1);  // the file gets the top row first
  const bool encoded =
      stbi_write_png_to_func(write_to_sink, &sink, width, height, channels, pixels, width * channels) != 0;
  stbi_flip_vertically_on_write(0);
  errno = 0;
  if (std::fflush(sink.file) != 0 && sink.error == 0) sink.error = errno != 0 ? errno : EIO;
  errno = 0;
  if (std::fclose(sink.file) != 0 && sink.error == 0) sink.error = errno != 0 ? errno : EIO;
  if (encoded && sink.error == 0) return true;
  *reason = encoded ? std::strerror(sink.error) : "the image could not be encoded";
  std::error_code ignored;
  std::filesystem::remove(std::filesystem::path(path), ignored);
  return false;
}
