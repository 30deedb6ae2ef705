// Table entries of DWG R13, R14 and R2000 drawings: the head every entry
// object begins with, and the readers of each entry kind.  Each reader
// takes an object loaded whole (file_structure.h) with its bit reader on
// the first byte and fills a row of the drawing's tables.
#pragma once

#include <cstdint>

#include "drawingreader/dwg13/bit_reader.h"
#include "drawingreader/dwg13/file_structure.h"

namespace tolvex {
class MemoryPool;
struct TableRecordObject;
struct LayerRow;
struct LinetypeRow;
struct StyleRow;
struct AppidRow;
struct UcsRow;
struct VpEntityHeaderRow;
struct ViewRow;
struct VportRow;
struct DimStyleRow;
struct BlockRecordObject;
}  // namespace tolvex

namespace tolvex::dwg13 {

// Where one entry object is read from and what it reads into.
struct EntryReader {
  EntryReader(DwgObject& o, MemoryPool& p, DwgRelease r) : object(o), pool(p), release(r) {}
  DwgObject& object;
  MemoryPool& pool;
  DwgRelease release;
  // Set by the head: the object type and the first bit of the handle
  // references.
  int16_t type = 0;
  uint64_t handleBit = 0;

  BitReader& r() { return object.reader; }
  // A text copied into the pool up to its first NUL; null for a null text.
  const char* Text();
  // Puts the cursor on the handle references (the data may hold values
  // that are not read).
  void StartHandles();
  // The handle list's common start: owner passed over, the reactors read
  // into the row.
  void OwnerAndReactors(TableRecordObject& row);
};

// The head: size, type, (R2000: data size), own handle, extended data,
// (R13/R14: data size), reactor count (BL when reactorsAsLong, and always
// in R2000), name.
void ReadEntryHead(EntryReader& e, TableRecordObject& row, bool reactorsAsLong = false);

// The flags word that the n bits after the name form: the 64-flag bit, the
// two code bits of the xref index and the xref-dependent bit, then n - 4
// bits of what follows.  The values themselves are decoded one by one, so
// an entry whose xref index is stored in full is read in step.
struct XrefPart {
  uint32_t flag64 = 0;
  uint32_t indexCode = 2;
  int16_t indexPlusOne = 0;
  uint32_t dependent = 0;
};
XrefPart ReadXrefPart(BitReader& r);
int16_t GroupedFlags(const XrefPart& x, int n, uint32_t followingBits);

void ReadLayerEntry(EntryReader& e, LayerRow& row);
void ReadLinetypeEntry(EntryReader& e, LinetypeRow& row);
void ReadStyleEntry(EntryReader& e, StyleRow& row);
void ReadAppidEntry(EntryReader& e, AppidRow& row);
void ReadUcsEntry(EntryReader& e, UcsRow& row);
void ReadVpEntityHeaderEntry(EntryReader& e, VpEntityHeaderRow& row);
void ReadViewEntry(EntryReader& e, ViewRow& row);
void ReadVportEntry(EntryReader& e, VportRow& row);
void ReadDimStyleEntry(EntryReader& e, DimStyleRow& row);

// The block header object (type 49) of a block record; the extra fields of
// the record are kept in the returned values.
struct BlockHeaderExtra {
  int32_t xrefIndexWord = 0;
  int32_t xrefPair = 0;
  int16_t loaded = 0;
  int32_t insertCount = 0;
  bool read = false;  // false when the object is not a block header
};
BlockHeaderExtra ReadBlockHeaderEntry(EntryReader& e, BlockRecordObject& row);

}  // namespace tolvex::dwg13
