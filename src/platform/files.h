// The working directory and the relative file names the code writes Windows-style
// ("shaders\\bloom.fs"): the backslashes become path separators here, at the edge,
// so callers keep one spelling of each name. Any thread may call.
#pragma once
#include <cstdio>
#include <filesystem>

// The process's current working directory; empty if it cannot be determined.
std::filesystem::path current_directory();

// `relative_name` below the working directory, its backslashes turned into separators.
// There is no length limit: a long working directory is neither refused nor truncated.
std::filesystem::path path_in_working_directory(const char* relative_name);

// fopen for a path, whatever characters its names hold (the system's wide-character
// file calls where narrow names are limited to one code page). Null on failure.
std::FILE* file_open(const std::filesystem::path& path, const char* mode);
