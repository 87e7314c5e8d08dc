// Source text files (the shader sources) read whole into a NUL-terminated block.
// Main thread only.
#pragma once
#include <cstddef>

// Reads `name`, relative to the working directory and written with backslashes
// ("shaders\\sunspotsPass1.fs"), as text: each CR LF pair arrives as LF and the block
// is the translated length + 1 bytes, ending in NUL. When the file cannot be opened,
// the copy embedded in the executable under the same name is used instead (see
// embedded_files.h), so the program runs from any directory while edits to the files
// still win. Returns null when neither exists or memory runs out; logs nothing, but
// sets *embedded_copy (when given) to whether the copy was used.
// The block belongs to the caller: release it with free_text_file.
char* read_text_file(const char* name, bool* embedded_copy = nullptr);

void free_text_file(char* text);

// The text translation alone: `size` bytes with CR LF turned into LF, in a new
// zero-filled block with the NUL; null if the block cannot be had.
char* text_from_bytes(const unsigned char* bytes, std::size_t size);
