// The process's command line and console. Main thread, at start-up.
#pragma once

#include <string>
#include <vector>

// The program's arguments, the program name first, as UTF-8. Where the system hands
// the program its command line in another form (wide characters), it is read from there.
std::vector<std::string> process_arguments(int argc, char** argv);

// Lets the program's messages reach the console it was started from, where a program
// that shows windows is not given one of its own. Does nothing where output already
// goes somewhere (a terminal, a file, a pipe).
void attach_parent_console();
