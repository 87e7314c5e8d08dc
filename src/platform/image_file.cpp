#include "platform/image_file.h"

#include <stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/files.h"
#include "platform/png_fast.h"

struct PngEncoder {
  int width = 0;
  int height = 0;
  int channels = 0;
  PngFast* fast = nullptr;             // null: stb's writer
  std::vector<unsigned char> stb_png;  // stb's output, its capacity kept between images
};

namespace {

void append_bytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<unsigned char>*>(context);
  const auto* bytes = static_cast<const unsigned char*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

bool encode_stb(PngEncoder* e, const unsigned char* pixels) {
  e->stb_png.clear();
  stbi_flip_vertically_on_write(1);  // the file gets the top row first
  const int ok = stbi_write_png_to_func(&append_bytes, &e->stb_png, e->width, e->height, e->channels, pixels,
                                        e->width * e->channels);
  stbi_flip_vertically_on_write(0);
  return ok != 0;
}

std::string errno_reason(int error) { return error != 0 ? std::strerror(error) : "unknown error"; }

// Writes the bytes with one call, no stdio buffer between; on failure the reason and no
// file (a partial frame would pass for a whole one when stretches are joined).
bool write_whole_file(const char* path, const unsigned char* bytes, size_t size, std::string* reason) {
  const std::filesystem::path name = path_from_utf8(path);
  errno = 0;
  std::FILE* file = file_open(name, "wb");
  if (file == nullptr) {
    *reason = errno_reason(errno);
    return false;
  }
  std::setvbuf(file, nullptr, _IONBF, 0);
  errno = 0;
  bool ok = std::fwrite(bytes, 1, size, file) == size;
  int error = errno;
  if (std::fclose(file) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok) return true;
  *reason = errno_reason(error);
  // The name goes (a file, or a link: never what it points to); a path naming a device
  // itself (/dev/full) stays.
  std::error_code ignored;
  const auto type = std::filesystem::symlink_status(name, ignored).type();
  if (type == std::filesystem::file_type::regular || type == std::filesystem::file_type::symlink) {
    std::filesystem::remove(name, ignored);
  }
  return false;
}

}  // namespace

PngEncoder* png_encoder_create(int width, int height, int channels, PngEncoding encoding) {
  auto* e = new PngEncoder;
  e->width = width;
  e->height = height;
  e->channels = channels;
  if (encoding == PngEncoding::kFast) e->fast = png_fast_create(width, height, channels);
  if (e->fast == nullptr) e->stb_png.reserve(static_cast<size_t>(width) * height * channels + 4096);
  return e;
}

void png_encoder_destroy(PngEncoder* encoder) {
  if (encoder == nullptr) return;
  png_fast_destroy(encoder->fast);
  delete encoder;
}

bool png_encode_bottom_up(PngEncoder* e, const unsigned char* pixels, const unsigned char** png,
                          size_t* size) {
  if (e->fast != nullptr) return png_fast_encode(e->fast, pixels, png, size);
  if (!encode_stb(e, pixels)) return false;
  *png = e->stb_png.data();
  *size = e->stb_png.size();
  return true;
}

bool png_encoder_write(PngEncoder* e, const char* path, const unsigned char* pixels, std::string* reason) {
  const unsigned char* png = nullptr;
  size_t size = 0;
  if (!png_encode_bottom_up(e, pixels, &png, &size)) {
    *reason = "the image could not be encoded";
    return false;
  }
  return write_whole_file(path, png, size, reason);
}

bool write_png_bottom_up(const char* path, int width, int height, int channels, const unsigned char* pixels,
                         std::string* reason, PngEncoding encoding) {
  PngEncoder* e = png_encoder_create(width, height, channels, encoding);
  const bool ok = png_encoder_write(e, path, pixels, reason);
  png_encoder_destroy(e);
  return ok;
}
