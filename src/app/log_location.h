// Where the debug log goes: the working directory by default, a folder named on the
// command line, or the user's state folder (what the desktop menu's launcher asks for,
// since it starts the program in the home folder).
#pragma once

#include <filesystem>
#include <string>

#include "app/options.h"

// The folder for debug.txt that the options choose; empty for the working directory.
// Empty with `error` set when the state folder is asked for and none can be found.
std::filesystem::path log_directory(const Options& options, std::string* error);

// Makes the chosen folder if missing and opens the log in it. On failure prints one
// reason on stderr (naming --log-dir when the working directory refused the file) and
// returns false.
bool open_log(const Options& options);
