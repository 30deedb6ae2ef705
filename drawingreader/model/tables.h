// The drawing's symbol tables: one container per table holding its rows in
// order.  Rows live in the drawing's pool; the row-pointer arrays belong to
// the containers.
#pragma once

#include <cstdint>
#include <vector>

#include "drawingreader/model/common.h"

namespace tolvex {

class DrawingSession;
class EntityObject;
class BlockEntity;
class EndblkEntity;
struct EedBlock;

enum class TableKind : int8_t {
  kLayer,
  kLinetype,
  kUcs,
  kView,
  kVport,
  kDimStyle,
  kAppid,
  kStyle,
  kVpEntityHeader,
  kMlineStyle,
  kLayout,
  kBlockRecord,
};

// What every row begins with.
struct TableRecordObject {
  explicit TableRecordObject(TableKind k) : kind(k), xrefIndex(k == TableKind::kLayer ? 0 : -1) {}
  TableKind kind;
  EedBlock* eed = nullptr;
  int32_t added = 0;
  DwgHandle handle{};
  const char* name = nullptr;
  int16_t flags = 0;
  int16_t xrefIndex;
  int32_t reactorCount = 0;
  DwgHandle* reactors = nullptr;
};

struct LayerRow : TableRecordObject {
  LayerRow() : TableRecordObject(TableKind::kLayer) {}
  int32_t colour = 0;
  int32_t r12LinetypeIndex = 0;
  DwgHandle linetype{};
  uint8_t valueWordForm = 0;
  uint8_t referenced = 1;
  int16_t keptBits = 3;
  int16_t lineweightIndex = 31;
  uint8_t off = 0;
  DwgHandle extensionDictionary{};
  DwgHandle plotStyle{};
  DwgHandle xrefBlock{};
  int16_t lineweight = -3;
  int16_t plotFlag = 1;
};

// One dash of a linetype: the element the linetype record hands out.
using LinetypeDash = LinetypeDashElement;

struct LinetypeRow : TableRecordObject {
  LinetypeRow() : TableRecordObject(TableKind::kLinetype) {}
  const char* description = nullptr;
  double patternLength = 0.0;
  int32_t alignment = 65;
  uint8_t dashCount = 0;
  LinetypeDash* dashes = nullptr;
  DwgHandle* dashStyles = nullptr;
};

struct StyleRow : TableRecordObject {
  StyleRow() : TableRecordObject(TableKind::kStyle) {}
  double fixedHeight = 0.2;
  double widthFactor = 1.0;
  double obliqueAngle = 0.0;
  double lastHeight = 0.0;
  int32_t generationFlags = 0;
  const char* fontFile = nullptr;
  const char* bigFontFile = nullptr;
};

struct UcsRow : TableRecordObject {
  UcsRow() : TableRecordObject(TableKind::kUcs) {}
  double origin[3] = {};
  double xAxis[3] = {};
  double yAxis[3] = {};
  double elevation = 0.0;
  double r2000Double = 0.0;
  int16_t r2000Short = 0;
};

struct ViewRow : TableRecordObject {
  ViewRow() : TableRecordObject(TableKind::kView) {}
  double height = 0.0;
  double width = 0.0;
  double centre[2] = {};
  double direction[3] = {};
  double target[3] = {};
  double twist = 0.0;
  double lensLength = 0.0;
  double frontClip = 0.0;
  double backClip = 0.0;
  int16_t viewMode = 0;
  double ucsOrigin[3] = {};
  double ucsXAxis[3] = {};
  double ucsYAxis[3] = {};
  double ucsElevation = 0.0;
  int16_t orthoType = 0;
  uint8_t renderMode = 0;
  uint8_t ucsFlag = 0;
};

struct VportRow : TableRecordObject {
  VportRow() : TableRecordObject(TableKind::kVport) {}
  double height = 0.0;
  double centre[2] = {};
  double target[3] = {};
  double direction[3] = {};
  double twist = 0.0;
  double lensLength = 0.0;
  double frontClip = 0.0;
  double backClip = 0.0;
  int16_t viewMode = 0;
  double ucsPerViewport = 0.0;
  double ucsOrigin[3] = {};
  double ucsXAxis[3] = {};
  double ucsYAxis[3] = {};
  int32_t orthoType = 0;
  double aspectRatio = 0.0;
  double lowerLeft[2] = {};
  double upperRight[2] = {};
  int32_t circleZoom = 100;
  int32_t fastZoom = 0;
  int32_t ucsIcon = 0;
  int32_t snapOn = 0;
  int32_t gridOn = 0;
  double gridSpacing[2] = {};
  int32_t snapStyle = 0;
  int32_t snapIsopair = 0;
  double snapRotation = 0.0;
  double snapBase[2] = {};
  double snapSpacing[2] = {};
  uint8_t renderMode = 0;
  double elevation = 0.0;
};

struct AppidRow : TableRecordObject {
  AppidRow() : TableRecordObject(TableKind::kAppid) {}
};

struct DimStyleRow : TableRecordObject {
  DimStyleRow() : TableRecordObject(TableKind::kDimStyle) {}
  uint8_t dimtol = 0, dimlim = 0, dimtih = 1, dimtoh = 1, dimse1 = 0, dimse2 = 0, dimalt = 0,
          dimtofl = 0, dimsah = 0, dimtix = 0, dimsoxd = 0, dimaltd = 2, dimzin = 0, dimsd1 = 0,
          dimsd2 = 0, dimtolj = 1, unsetByte = 2, dimupt = 0, dimtzin = 0, dimaltz = 0,
          dimalttz = 0, dimtad = 0;
  int16_t dimunit = 2, dimaunit = 0, dimdec = 4, dimtdec = 4, dimaltu = 2, dimalttd = 2;
  // The row's own DIMASZ default is the standard 0.18 arrow size.
  double dimscale = 1.0, dimasz = 0.18, dimexo = 0.0625, dimdli = 0.38, dimexe = 0.18,
         dimrnd = 0.0, dimdle = 0.0, dimtp = 0.0, dimtm = 0.0, dimtxt = 0.18, dimcen = 0.09,
         dimtsz = 0.0, dimaltf = 25.4, dimlfac = 1.0, dimtvp = 0.0, dimtfac = 1.0, dimgap = 0.09;
  const char* dimpost = "";
  const char* dimapost = "";
  const char* dimblk = "";
  const char* dimblk1 = "";
  const char* dimblk2 = "";
  int16_t dimclrd = 0, dimclre = 0, dimclrt = 0;
  DwgHandle dimtxsty{};
  int16_t dimfrac = 0, dimlunit = 2, dimdsep = 46, dimtmove = 0, dimjust = 0, dimatfit = 3,
          dimlwd = -2, dimlwe = -2;
  DwgHandle dimldrblkHandle{}, dimblkHandle{}, dimblk1Handle{}, dimblk2Handle{};
  DwgHandle owner{};
};

struct VpEntityHeaderRow : TableRecordObject {
  VpEntityHeaderRow() : TableRecordObject(TableKind::kVpEntityHeader) {}
  DwgHandle viewportEntity{};
  DwgHandle previous{};
};

// One line of a multiline style: the element the mline-style record hands
// out (offset, colour, linetype row index).
struct MlineStyleRow : TableRecordObject {
  MlineStyleRow() : TableRecordObject(TableKind::kMlineStyle) {}
  const char* description = "";
  int16_t fillColour = -1;
  double startAngle = 1.5707963267948966;
  double endAngle = 1.5707963267948966;
  int32_t elementCount = 0;
  MlineStyleElement* elements = nullptr;
  int16_t flags2 = 0;
};

// A layout: its plot settings and layout values (DXF group codes beside
// them).
struct LayoutRow : TableRecordObject {
  LayoutRow() : TableRecordObject(TableKind::kLayout) {}
  // Plot-settings part.
  const char* pageSetupName = nullptr;  // 1
  const char* printerName = nullptr;    // 2
  const char* paperSize = nullptr;      // 4
  const char* plotView = nullptr;       // 6
  const char* styleSheet = nullptr;     // 7
  double leftMargin = 0.0;              // 40
  double bottomMargin = 0.0;            // 41
  double rightMargin = 0.0;             // 42
  double topMargin = 0.0;               // 43
  double paperWidth = 0.0;              // 44
  double paperHeight = 0.0;             // 45
  double plotOrigin[2] = {};            // 46, 47
  double windowLowerLeft[2] = {};       // 48, 49
  double windowUpperRight[2] = {};      // 140, 141
  double scaleNumerator = 0.0;          // 142
  double scaleDenominator = 0.0;        // 143
  double scaleFactor = 0.0;             // 147
  double paperImageOrigin[2] = {};      // 148, 149
  int16_t plotLayoutFlags = 688;        // 70
  int16_t paperUnits = 0;               // 72
  int16_t plotRotation = 1;             // 73
  int16_t plotType = 0;                 // 74
  int16_t scaleType = 0;                // 75
  int16_t shadePlotMode = 0;            // R2004+ values kept by the DWG reader
  // Layout part.
  const char* layoutName = nullptr;     // 1 after the layout subclass
  int16_t layoutFlags = 0;              // 70 after the layout subclass
  int16_t tabOrder = 0;                 // 71
  int16_t ucsOrthoType = 0;             // 76
  double limitsMin[2] = {};             // 10, 20
  double limitsMax[2] = {};             // 11, 21
  double insertionBase[3] = {};         // 12, 22, 32
  double ucsOrigin[3] = {};             // 13, 23, 33
  double extentsMin[3] = {};            // 14, 24, 34
  double extentsMax[3] = {};            // 15, 25, 35
  double ucsXAxis[3] = {};              // 16, 26, 36
  double ucsYAxis[3] = {};              // 17, 27, 37
  double elevation = 0.0;               // 146
  DwgHandle owner{};                    // 330 after a bracket
  DwgHandle reactor{};                  // 330 of a reactor bracket
  DwgHandle paperSpaceBlock{};          // 330
  DwgHandle lastViewport{};             // 331
  DwgHandle ucs{};                      // 345
  DwgHandle baseUcs{};                  // 346
  uint8_t filled = 0;                   // a LAYOUT object has filled the row
  int16_t layoutClassNumber = 0;        // DWG: the object type (a class number) it was read as
};

// The in-memory BLOCK_RECORD row with its entity chain.
struct BlockRecordObject : TableRecordObject {
  BlockRecordObject() : TableRecordObject(TableKind::kBlockRecord) {}
  DwgHandle owner{};
  DwgHandle layout{};
  int8_t originKind = 0;
  uint8_t xrefMark = 0;
  const char** previewChunks = nullptr;
  int16_t previewChunkCount = 0;
  int32_t previewSize = 0;
  BlockEntity* blockEntity = nullptr;
  DwgHandle blockHandle{};
  EndblkEntity* endblkEntity = nullptr;
  DwgHandle endblkHandle{};
  double basePoint[3] = {};
  const char* xrefPath = nullptr;
  EntityObject* firstEntity = nullptr;
  EntityObject* lastEntity = nullptr;
  DwgHandle firstHandle{};
  DwgHandle lastHandle{};
  int32_t entityCount = 0;
  // R2000: the loaded flag and the INSERTs that refer to the block.
  int16_t loaded = 0;
  int32_t insertCount = 0;
  DwgHandle* insertHandles = nullptr;
  // The range of the entity handles of the chain.
  uint64_t lowestHandle = UINT64_MAX;
  uint64_t highestHandle = 0;
};

class SymbolTable {
 public:
  explicit SymbolTable(TableKind kind) : kind_(kind) {}
  SymbolTable(const SymbolTable&) = delete;
  SymbolTable& operator=(const SymbolTable&) = delete;

  TableKind kind() const { return kind_; }
  int32_t count() const { return static_cast<int32_t>(rows_.size()); }
  TableRecordObject* row(int32_t i) const {
    return i >= 0 && i < count() ? rows_[static_cast<size_t>(i)] : nullptr;
  }

  // The first row whose name equals name, ignoring case; null names find
  // nothing.
  TableRecordObject* FindRecord(const char* name) const;
  TableRecordObject* FindByHandle(const DwgHandle& handle) const;
  // The name of the row FindByHandle finds, or null.
  const char* NameOfHandle(const DwgHandle& handle) const;
  // 0, -434 for a null name, -433 when the name exists.
  int32_t AddRecord(DrawingSession& drawing, const char* name, int16_t flags);
  // A new row of the table's kind from the pool, not yet appended.
  TableRecordObject* NewRow(DrawingSession& drawing) const;
  void Append(TableRecordObject* row) { rows_.push_back(row); }
  void Insert(int32_t index, TableRecordObject* row);
  // R12 drawings: the layer rows' linetype indexes become the handles of
  // the linetype rows they select.
  void ResolveLayerLinetypes(const SymbolTable& linetypes);

  // Default rows: created with their default values, a new handle and a
  // pool copy of the name, then appended.
  LinetypeRow* AddLinetypeRecord(DrawingSession& drawing, const char* name);
  LayerRow* AddLayerRecord(DrawingSession& drawing, const char* name);
  StyleRow* AddTextStyleRecord(DrawingSession& drawing, const char* name);
  AppidRow* AddAppidRecord(DrawingSession& drawing, const char* name);
  DimStyleRow* AddDimStyleRecord(DrawingSession& drawing, const char* name);
  VportRow* AddVportRecord(DrawingSession& drawing, const char* name);

  int32_t changed = 0;
  DwgHandle handle{};
  DwgHandle owner{};
  DwgHandle further{};
  int16_t tableValue = 0;
  int32_t ordinaryCount = 0;  // linetypes: rows other than the reserved ones
  // Dictionary-backed tables (mline styles, layouts): the dictionary's
  // reactor handle, cloning flag and parent dictionary; the layout table's
  // cursor over the rows its dictionary listed.
  DwgHandle reactor{};
  DwgHandle parentDictionary{};
  int16_t cloningFlag = 0;
  int32_t recordCursor = 0;

 private:
  template <typename Row>
  Row* AppendDefault(DrawingSession& drawing, const char* name);

  TableKind kind_;
  std::vector<TableRecordObject*> rows_;
};

// The drawing's root dictionary.
struct NamedObjectDictionary {
  DwgHandle handle{};
  DwgHandle owner{};
  int16_t cloningFlag = 0;
  int32_t count = 0;
  const char** names = nullptr;
  DwgHandle* handles = nullptr;
  uint8_t flagByte = 0;
  int32_t* entryOffsets = nullptr;
  int32_t* entryItemCounts = nullptr;
  DwgHandle** entryItemHandles = nullptr;
  int32_t** entryItemOffsets = nullptr;

  // Appends an entry (name copied into the pool); the arrays grow in the
  // pool.
  void AddEntry(DrawingSession& drawing, const char* name, const DwgHandle& entry);
};

// A dictionary the library keeps only as its own object: the group, the
// plot-settings and the plot-style-name dictionaries.
struct KeptDictionary {
  DwgHandle handle{};
  DwgHandle owner{};
  DwgHandle reactor{};
  int16_t cloningFlag = 0;
  // The plot-style-name dictionary: the last entry read and the default.
  DwgHandle entry{};
  DwgHandle defaultEntry{};
};

}  // namespace tolvex
