// The reader of DWG R12 drawings ("AC1009"): the header variables at their
// fixed offsets, the section directory at the end of the file, the tables,
// the block table and the entity lists.  An R12 file is byte-aligned and
// its objects carry no handles of their own, so every row, block and
// entity gets a new handle from the drawing.
#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

namespace tolvex {
class DrawingSession;
class EntityObject;
class SymbolTable;
struct BlockRecordObject;
}  // namespace tolvex

namespace tolvex::dwg12 {

// Sizes of the fixed parts of the file.
constexpr int32_t kHeaderEnd = 1724;
constexpr int32_t kDirectoryFromEnd = 150;
constexpr int32_t kDirectorySize = 128;
constexpr int32_t kEntityHeaderSize = 8;

// Fixed record sizes of the tables, in the order of the directory's table
// locators (BLOCK, LAYER, STYLE, LTYPE, VIEW, UCS, VPORT, APPID, DIMSTYLE).
enum R12Table : int { kBlockTable, kLayerTable, kStyleTable, kLinetypeTable, kViewTable,
                      kUcsTable, kVportTable, kAppidTable, kDimStyleTable, kTableCount };
constexpr int32_t kRecordSize[kTableCount] = {45, 41, 198, 191, 153, 109, 253, 37, 324};

struct TableLocator {
  int16_t count = 0;
  int32_t offset = 0;
};

// The reading state of one R12 read.
struct R12State {
  int32_t entityListEnd = 0;
  int32_t extraSectionBase = 0;
  int32_t blockSectionBase = 0;
  int32_t entityLength = 0;
  int32_t entityFlags = 0;
  int32_t entityOptions = 0;
  int32_t pointsHaveZ = 0;
  int32_t ownerOffset = 0;
  // The named block records by their position in the file's BLOCK table
  // (null for records passed over).
  std::vector<BlockRecordObject*> blocksByFilePosition;
  // Jump targets met in the entity list being read: a second visit means a
  // cycle.
  std::unordered_set<int32_t> jumpTargets;
  // Entity headers left for the whole read; every header read takes one.
  int64_t stepBudget = 0;
};

// Fills the header variables from the first 1724 bytes of the window.
void ReadR12Header(DrawingSession& drawing);
// Reads the whole drawing (header included); 1, or ends by a thrown
// ReadFailure.
int ReadDwgR12File(DrawingSession& drawing);

// The parts of the read.
void ReadR12Tables(DrawingSession& drawing, R12State& state, const TableLocator* locators);
// Reads count records of a table from the byte position into new rows.
void ReadR12TableRecords(DrawingSession& drawing, SymbolTable& table, int32_t count);
void ReadR12Blocks(DrawingSession& drawing, R12State& state, int32_t count);
int ReadR12Block(DrawingSession& drawing, R12State& state, int32_t index);
int ReadR12EntityList(DrawingSession& drawing, R12State& state, BlockRecordObject* block,
                      int32_t index, BlockRecordObject* paper);
// The type of the next entity with the position on its first byte (erased
// entities and jumps passed); 0 at the end of the list.
int NextR12EntityHeader(DrawingSession& drawing, R12State& state);
void ReadR12CommonFields(DrawingSession& drawing, R12State& state, EntityObject& entity);
void ReadR12Extrusion(DrawingSession& drawing, R12State& state, EntityObject& entity);
// The entity object of an entity type, or null for a type without a class.
EntityObject* NewR12Entity(DrawingSession& drawing, int type);
// Reads the record of an entity (header included) from the byte position.
void ReadR12Entity(DrawingSession& drawing, R12State& state, int type, EntityObject& entity);

}  // namespace tolvex::dwg12
