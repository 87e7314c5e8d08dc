// A reader of what a Windows program file carries beside its code: the header flags and
// the resource directory (the icon Explorer shows, the version details, the manifest).
// Plain C++ over the file's bytes, so it reads programs of either architecture.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct PeResource {
  std::uint32_t type = 0;  // RT_ICON 3, RT_GROUP_ICON 14, RT_VERSION 16, RT_MANIFEST 24, ...
  std::string type_name;   // set instead of `type` for a named type ("JPG", "XMAUDIO")
  std::uint32_t id = 0;
  std::string name;  // set instead of `id` for a named entry
  std::vector<std::uint8_t> data;
};

struct PeFile {
  std::string error;  // empty when the file was read
  bool pe32_plus = false;
  std::uint16_t characteristics = 0;  // the file header's flags
  std::vector<PeResource> resources;  // in the directory's order, as the loader finds them
};

PeFile read_pe_file(const std::string& path);

// The first resource of numeric `type` (and `id`, unless negative); null if none.
const PeResource* find_resource(const PeFile& pe, std::uint32_t type, long id = -1);

// A version resource: the fixed part's file version (major, minor, patch, build) and
// the string table's values by key.
struct VersionInfo {
  std::string error;
  std::uint16_t file_version[4] = {0, 0, 0, 0};
  std::map<std::string, std::string> strings;
};
VersionInfo read_version_info(const std::vector<std::uint8_t>& data);
