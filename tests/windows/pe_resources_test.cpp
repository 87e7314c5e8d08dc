// What Explorer, the taskbar and the loader find in both programs: the sun icon as the
// first icon group at the four sizes, the version details, and the manifest.
#include "pe_resources.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// These are the resource type numbers and the header flag bit the tests look for.
constexpr std::uint32_t kIcon = 3, kGroupIcon = 14, kVersion = 16, kManifest = 24;
constexpr std::uint16_t kLargeAddressAware = 0x0020;

struct Program {
  const char* name;
  const char* path;  // from the test's working directory
};
// The paths come from build macros and are opened relative to the working directory.
const Program kPrograms[] = {
    {"kelvaron", KELVARON_DEMO_EXE},
    {"kelvaron-xm", KELVARON_XM_EXE},
};

// The group's entries: width (0 stands for 256) and the RT_ICON id each points to.
struct GroupEntry {
  int width;
  std::uint32_t icon_id;
};
// An icon group has a 6-byte header with the count at bytes 4-5, then 14-byte entries with the
// width in byte 0 and the icon id in bytes 12-13. Entries past the data's end are dropped; a count
// of 4 needs 6 + 4 × 14 = 62 bytes.
std::vector<GroupEntry> group_entries(const std::vector<std::uint8_t>& g) {
  std::vector<GroupEntry> entries;
  if (g.size() < 6) return entries;
  const int count = g[4] | g[5] << 8;
  for (int i = 0; i < count && 6 + 14 * std::size_t(i + 1) <= g.size(); ++i) {
    const std::uint8_t* e = &g[6 + 14 * std::size_t(i)];
    entries.push_back({e[0] == 0 ? 256 : e[0], std::uint32_t(e[12] | e[13] << 8)});
  }
  return entries;
}

// Copies the bytes into a std::string so substr and find can search them.
std::string text_of(const std::vector<std::uint8_t>& data) { return {data.begin(), data.end()}; }

TEST(ProgramResources, TheSunIsTheFirstIconGroupAtFourSizes) {
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.name);
    const PeFile pe = read_pe_file(p.path);
    ASSERT_EQ(pe.error, "");
    // Explorer shows the first group the directory lists.
    const PeResource* first = find_resource(pe, kGroupIcon);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->id, 1u);
    const std::vector<GroupEntry> entries = group_entries(first->data);
    ASSERT_EQ(entries.size(), 4u);
    // Entries are matched in order, smallest size first.
    const int widths[] = {16, 32, 48, 256};
    for (std::size_t i = 0; i < entries.size(); ++i) {
      SCOPED_TRACE(widths[i]);
      EXPECT_EQ(entries[i].width, widths[i]);
      const PeResource* icon = find_resource(pe, kIcon, long(entries[i].icon_id));
      ASSERT_NE(icon, nullptr);
      // At least 8 bytes keeps the reads at offset 0, offset 4 and offsets 1 to 3 inside the data.
      ASSERT_GE(icon->data.size(), 8u);
      if (widths[i] == 256) {
        // The largest size is stored as PNG data, whose signature carries "PNG" at bytes 1 to 3.
        EXPECT_EQ(text_of(icon->data).substr(1, 3), "PNG");
      } else {
        // The smaller sizes are bitmaps: a header that starts with its own size, followed by the
        // width.
        EXPECT_EQ(icon->data[0], 40);  // a bitmap header
        EXPECT_EQ(icon->data[4], widths[i]);
      }
    }
  }
}

TEST(ProgramResources, VersionDetailsNameTheProgramAndTheProjectVersion) {
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.name);
    const PeFile pe = read_pe_file(p.path);
    ASSERT_EQ(pe.error, "");
    const PeResource* version = find_resource(pe, kVersion, 1);
    ASSERT_NE(version, nullptr);
    const VersionInfo info = read_version_info(version->data);
    ASSERT_EQ(info.error, "");
    char dotted[64];
    // Only three parts are compared, so the build part goes unchecked.
    std::snprintf(dotted, sizeof dotted, "%u.%u.%u", info.file_version[0], info.file_version[1],
                  info.file_version[2]);
    EXPECT_EQ(std::string(dotted), KELVARON_VERSION);
    // An absent key gives "(missing)", so a failure message tells a missing key from an empty
    // value.
    const auto value = [&](const char* key) {
      const auto it = info.strings.find(key);
      return it == info.strings.end() ? std::string("(missing)") : it->second;
    };
    EXPECT_EQ(value("ProductName"), "kelvaron");
    EXPECT_EQ(value("ProductVersion"), KELVARON_VERSION);
    EXPECT_EQ(value("FileVersion"), KELVARON_VERSION);
    EXPECT_EQ(value("OriginalFilename"), std::string(p.name) + ".exe");
    // rfind from position 0 is a prefix test: the description must begin with the program's name
    // and a colon.
    EXPECT_EQ(value("FileDescription").rfind(std::string(p.name) + ": ", 0), 0u) << value("FileDescription");
    EXPECT_EQ(value("LegalCopyright"), "Copyright (c) 2026 the kelvaron authors");
  }
}

TEST(ProgramResources, ManifestAsksForRealPixelsTheVisualStyleNoElevationAndLongPaths) {
  const char* wanted[] = {
      "<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">PerMonitorV2",
      "<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true/pm</dpiAware>",
      "<longPathAware xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">true</longPathAware>",
      "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
      "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>",  // Windows 10 and 11
      "<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>",
  };
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.name);
    const PeFile pe = read_pe_file(p.path);
    ASSERT_EQ(pe.error, "");
    const PeResource* manifest = find_resource(pe, kManifest, 1);  // the process's own
    ASSERT_NE(manifest, nullptr);
    const std::string text = text_of(manifest->data);
    // Each fragment must appear as an exact substring, so attribute order and spacing matter.
    for (const char* w : wanted) EXPECT_NE(text.find(w), std::string::npos) << w;
    // The assembly identity must carry each program's own name.
    EXPECT_NE(text.find("name=\"kelvaron." + std::string(p.name) + "\""), std::string::npos);
  }
}

TEST(ProgramResources, BothProgramsAreLargeAddressAware) {
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.name);
    const PeFile pe = read_pe_file(p.path);
    ASSERT_EQ(pe.error, "");
    // Tests the flag bit in the file header's characteristics, as read by read_pe_file.
    EXPECT_NE(pe.characteristics & kLargeAddressAware, 0);
  }
}

TEST(PeReader, RefusesWhatIsNoProgramWithAReason) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* error;
  };
  // Each case is written to a file in the working directory, read back and then removed. The error
  // only has to contain the given text.
  const Case cases[] = {
      {"empty", "", "is not a Windows program"},
      {"text", "hello, this is no program at all, only some text that is long enough\n",
       "is not a Windows program"},
      {"a DOS header pointing past the end", std::string("MZ") + std::string(58, '\0') + "\xff\xff\0\0",
       "is not a Windows program"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = "pe_reader_case.bin";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(c.bytes.data(), 1, c.bytes.size(), f), c.bytes.size());
    ASSERT_EQ(std::fclose(f), 0);
    const PeFile pe = read_pe_file(path);
    EXPECT_NE(pe.error.find(c.error), std::string::npos) << pe.error;
    std::remove(path.c_str());
  }
  // A missing file fails at opening, before any signature is checked.
  EXPECT_NE(read_pe_file("no such file.exe").error, "");
}

}  // namespace
