// The sound of a live run lost and found: the device going away while the demo plays (a
// headset unplugged, the sound server restarted) and coming back. Main thread.
#pragma once

// Once per frame: lets the music ask for the device again while it is lost, and says on
// stderr when it was lost and when the music came back (the log's lines are fixed, so
// stderr is where this goes, as with note_sound_output).
void watch_sound_output();
