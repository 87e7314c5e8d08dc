// The table of embedded resources, generated at build time from res/resources.rc.
#pragma once

struct ResourceTableEntry {
  const char* type;            // type name as in the manifest, e.g. "JPG"
  int id;                      // integer id
  const unsigned char* begin;  // first byte
  const unsigned char* end;    // one past the last byte
};

extern const ResourceTableEntry kResourceTable[];
extern const int kResourceCount;
