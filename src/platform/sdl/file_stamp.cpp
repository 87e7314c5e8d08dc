#include <sys/stat.h>

#include "platform/file_stamp.h"

FileStamp file_stamp(const std::filesystem::path& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return {};
  FileStamp stamp;
  stamp.exists = true;
  // Nanoseconds: two saves within one second still differ (to the kernel's tick).
  stamp.modified = static_cast<int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
  stamp.size = static_cast<uint64_t>(status.st_size);
  stamp.identity = static_cast<uint64_t>(status.st_ino);
  return stamp;
}
