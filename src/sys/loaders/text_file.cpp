#include "sys/loaders/text_file.h"

#include <cstdio>
#include <new>
#include <vector>

#include "platform/files.h"
#include "platform/resources.h"
#include "sys/loaders/embedded_files.h"

namespace {

// The length of `bytes` once each CR LF pair is read as one LF, as a Windows
// text-mode stream reads it. A lone CR stays.
std::size_t text_length(const unsigned char* bytes, std::size_t size) {
  std::size_t length = size;
  for (std::size_t i = 0; i + 1 < size; ++i) {
    if (bytes[i] == '\r' && bytes[i + 1] == '\n') --length;
  }
  return length;
}

// False when the stream fails part-way, as reading a directory does here (where
// opening one succeeds).
bool read_file_bytes(std::FILE* file, std::vector<unsigned char>* bytes) {
  unsigned char chunk[4096];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    bytes->insert(bytes->end(), chunk, chunk + got);
  }
  return std::ferror(file) == 0;
}

// The file at `path` as text; null when it cannot be opened or read.
char* read_text_at(const std::filesystem::path& path) {
  if (path.empty()) return nullptr;
  std::FILE* file = file_open(path, "rb");
  if (file == nullptr) return nullptr;
  std::vector<unsigned char> bytes;
  const bool read = read_file_bytes(file, &bytes);
  std::fclose(file);
  if (!read) return nullptr;
  return text_from_bytes(bytes.data(), bytes.size());
}

char* read_embedded_copy(const char* name, bool* used) {
  const int id = embedded_file_id(name);
  ResourceBytes resource;
  if (id == 0 || !find_resource("FSHADER", id, &resource)) return nullptr;
  char* text = text_from_bytes(resource.data, resource.size);
  *used = text != nullptr;
  return text;
}

}  // namespace

char* text_from_bytes(const unsigned char* bytes, std::size_t size) {
  const std::size_t length = text_length(bytes, size);
  char* text = new (std::nothrow) char[length + 1]();
  if (text == nullptr) return nullptr;
  std::size_t out = 0;
  for (std::size_t i = 0; i < size; ++i) {
    if (bytes[i] == '\r' && i + 1 < size && bytes[i + 1] == '\n') continue;
    text[out++] = static_cast<char>(bytes[i]);
  }
  return text;
}

char* read_text_file(const char* name, bool* embedded_copy) {
  bool copy_used = false;
  if (embedded_copy == nullptr) embedded_copy = &copy_used;
  *embedded_copy = false;
  if (char* text = read_text_at(path_in_working_directory(name))) return text;
  if (char* text = read_text_at(installed_data_path(name))) return text;
  return read_embedded_copy(name, embedded_copy);
}

char* read_text_path(const std::filesystem::path& path) { return read_text_at(path); }

void free_text_file(char* text) { delete[] text; }
