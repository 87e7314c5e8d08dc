#include <windows.h>

#include "platform/file_stamp.h"

// The attribute query reads the directory entry without opening the file, so a file
// that an editor holds open (or is renaming into place) is never locked by the watch.
// There is no file identity without opening it: the write time (100 ns) and the size
// tell saves apart.
FileStamp file_stamp(const std::filesystem::path& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return {};
  if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return {};
  FileStamp stamp;
  stamp.exists = true;
  stamp.modified = static_cast<int64_t>((static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                                        data.ftLastWriteTime.dwLowDateTime);
  stamp.size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  return stamp;
}
