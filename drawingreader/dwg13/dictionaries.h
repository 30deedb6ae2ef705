// The DICTIONARY objects of DWG R13, R14 and R2000 drawings that the reader
// keeps: the mline-style dictionary with its MLINESTYLE objects, the
// layouts dictionary (R2000) with its LAYOUT objects, the named-object
// dictionary and the plot-style-name dictionary.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "drawingreader/dwg13/bit_reader.h"
#include "drawingreader/dwg13/file_structure.h"

namespace tolvex {
struct MlineStyleRow;
struct LayoutRow;
}  // namespace tolvex

namespace tolvex::dwg13 {

struct EntryReader;

constexpr int16_t kDictionaryType = 42;

// What a DICTIONARY object holds up to its entries.
struct DictionaryHead {
  int16_t type = 0;
  uint64_t own = 0;
  int32_t reactorCount = 0;
  int32_t count = 0;      // entries; 0 when the count is below 1
  uint8_t byteValue = 0;  // R2000: the RC after the count
  int16_t shortValue = 0; // R2000: the BS after it
  std::vector<std::string> names;
  uint64_t owner = 0;
  uint64_t firstReactor = 0;
  std::vector<uint64_t> entries;  // entry handles, as many as names
};

// Reads a dictionary object loaded whole.  `reactorsAsLong` reads the
// reactor count as a BL instead of a BS.  The entry count is bounded by
// what the object can hold.  False when the object's data end before its
// entries do.
bool ReadDictionaryHead(DwgObject& object, DwgRelease release, bool reactorsAsLong,
                        DictionaryHead& head);

// MLINESTYLE (both forms) and LAYOUT (R2000) objects into their rows.
void ReadMlineStyleEntry(EntryReader& e, MlineStyleRow& row);
void ReadLayoutEntry(EntryReader& e, LayoutRow& row);

}  // namespace tolvex::dwg13
