// One opened drawing: its file while it is read, the detected format, and
// everything the readers build (blocks, tables, header, handle map, pool).
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <unordered_set>
#include <vector>

#include "drawingreader/dwg13/class_table.h"
#include "drawingreader/model/common.h"
#include "drawingreader/model/eed.h"
#include "drawingreader/model/header.h"
#include "drawingreader/model/objectmap.h"
#include "drawingreader/model/pool.h"
#include "drawingreader/model/tables.h"
#include "drawingreader/stream/output.h"
#include "drawingreader/stream/stream.h"

namespace tolvex {

class EntityObject;

enum DrawingFormatCode : int32_t {
  kFormatUnknown = -1,
  kFormatAsciiDxf = 1,
  kFormatBinaryDxf = 2,
  kFormatDwgR12 = 12,
  kFormatDwgR13 = 13,
  kFormatDwgR14 = 14,
  kFormatDwgR2000 = 15,
};

// The drawing's blocks: the two space records and the named ones in the
// order the reader made them.
struct BlockList {
  DwgHandle modelSpaceHandle{};
  DwgHandle paperSpaceHandle{};
  BlockRecordObject paperSpace;
  BlockRecordObject modelSpace;
  std::vector<BlockRecordObject*> blocks;
  int32_t cursor = 0;
  DwgHandle owner{};

  // A new, empty named record from the pool, appended.
  BlockRecordObject* AddBlockRecord(DrawingSession& drawing);
  // A named record with its BLOCK and ENDBLK entities, for names that
  // entities refer to before the block is defined.
  BlockRecordObject* AddBlockRecordByName(DrawingSession& drawing, const char* name);
  // Model and paper space under their aliases, then the named records.
  BlockRecordObject* FindByName(const char* name);
  // Model space, paper space, then the named records, by handle.
  BlockRecordObject* FindByHandle(const DwgHandle& handle);
};

class DrawingSession {
 public:
  explicit DrawingSession(const char* path);
  ~DrawingSession();
  DrawingSession(const DrawingSession&) = delete;
  DrawingSession& operator=(const DrawingSession&) = delete;

  // Opens the file, reads it whole and closes it: 0, -401 or -408 (the
  // failure's text in failureText).
  int32_t OpenDrawingFile();
  // Sets format, version word, version string and code page from the
  // window.
  void DetectDrawingFormat();
  void CloseDrawing();
  // Creates the handle map when there is none yet.
  void EnsureObjectMap();

  // A recoverable read error: returns to go on, throws to stop.
  void ReportReadError(int32_t code, const char* text);
  // Throws when an abort was asked for.
  void CheckUserBreak();
  // Frames the DWG object at the byte position: 1, or 0 when it does not
  // fit in the file.
  int BeginObject();

  // Handles.
  DwgHandle AllocateHandle();
  void RegisterReadHandle(const DwgHandle& handle);
  // True the first time an entity of this drawing takes the handle value;
  // false for a value an earlier entity already holds (a damaged file),
  // which then takes a new handle so that a handle names one entity.
  bool TakeEntityHandle(uint64_t value);
  void AssignCurrentTableEntries();

  // Defaults for what a file does not provide.
  void CreateDefaultTables();
  void CreateDefaultBlocks();
  void CreateDefaultObjects();
  void EnsureBlockEnds(BlockRecordObject* record);

  // The DXF reader: 1 when the file was read, 0 when it ended early.
  int ReadDxfSections();
  void EnsureDxfSectionsBefore(int kind);
  int16_t FinishDxfSections();
  int16_t ReadDxfClasses();
  // A CLASSES entry into the class table.
  void StoreDxfClass(const char* className, int16_t classNumber, const char* applicationName,
                     const char* dxfName, int16_t proxyFlags, uint8_t wasAProxy, uint8_t isAnEntity);
  int16_t ReadDxfBlocks();
  int16_t ReadDxfEntityList(BlockRecordObject* target, BlockRecordObject* paper);
  int IsBinaryDxfR12();
  int16_t ReadDxfHeader();
  int16_t ReadDxfTables();
  void ResolveDxfCurrentNames();
  int16_t ReadDxfObjects();

  // Output (no export reaches the writers): whoever drives them opens the
  // output, sets outputMode and writes the file's framing around the
  // records.  CloseDrawing closes the output; output.failed tells whether
  // a write failed.
  int32_t OpenOutputFile(const char* path);
  // count buffer bytes from index first to the output file: the number
  // written.
  int32_t WriteOutputBytes(int32_t first, int32_t count);
  int FlushOutput();
  // DXF value primitives, ASCII below outputMode 100, binary from 100.
  void WriteDxfGroupCode(const char* code);
  void WriteDxfGroupCode(int32_t code);
  void WriteDxfString(const char* text);
  void WriteDxfBinaryData(const uint8_t* data, int32_t count);
  void WriteDxfHandle(const DwgHandle& handle);
  void WriteDxfInt8(int32_t value);
  void WriteDxfInt16(int32_t value);
  void WriteDxfInt32(int32_t value);
  void WriteDxfReal(double value);
  void WriteDxfPoint(int32_t code, double x, double y, double z);
  // Group and value in one call.
  void WriteDxfGroup(int32_t code, const char* text) {
    WriteDxfGroupCode(code);
    WriteDxfString(text);
  }
  // 100 with a subclass marker: R12 files have none.
  void WriteDxfSubclass(const char* marker) {
    if (!R12Output()) WriteDxfGroup(100, marker);
  }
  bool BinaryOutput() const { return outputMode >= 100; }
  bool R12Output() const { return outputMode % 100 == 12; }
  // The groups that only R2000 files have, in either form.
  bool R2000Output() const { return outputMode % 100 == 15; }

  // Members, in the order they are built.
  std::vector<char> path;
  std::FILE* file = nullptr;
  uint8_t* window = nullptr;
  int32_t format = 0;
  uint32_t versionWord = 0;
  BlockList blockList;
  ObjectMap* objectMap = nullptr;
  std::unique_ptr<MemoryPool> pool;
  DrawingStream stream;
  HeaderVariables header;
  SymbolTable layers{TableKind::kLayer};
  SymbolTable linetypes{TableKind::kLinetype};
  SymbolTable ucss{TableKind::kUcs};
  SymbolTable views{TableKind::kView};
  SymbolTable vports{TableKind::kVport};
  SymbolTable dimStyles{TableKind::kDimStyle};
  SymbolTable appids{TableKind::kAppid};
  SymbolTable styles{TableKind::kStyle};
  SymbolTable vpEntityHeaders{TableKind::kVpEntityHeader};
  SymbolTable mlineStyles{TableKind::kMlineStyle};
  NamedObjectDictionary namedObjects;
  DwgHandle groupDictionaryHandle{};
  KeptDictionary groupDictionary;
  KeptDictionary plotSettingsDictionary;
  KeptDictionary plotStyleDictionary;
  SymbolTable layouts{TableKind::kLayout};
  int32_t formatFlags = 0;
  int32_t progressTotal = 0;
  int32_t progressDone = 0;
  int32_t progressStep = 0;
  EntityObject* currentEntity = nullptr;
  EntityObject* attributeCursor = nullptr;
  int32_t errorNumber = 0;
  EedCursor eedCursor;
  uint64_t nextHandle = 1;

  DwgHandle defaultLayerHandle{};
  DwgHandle defaultLinetypeHandle{};
  DwgHandle defaultTextStyleHandle{};
  DwgHandle defaultMlineStyleHandle{};
  // DXF reader state.
  int16_t dxfSectionsSeen = 0;
  uint8_t assignNewHandles = 0;
  int32_t dxfVersion = 0;
  int32_t dxfClassCount = 0;
  // File bytes that the counts read so far call for (the DXF array
  // readers' bound on what counts may allocate).
  int64_t countedBytes = 0;
  // The drawing's classes: from the CLASSES section of a DXF file.
  dwg13::ClassTable classTable;
  // An entity name that an INSERT or POLYLINE read past (a missing
  // SEQEND), kept for the entity loop.
  char pendingEntityName[64] = {};
  bool hasPendingEntityName = false;
  // The rows that the entity list being read looked up last, by table and
  // name as the file spells it: an entity that repeats a layer, linetype or
  // style name finds the row without a search.  The entity loop forgets
  // them when a list starts; a table that gains or loses a row meanwhile
  // has its entries ignored.
  struct RememberedRow {
    const SymbolTable* table = nullptr;
    int32_t rows = 0;
    TableRecordObject* row = nullptr;
    uint8_t length = 0;
    char name[31] = {};
  };
  // Direct-mapped by a hash of table and name.
  static constexpr int kRememberedRows = 64;
  RememberedRow rememberedRows[kRememberedRows];
  // table.FindRecord(name) through the remembered rows.
  TableRecordObject* FindEntityListRow(SymbolTable& table, const char* name);
  void ForgetEntityListRows();
  // Entity handles taken so far.  Files give rising handles as a rule, so
  // the set is only built (from the entity lists) at the first handle that
  // is not above every earlier one.
  uint64_t highestEntityHandle = 0;
  bool entityHandlesIndexed = false;
  std::unordered_set<uint64_t> entityHandles;

  // 12 to 15 the DXF version written, plus 100 for binary DXF.
  int32_t outputMode = 0;
  OutputBuffer output;
  // DWG writing (the writers' driver sets formatFlags 1, 4 and 8 and the
  // input bytes; the chain writers the rest).  writeOwnerHandle: the owner
  // of the objects of a chain being written (an INSERT for its
  // attributes, a POLYLINE for its vertices), null for a block's
  // entities; writePreviousEntity: the entity written before in the same
  // chain; commonFlags bits 1 and 0: the entity mode of owned objects;
  // vertexScratch: the object that stands for each vertex when its links
  // are written.
  const DwgHandle* writeOwnerHandle = nullptr;
  const EntityObject* writePreviousEntity = nullptr;
  uint16_t commonFlags = 0;
  EntityObject* vertexScratch = nullptr;
  // The input file's bytes, which the raw copies take objects from (the
  // reader closes its input when it ends).
  const uint8_t* writeInputBytes = nullptr;
  size_t writeInputSize = 0;

  // Text of the failure that ended the last read.
  const char* failureText = nullptr;
};

// The library's current drawing (the one the last valid slot named).
DrawingSession* CurrentDrawing();
void SetCurrentDrawing(DrawingSession* drawing);
// The abort flag set by CDBAbortRead.
bool TakeAbortRequest();
void ClearAbortRequest();
// The callbacks set by the caller.
CdbErrorCallback CurrentErrorCallback();
CdbProgressCallback CurrentProgressCallback();

}  // namespace tolvex
