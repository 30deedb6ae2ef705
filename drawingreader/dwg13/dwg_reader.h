// The reader of DWG R13, R14 and R2000 drawings: the header variables, the
// handles section into the object map, the table control objects and their
// entries, the block records and their entity chains.
#pragma once

#include <cstdint>
#include <vector>

#include "drawingreader/dwg13/class_table.h"
#include "drawingreader/dwg13/file_structure.h"

namespace tolvex {
class EntityObject;
class DrawingSession;
class ObjectMap;
class MemoryPool;
class SymbolTable;
struct BlockRecordObject;
class InsertEntity;
class PolylineEntity;
}  // namespace tolvex

namespace tolvex::dwg13 {

// The file as the drawing stream gives it.
class StreamSource : public ByteSource {
 public:
  explicit StreamSource(DrawingSession& drawing) : drawing_(drawing) {}
  int64_t Size() const override;
  bool Read(int64_t offset, void* destination, size_t n) override;

  // The ATTRIB and ATTDEF objects that follow an INSERT, from its first
  // attribute handle until an object of another kind, then its SEQEND.
  // `next` is the INSERT's own next-entity reference.
  void ReadAttributeChain(InsertEntity& insert, uint64_t own, const HandleRef& next);

  // The VERTEX objects of a POLYLINE from its first-vertex reference to
  // its last vertex, then its SEQEND.  `next` is the POLYLINE's own
  // next-entity reference (it may be replaced, see the reading).
  void ReadVertexChain(PolylineEntity& polyline, uint64_t own, HandleRef first, HandleRef lastRef,
                       HandleRef seqend, HandleRef& next);

 private:
  // Reads one whole entity object of the chains that owners keep; null
  // when it cannot be read or is not of one of the two wanted types.
  EntityObject* ReadOwnedObject(uint64_t handle, int16_t typeA, int16_t typeB, HandleRef& next);

  DrawingSession& drawing_;
};

// Reads the whole drawing into the session (formats 13, 14 and 15).
// Returns 1, or ends by a thrown ReadFailure.
int ReadDwgR13PlusFile(DrawingSession& drawing);
// The same from any byte source (the session needs its object map).
int ReadDwgFromSource(DrawingSession& drawing, ByteSource& file, DwgRelease release);

// The parts of the read, over any byte source.
class DwgReader {
 public:
  DwgReader(DrawingSession& drawing, ByteSource& file, DwgRelease release)
      : drawing_(drawing), file_(file), release_(release) {}

  void ReadHeader();
  void ReadHandles();
  void ReadTableControls();
  void ReadBlockControl();
  void ReadBlocks();

  // The number of entries of a control object, with the entry handles
  // that follow it; 0 when the control object is missing, -438 when it
  // does not fit in the file.
  int32_t ReadControl(uint64_t control, std::vector<uint64_t>& entries, bool dimStyleForm);
  // Reads one table from its control object.  extra: further handles that
  // follow the entries (the two reserved linetypes).  Returns 0 when an
  // entry did not fit in the file.
  int ReadTable(SymbolTable& table, uint64_t control, int extra);
  // The tables kept in dictionaries (mline styles; layouts in R2000): 1
  // when read or empty, 0 when an entry did not fit in the file.
  int ReadDictionaryTable(SymbolTable& table, uint64_t dictionary);
  // The named-object dictionary: names and handles, and in R2000 the items
  // of every entry that is not one of the standard dictionaries.
  void ReadNamedObjectDictionary(uint64_t dictionary);
  // R2000: the plot-style-name and plot-settings dictionaries.
  void ReadPlotDictionaries();
  // Reads a block record's entity chain: 1 when the chain ended, 0 when an
  // object could not be framed.
  int ReadEntityList(BlockRecordObject& block);
  void ReadBlockEnds(BlockRecordObject& block);

  // Loads the object of a handle: false when the handle is not in the map
  // (*missing set) or the object does not fit in the file.
  bool LoadByHandle(uint64_t handle, DwgObject& object, bool* missing);

  ClassTable classes;
  int64_t entitiesRead = 0;
  // Every object belongs to one chain at most: the walks of all chains
  // together take no more steps than this.
  int64_t chainStepBudget = 0;

  // The ATTRIB and ATTDEF objects that follow an INSERT, from its first
  // attribute handle until an object of another kind, then its SEQEND.
  // `next` is the INSERT's own next-entity reference.
  void ReadAttributeChain(InsertEntity& insert, uint64_t own, const HandleRef& next);

  // The VERTEX objects of a POLYLINE from its first-vertex reference to
  // its last vertex, then its SEQEND.  `next` is the POLYLINE's own
  // next-entity reference (it may be replaced, see the reading).
  void ReadVertexChain(PolylineEntity& polyline, uint64_t own, HandleRef first, HandleRef lastRef,
                       HandleRef seqend, HandleRef& next);

 private:
  // Reads one whole entity object of the chains that owners keep; null
  // when it cannot be read or is not of one of the two wanted types.
  EntityObject* ReadOwnedObject(uint64_t handle, int16_t typeA, int16_t typeB, HandleRef& next);

  DrawingSession& drawing_;
  ByteSource& file_;
  DwgRelease release_;
};

}  // namespace tolvex::dwg13
