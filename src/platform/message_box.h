// Modal message boxes. Main thread only.
#pragma once

enum class BoxIcon { kWarning, kError };

// Whether boxes may be shown. Off by default: a run with nobody at the screen
// (no display, scripted options, CI) must never block on a box. The entry point
// turns it on for interactive runs.
void message_box_set_interactive(bool interactive);

// Shows `text` (caption null: the default caption) and waits for OK; when not
// interactive, or when the box cannot be shown, writes the text to stderr instead.
void message_box(const char* text, const char* caption, BoxIcon icon);
