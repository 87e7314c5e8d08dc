/*
 * Parses a program file held in memory. read_pe_file loads the whole file, checks its two
 * signatures and builds a section table that turns relative virtual addresses into file offsets.
 * It then walks the resource directory recursively and appends each leaf to PeFile::resources in
 * the order it meets them. find_resource picks the first leaf of a numeric type, and
 * read_version_info turns a version resource's node tree into numbers and strings. Nearly every
 * read goes through u16 or u32, which give 0 past the end, so damaged input yields zeros and an
 * error text.
 */
#include "pe_resources.h"

#include <fstream>
#include <iterator>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Little-endian 16-bit read that gives 0 when fewer than two bytes remain, which callers then see
// as an empty count or a failed signature.
std::uint32_t u16(const Bytes& b, std::size_t at) {
  return at + 2 <= b.size() ? std::uint32_t(b[at] | b[at + 1] << 8) : 0;
}

std::uint32_t u32(const Bytes& b, std::size_t at) { return u16(b, at) | u16(b, at + 2) << 16; }

struct Section {
  std::uint32_t rva, size, file_offset;
};

// Where in the file the byte at `rva` lies; 0 when no section holds it.
std::size_t file_offset(const std::vector<Section>& sections, std::uint32_t rva) {
  // Linear search. For example, a section at RVA 0x2000, size 0x1000 and file offset 0x400 maps
  // RVA 0x2010 to 0x410. A real offset of 0 also reads as not found, and every caller treats that
  // as damage.
  for (const Section& s : sections)
    if (rva >= s.rva && rva < s.rva + s.size) return rva - s.rva + s.file_offset;
  return 0;
}

// A directory entry's name: a length-prefixed UTF-16 string, kept as its low bytes.
std::string entry_name(const Bytes& b, std::size_t at) {
  std::string name;
  const std::uint32_t length = u16(b, at);
  // Each UTF-16 unit is cut to its low byte, so ASCII names come out exact and other names do not.
  for (std::uint32_t i = 0; i < length; ++i) name.push_back(char(u16(b, at + 2 + 2 * i)));
  return name;
}

struct Walk {
  const Bytes& file;
  const std::vector<Section>& sections;
  std::size_t root;  // file offset of the resource directory
  PeFile* pe;
};

// Levels 0, 1 and 2 are the type, the name or id, and the language; a leaf holds the
// data's place. The entries are in the order the loader searches them.
bool walk(const Walk& w, std::size_t dir, int level, PeResource entry) {
  // A directory's 16-byte header ends with the counts of named and numbered entries. The 8-byte
  // entries follow it, and both kinds are walked in one run.
  const std::uint32_t named = u16(w.file, dir + 12), ids = u16(w.file, dir + 14);
  for (std::uint32_t i = 0; i < named + ids; ++i) {
    const std::size_t at = dir + 16 + 8 * i;
    if (at + 8 > w.file.size()) return false;
    const std::uint32_t name = u32(w.file, at), target = u32(w.file, at + 4);
    // Each entry gets a fresh copy of the parent's fields, so one sibling's name or id never leaks
    // into the next.
    PeResource e = entry;
    const bool is_named = (name & 0x80000000u) != 0;
    const std::string text = is_named ? entry_name(w.file, w.root + (name & 0x7fffffffu)) : "";
    if (level == 0) {
      e.type = is_named ? 0 : name;
      e.type_name = text;
    } else if (level == 1) {
      e.id = is_named ? 0 : name;
      e.name = text;
    }
    const std::size_t next = w.root + (target & 0x7fffffffu);
    if ((target & 0x80000000u) != 0) {
      // Only three levels exist, so a subdirectory under a language entry counts as damage. This
      // also bounds the recursion when a directory points back to itself.
      if (level >= 2 || !walk(w, next, level + 1, e)) return false;
      continue;
    }
    const std::size_t data = file_offset(w.sections, u32(w.file, next));
    const std::uint32_t size = u32(w.file, next + 4);
    // Data outside every section, or running past the file's end, fails the walk. Leaves pushed
    // before that stay in the result.
    if (data == 0 || data + size > w.file.size()) return false;
    e.data.assign(w.file.begin() + std::ptrdiff_t(data), w.file.begin() + std::ptrdiff_t(data + size));
    w.pe->resources.push_back(std::move(e));
  }
  return true;
}

}  // namespace

PeFile read_pe_file(const std::string& path) {
  PeFile pe;
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) {
    pe.error = "cannot open " + path;
    return pe;
  }
  const Bytes b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    pe.error = "cannot read " + path;
    return pe;
  }
  // The PE header's offset is read before the size check. On a short file u32 simply gives 0, and
  // the size test below then refuses it.
  const std::size_t header = u32(b, 0x3c);
  if (b.size() < 0x40 || u16(b, 0) != 0x5a4d || header + 24 > b.size() || u32(b, header) != 0x4550) {
    pe.error = path + " is not a Windows program (no PE header)";
    return pe;
  }
  const std::uint32_t sections = u16(b, header + 6), optional_size = u16(b, header + 20);
  pe.characteristics = std::uint16_t(u16(b, header + 22));
  const std::size_t optional = header + 24;
  // The optional header's magic tells PE32+ from PE32. Its data directories start 112 or 96 bytes
  // in, at 8 bytes each.
  pe.pe32_plus = u16(b, optional) == 0x20b;
  const std::size_t directories = optional + (pe.pe32_plus ? 112 : 96);
  std::vector<Section> table;
  for (std::uint32_t i = 0; i < sections; ++i) {
    const std::size_t s = optional + optional_size + 40 * i;
    table.push_back({u32(b, s + 12), u32(b, s + 16), u32(b, s + 20)});
  }
  const std::uint32_t resource_rva = u32(b, directories + 2 * 8);  // data directory 2
  if (resource_rva == 0) return pe;                                // no resources at all
  const std::size_t root = file_offset(table, resource_rva);
  // An error here still keeps whatever resources the walk read before it failed.
  if (root == 0 || !walk({b, table, root, &pe}, root, 0, {}))
    pe.error = path + ": damaged resource directory";
  return pe;
}

// Named types never match, and named entries never match when an id is asked for. The first match
// in directory order wins, and the pointer points into pe.resources.
const PeResource* find_resource(const PeFile& pe, std::uint32_t type, long id) {
  for (const PeResource& r : pe.resources)
    if (r.type_name.empty() && r.type == type && (id < 0 || (r.name.empty() && r.id == std::uint32_t(id))))
      return &r;
  return nullptr;
}

namespace {

// One node of the version tree: length, value length, type (1: text), UTF-16 key, then
// the value and the children, each starting on a 4-byte boundary.
void read_node(const Bytes& b, std::size_t at, std::size_t end, VersionInfo* info) {
  const std::size_t length = u16(b, at), value_length = u16(b, at + 2), type = u16(b, at + 4);
  if (length < 6 || at + length > end) {
    info->error = "damaged version node";
    return;
  }
  std::string key;
  std::size_t p = at + 6;
  for (; p + 1 < at + length && u16(b, p) != 0; p += 2) key.push_back(char(u16(b, p)));
  // Skip the key's terminating zero and round up to 4. For example, a node at 0 with the
  // 15-character root key reaches its zero at 36, so the value starts at (36 + 2 + 3) & ~3 = 40.
  p = (p + 2 + 3) & ~std::size_t(3);
  // The root's fixed part is recognised by its signature. Its DWORDs at +8 and +12 hold major and
  // minor, then patch and build: 0x00010002 and 0x00030004 give 1.2.3.4.
  if (key == "VS_VERSION_INFO" && value_length >= 16 && u32(b, p) == 0xfeef04bdu) {
    const std::uint32_t ms = u32(b, p + 8), ls = u32(b, p + 12);
    info->file_version[0] = std::uint16_t(ms >> 16);
    info->file_version[1] = std::uint16_t(ms);
    info->file_version[2] = std::uint16_t(ls >> 16);
    info->file_version[3] = std::uint16_t(ls);
  }
  // For text nodes the value length counts UTF-16 units; for other nodes it counts bytes.
  const std::size_t value_bytes = type == 1 ? 2 * value_length : value_length;
  if (type == 1 && value_length > 0) {
    std::string text;
    for (std::size_t q = p; q < p + value_bytes && u16(b, q) != 0; q += 2) text.push_back(char(u16(b, q)));
    // Values are keyed by their own key alone, so the same key in two string tables keeps the
    // value read last.
    info->strings[key] = text;
  }
  for (std::size_t child = (p + value_bytes + 3) & ~std::size_t(3);
       child + 6 <= at + length && info->error.empty();
       child = (child + u16(b, child) + 3) & ~std::size_t(3)) {
    // A zero-length child would never move the loop forward, so it ends the loop.
    if (u16(b, child) == 0) break;
    read_node(b, child, at + length, info);
  }
}

}  // namespace

// The root node sits at offset 0 of the data, and all 4-byte alignment is reckoned from that
// start.
VersionInfo read_version_info(const std::vector<std::uint8_t>& data) {
  VersionInfo info;
  read_node(data, 0, data.size(), &info);
  return info;
}
