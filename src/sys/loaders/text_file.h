// Source text files (the shader sources) read whole into a NUL-terminated block.
// Main thread only.
#pragma once
#include <cstddef>
#include <filesystem>

// Reads `name`, relative to the working directory and written with backslashes
// ("shaders\\sunspotsPass1.fs"), as text: each CR LF pair arrives as LF and the block
// is the translated length + 1 bytes, ending in NUL. When the file cannot be read
// there, the same name in the installed data folder is tried (installed_data_path in
// platform/files.h), and last the copy embedded in the executable (embedded_files.h):
// the program runs from any directory, while edited files, local or installed, win.
// Returns null when none exists or memory runs out; logs nothing, but sets
// *embedded_copy (when given) to whether the embedded copy was used.
// The block belongs to the caller: release it with free_text_file.
char* read_text_file(const char* name, bool* embedded_copy = nullptr);

// The file at `path` alone, translated as above: no other place is tried. Null when
// it cannot be opened or read.
char* read_text_path(const std::filesystem::path& path);

void free_text_file(char* text);

// The text translation alone: `size` bytes with CR LF turned into LF, in a new
// zero-filled block with the NUL; null if the block cannot be had.
char* text_from_bytes(const unsigned char* bytes, std::size_t size);
