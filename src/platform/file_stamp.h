// What tells one version of a file from the next without reading it, for watching
// files that someone edits while the program runs. Any thread.
#pragma once
#include <cstdint>
#include <filesystem>

// The time of the last write, the size and, where the system has one, the file's
// identity: an editor that saves by writing a new file and renaming it over the old
// one changes the identity even when time and size come out the same.
struct FileStamp {
  bool exists = false;   // false: no regular file there (yet, or any more)
  int64_t modified = 0;  // the system's own units and epoch; compared, never shown
  uint64_t size = 0;
  uint64_t identity = 0;  // 0 where the system gives none cheaply
  bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at `path`: one status query of the system, no allocation, so
// a frame may ask it for every watched file.
FileStamp file_stamp(const std::filesystem::path& path);
