// Live shader reload, for people changing the demo while it runs. Once watching is on,
// every program built from files (shader_files.h) is remembered with its files; once
// per frame, before drawing, reload_changed_shaders() asks each file for its stamp (one
// status query, no allocation) and rebuilds a program whose files changed. A rebuild
// that fails keeps the last good program drawing and leaves the driver's messages,
// turned towards the file and line, in shader_status() and on stderr until the files
// build again. Time is the caller's and is not touched. Main thread, GL context current.
#pragma once
#include <GL/gl.h>

#include <filesystem>
#include <string_view>

#include "scene/shader_files.h"

// Turns watching on for programs built from now on. The files are read from `folder`
// ("shaders\\bloom.fs" is folder/bloom.fs), or from shaders/ below the working
// directory when `folder` is empty. A file the folder lacks comes the usual way (see
// shader_files.h) and is picked up from the folder once it appears there.
void watch_shader_files(const std::filesystem::path& folder);
// Forgets every watched program and turns watching off.
void stop_watching_shader_files();
bool watching_shader_files();

// Builds a program as buildProgramFromFiles does (same log lines, same error boxes) and
// watches its files. A program that failed to build is rebuilt once at the next poll,
// so that its messages reach shader_status() with their files and lines.
void build_watched_program(GLuint* program, const char* vertexFile, const char* fragmentFile,
                           const char* displayName, ProgramUser user);

// Rebuilds every watched program whose files changed since it was last built. A
// successful rebuild replaces the program's name, releases the old program and tells
// the program's user. Returns true when anything was rebuilt or tried.
bool reload_changed_shaders();

// What failed at the last rebuilds, one block per failing program with its files'
// lines; empty while every watched program builds.
std::string_view shader_status();
