// The working directory and the relative file names the code writes Windows-style
// ("shaders\\bloom.fs"): the backslashes become path separators here, at the edge,
// so callers keep one spelling of each name. Any thread may call.
#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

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

// A path named in UTF-8 (the program's arguments, the names the tools build from them),
// whatever the system's own narrow encoding is: Windows' C library would read a plain
// std::string in its code page and make "JÃ¶rg" of "Jörg". Bytes that are no UTF-8
// are taken as the system would take them.
std::filesystem::path path_from_utf8(const std::string& text);
// The path in UTF-8, for messages and for the names handed on as UTF-8 strings.
std::string utf8_of_path(const std::filesystem::path& path);

// Makes the folder and those above it that are missing; false with `error` set when one
// cannot be made. Windows: a path beyond the system's 260 characters is made all the same.
bool make_directories(const std::filesystem::path& path, std::error_code& error);

// Whether the stream is a file on a disk, which can be rewritten in place; false for a
// pipe, a console or another device (the system says what the handle is: a pipe may
// accept a seek and still not be one).
bool file_is_disk(std::FILE* file);

// fopen for a path, whatever characters its names hold (the system's wide-character
// file calls where narrow names are limited to one code page). Null on failure.
std::FILE* file_open(const std::filesystem::path& path, const char* mode);

// Standard output set to carry bytes unchanged (Windows would otherwise turn each LF
// into CR LF), for writing a binary stream such as a WAV to a pipe.
std::FILE* file_binary_stdout();

// Cuts an open file to `size` bytes (after writing out what its stream holds). False
// when the file cannot be cut (a device, a pipe).
bool file_truncate(std::FILE* file, uint64_t size);
