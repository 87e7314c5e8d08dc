// The console's event handler, reachable by the Windows backend's tests (internal).
#pragma once

#include <windows.h>

// What the system calls on Ctrl-C, Ctrl-Break, and the console's close, logoff or shutdown.
BOOL WINAPI console_event(DWORD event);

// How long the handler holds a close, logoff or shutdown event (tests shorten it).
void console_set_close_wait(DWORD milliseconds);
