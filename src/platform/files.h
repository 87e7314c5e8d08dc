// The working directory and the relative file names the code writes Windows-style
// ("shaders\\bloom.fs"): the backslashes become path separators here, at the edge,
// so callers keep one spelling of each name. Any thread may call.
#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>

// The process's current working directory; empty if it cannot be determined.
std::filesystem::path current_directory();

// `relative_name` below the working directory, its backslashes turned into separators.
// There is no length limit: a long working directory is neither refused nor truncated.
std::filesystem::path path_in_working_directory(const char* relative_name);

// `relative_name`, written as above, in the data folder of an installed copy of the
// program (`share/kelvaron` beside the `bin` folder that holds the executable); empty
// when the executable's own location cannot be found.
std::filesystem::path installed_data_path(const char* relative_name);

// The user's folder for state that outlives a run (logs): $XDG_STATE_HOME when it is
// an absolute path, else $HOME/.local/state; empty when neither is usable.
std::filesystem::path user_state_directory();
// The same rule over given values of the two variables (null when unset).
std::filesystem::path state_directory_from(const char* xdg_state_home, const char* home);

// fopen for a path, whatever characters its names hold (the system's wide-character
// file calls where narrow names are limited to one code page). Null on failure.
std::FILE* file_open(const std::filesystem::path& path, const char* mode);

// Standard output set to carry bytes unchanged (Windows would otherwise turn each LF
// into CR LF), for writing a binary stream such as a WAV to a pipe.
std::FILE* file_binary_stdout();

// Cuts an open file to `size` bytes (after writing out what its stream holds). False
// when the file cannot be cut (a device, a pipe).
bool file_truncate(std::FILE* file, uint64_t size);
