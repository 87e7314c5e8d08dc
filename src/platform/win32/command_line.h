// Windows command lines: a program is handed one string, which its C library splits
// into arguments again by rules of quotes and backslashes; and a program named without
// a folder is looked up on PATH. Any thread may call.
#pragma once
#include <string>
#include <vector>

// The arguments joined into one command line that splits back into exactly them:
// arguments with spaces, tabs or quotes (or none at all) quoted, their quotes and the
// backslashes before quotes escaped. Never through a shell: nothing else is special.
std::string command_line_join(const std::vector<std::string>& argv);

// UTF-8 to the system's wide characters and back.
std::wstring command_line_wide(const std::string& text);
std::string command_line_utf8(const wchar_t* text);

// The file that starting `name` runs: a name with a folder as it is, else the first
// match in the folders of PATH; ".exe" is added to a name without an extension. Empty
// when there is no such file.
std::wstring command_line_find_program(const std::string& name);
