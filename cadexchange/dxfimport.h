// The DXF/DWG import: the import road from an open drawing and a
// selection of layers and conversions, the entity dispatcher, and the
// import state that every converter reads.
//
// The road: OpenDrawing reads the drawing (through a repaired copy when
// RepairDxfFile makes one); BuildFirstSelection gives what the import
// dialog starts with; RunDxfImport maps drawing layers to document layers,
// text styles to fonts and blocks to apertures, converts every referenced
// block once, then hands each model-space entity to ImportDxfEntity.  The
// converters fill the document's import buffer in micro-inch (drawing units
// times m_dDxfScale) and commit it with the document's import commits, on
// the document layer m_nImportLayer.
//
// The converters of polylines, solids, circles, ellipses, hatches, texts,
// leaders, dimensions, inserts and attributes are virtual members (tests
// watch them through overrides); m_anAwaiting counts what an override
// took without converting.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "cadexchange/drawingadapter.h"
#include "document/beamlist.h"
#include "document/records.h"
#include "platform/types.h"

namespace vorplex {

class COrvaneDoc;
class COrvaneBeam;

// The per-layer conversion text "%d,%d,%d,%d,%d": fill closed boundaries,
// outline wide polylines, Pec, flash round and donut pads, flash
// rectangular and square pads.
struct DxfLayerRow {
  int m_nFillClosed = 0;
  int m_nOutPoly = 0;
  int m_nPec = 0;
  int m_nFlashRound = 0;
  int m_nFrs = 0;

  std::string Format() const;
  // True when the text starts with five integers.
  static bool Parse(const std::string& text, DxfLayerRow* out);
};

// What the import dialog (or the wizard) hands to the import.
struct DxfImportSelection {
  // Drawing layers with a flag ("ON": imported) and a DxfLayerRow text each.
  std::vector<std::string> m_astrLayerNames;
  std::vector<std::string> m_astrLayerFlags;
  std::vector<std::string> m_astrLayerRows;
  // Blocks flashed as apertures: "%s - %d" of a block name and a slot.
  std::vector<std::string> m_astrApertureBlocks;
  // Composite-layer texts of the layer merge.
  std::vector<std::string> m_astrMergeDefinitions;
  // The font of each text style, in style-table order.
  std::vector<std::string> m_astrStyleFonts;
  // The block names of the drawing, for the aperture binding.
  std::vector<std::string> m_astrBlockNames;
  int m_nUnits = 0;  // 0 Inches, 1 mm., 2 cm., 3 mils, 4 microns, 5 microinch
  std::string m_strScale = "1.0";
};

// The members through which the import dialog and the wizard hand their
// selection over (the dialogs' own names for its parts).
struct DxfSelectionMembers {
  std::vector<std::string> m_astrLayerNames;
  std::vector<std::string> m_astrLayerFlags;  // "ON" / "OFF"
  std::vector<std::string> m_astrLayerRows;
  std::vector<std::string> m_astrBlockNames;
  std::vector<std::string> m_astrApertureBlocks;    // "%s - %d"
  std::vector<std::string> m_astrMergeDefinitions;  // DxfMergeDefinition texts
  std::vector<std::string> m_astrStyleFonts;
  int m_nUnits = 0;
  std::string m_strScale = "1.0";

  DxfImportSelection Selection() const;
};

// The drawing's colour numbers 1..9 as RGB (0 for any other number), and
// the number of the nearest listed colour for export (1 when none).
COLORREF DxfColorToRgb(int nColour);
int RgbToDxfColor(const COrvaneDoc& doc, COLORREF clr);

// Drawing units (the units index) to inches.
double DxfUnitFactor(int nUnits);

// The font of a text style's font file: a TrueType file (".ttf", ".TTF" or
// ".Ttf") gives its face name (DxfFontFaceName), anything else its stem
// with ".shx" (".shx" alone without a font file).
std::string DxfStyleFontName(const std::string& fontFile);

class DxfImporter {
 public:
  // Entity type codes of the reader's records.
  enum EntityType : int {
    kLine = 1, kPoint = 2, kCircle = 3, kShape = 4, kText = 5, kArc = 6, kTrace = 7, kSolid = 8, kInsert = 9,
    kAttdef = 10, kAttrib = 11, kPolyline = 12, kVertex = 13, k3dFace = 14, kDimension = 15, kViewport = 16,
    kEllipse = 17, kSpline = 18, kRay = 19, kXline = 20, kMtext = 21, kLeader = 22, kTolerance = 23, kMline = 24,
    kLwPolyline = 25, kHatch = 26, kImage = 27, k3dSolid = 28, kRegion = 29, kBody = 30
  };
  static constexpr int kTypeSlots = 32;     // counters by type code; 31 for every other code
  static constexpr int kMaxBlocks = 1000;   // referenced blocks an import accepts

  explicit DxfImporter(COrvaneDoc& doc);
  virtual ~DxfImporter();
  DxfImporter(const DxfImporter&) = delete;
  DxfImporter& operator=(const DxfImporter&) = delete;

  COrvaneDoc& Doc() { return m_doc; }
  DrawingFile& Drawing() { return m_drawing; }

  // Suspends painting, empties the import state and the log, and reads
  // the drawing (a repaired copy when RepairDxfFile makes one).  False
  // after the reader's message has been shown; painting is resumed then.
  bool OpenDrawing(const std::string& path);
  // Ends the drawing and removes a repaired copy and its folder.
  void CloseDrawing();
  // The selection the import dialog starts from: every layer "ON" and
  // sorted by name without regard to case, rows of the DXFIn values,
  // block names, one font per text style (whose handles go to
  // m_aDxfStyleHandles), DXFIn/Units and the scale "1.0".  Without
  // bSorted the layers keep the drawing's table order (the wizard's).
  DxfImportSelection BuildFirstSelection(bool bSorted = true);
  // Imports the open drawing with the selection; the drawing is ended.
  // bWizard: the wizard's road (no merge, layer colours always taken,
  // scale 1.0).  1 when imported, 0 when stopped.
  int RunDxfImport(const DxfImportSelection& selection, bool bWizard = false);

  // ---- Mapping ----
  void MapDxfLayers(int nMergeCount);
  int MapDxfBlocks(const std::vector<std::string>& entries);
  int FindDxfBlockIndex(const DwgHandle* pHandle) const;
  int FindDxfLayerIndex(const DwgHandle* pHandle) const;

  // ---- Dispatch and the converters built here ----
  void ImportDxfEntity(const DxfEntityRecord& rec);
  int FlashDxfApertureBlock(const DxfEntityRecord& rec);
  void ImportDxfLine(const DxfEntityRecord& rec);
  void ImportDxfArc(const DxfEntityRecord& rec);

  // ---- Converters in files of their own ----
  virtual void ImportDxfSolid(const DxfEntityRecord& rec, int nKind);  // 0 SOLID, 3DFACE; 1 TRACE
  virtual void ImportDxfPoint(const DxfEntityRecord& rec);
  virtual void ImportDxfCircle(const DxfEntityRecord& rec);
  virtual void ImportDxfClosedPolyline(const DxfEntityRecord& rec);
  virtual void ImportDxfOpenPolyline(const DxfEntityRecord& rec);
  virtual void ImportDxfClosedLwPolyline(const DxfEntityRecord& rec);
  virtual void ImportDxfOpenLwPolyline(const DxfEntityRecord& rec);
  virtual void ImportDxfEllipse(const DxfEntityRecord& rec);
  virtual void ImportDxfText(const DxfEntityRecord& rec, int nKind);  // 1 TEXT, 5 MTEXT
  virtual void ImportDxfLeader(const DxfEntityRecord& rec);
  virtual void ImportDxfDimension(const DxfEntityRecord& rec);
  virtual void ImportDxfHatch(const DxfEntityRecord& rec);
  virtual void ExplodeDxfInsert(const DxfEntityRecord& rec, int nBlock, int nLayer);
  virtual void ImportDxfAttributes(const DxfEntityRecord& rec);
  // The font of the text style whose handle this is, or "" (dxftext.cpp).
  void FindDxfStyleFont(std::string& out, const DwgHandle* style) const;
  // The block pass: converts the geometry of referenced block nBlock once.
  virtual void ScanDxfBlocks(const DwgHandle* pBlock, int nBlock);
  // Mirrors an object of an entity whose extrusion points down.
  virtual void CorrectNegativeExtrusion(COrvaneBeam* pBeam);
  // A nested INSERT's block into pending list nLevel - 1 (levels 2..6),
  // and the pending list nLevel + 1 moved by the INSERT into list nLevel.
  void ScanNestedDxfBlock(const DxfEntityRecord& insert, int nInheritedLayer, int nLevel);
  void TransformNestedInsert(const DxfEntityRecord& insert, int nLevel);

  // ---- Polyline reading and flashes (drawing units in, micro-inch out) ----
  // The vertices of the POLYLINE under m_pDxfEntityId (rec is reused as
  // the vertex record) or of an LWPOLYLINE into the import buffer and the
  // width buffer; entries past the 16,000 of the buffers are dropped.
  void ReadPolylineVertices(DxfEntityRecord* rec, int bClosed);
  void ReadLwPolylineVertices(const DxfEntityRecord* rec, int bClosed);
  void ImportPolylineCircle(const double* p1, const double* p2, double dWidth);
  // 1 when flashed (size turned into inches), 0 when over an inch, -1
  // when the aperture table is full (skipped and counted).
  int FlashDxfRect(const double* centre, double* size);
  // Appends one entry (and its widths) unless the buffers are full.
  bool PutVertex(double x, double y, double dBulge, int nFlag, double dStart = 0.0, double dEnd = 0.0);
  // One flash of the import aperture at (x, y) micro-inch, and a closed
  // draw of two counter-clockwise half circles from the right of centre.
  void CommitFlashAt(double x, double y);
  void CommitCircleRing(const DPoint& centre, double r);
  // Pulls both ends of the import buffer back by half their widths.
  void TrimOpenPolylineEnds();
  // An angle in one of the axis windows, and in a vertical one.
  static bool IsAxisAngle(double a);
  static bool IsVerticalAngle(double a);
  // TRUE with the path of a completed copy in a private temporary folder
  // when the ASCII DXF file lacks tables the reader needs.
  virtual bool RepairDxfFile(const std::string& path, std::string* pRepaired);
  // The merge of the new layers into composite layers.
  virtual void MergeDxfLayers(const std::vector<std::string>& definitions);

  // ---- Import state (kept after the import until the next one) ----
  std::vector<std::string> m_aDxfLayerNames;  // 51: name of each document layer
  std::vector<std::string> m_aDxfLayerRows;   // 51: DxfLayerRow of receiving layers
  std::array<int, 101> m_anFillClosed{}, m_anOutPoly{}, m_anPec{}, m_anFlashRound{}, m_anFrs{};
  int m_nFillClosed = 0, m_nOutPoly = 0, m_nPec = 0, m_nFlashRound = 0, m_nFrs = 0;
  std::vector<DwgHandle> m_aDxfLayerHandles;  // 51; entry 0 the drawing layer "0"
  std::vector<DwgHandle> m_aDxfStyleHandles;
  std::vector<std::string> m_aDxfStyleFonts;
  std::vector<DwgHandle> m_aDxfApertureBlocks;
  std::vector<int> m_aDxfApertureSlots;
  std::vector<const DwgHandle*> m_aDxfBlockHandles;  // referenced blocks, first reference first
  std::vector<std::array<double, 3>> m_aDxfBlockBase;
  std::unique_ptr<BeamList[]> m_aDxfBlockObjects;  // kMaxBlocks lists
  std::array<BeamList, 6> m_aDxfLevelObjects;      // pending objects of nesting levels 0..5
  const DwgHandle* m_pDxfEntityId = nullptr;       // the entity cursor
  double m_dDxfScale = 1000000.0;                  // micro-inch per drawing unit
  // The DXFIn values of the import (the default line width and the
  // outline fill are the document's m_dDefLine and m_nOwpFill).
  int m_nFloatZero = 1, m_nIgnoreHatch = 0, m_nOwpEndcap = 0, m_nTracePec = 0, m_nTextOption = 0;
  double m_dRectRatio = 6.0, m_dDefText = 0.007, m_dTextRatio = 10.0;
  std::string m_strTextStyle = "romans.shx";
  double m_adUcsOrigin[3] = {0.0, 0.0, 0.0};

  // ---- What the import did ----
  std::array<long, kTypeSlots> m_anConverted{}, m_anSkipped{}, m_anAwaiting{};
  int m_nApertureFullSkips = 0;    // entities skipped for want of an aperture
  double m_dUcsShiftX = 0.0, m_dUcsShiftY = 0.0;  // mils taken off the origin for the UCS
  std::string m_strReportPath = "DXFREAD.ERR";
  int m_nNegativeExtrusionCalls = 0;
  // Column and row counts of one INSERT are cut to kMaxArrayCount each,
  // and its copies to m_nMaxInsertCopies objects; each cut is logged.
  static constexpr int kMaxArrayCount = 1000;
  long m_nMaxInsertCopies = 2000000;
  // Entities read while one block's nested inserts are scanned: a block
  // that inserts blocks that insert it again multiplies at every level, so
  // the scan stops after this many and logs it once.
  long m_nMaxNestedVisits = 100000;
  long m_nNestedVisits = 0;
  bool m_bNestedBudgetLogged = false;
  long m_nDimensionBlockEntities = 0;  // entities converted from dimension blocks

  // True when the entity's points are in its object coordinates, so that
  // a downward extrusion mirrors them (LINE, POINT, 3DFACE, ELLIPSE, MTEXT,
  // 3D polylines and meshes have world coordinates).
  static bool FollowsExtrusion(const DxfEntityRecord& rec);
  // Type code to counter index; the name the log uses for an unsupported type.
  static int TypeSlot(int nType);
  static const char* UnsupportedName(int nType);

 protected:
  // Stages of RunDxfImport.
  void ReadImportSettings();
  bool AssignDocumentLayers(const DxfImportSelection& selection);
  void CollectReferencedBlocks(const DwgHandle* modelSpace);
  void ConvertModelSpaceEntity(const DxfEntityRecord& rec);
  // Counts an entity handed to a stand-in.
  void CountAwaiting(const DxfEntityRecord& rec) { ++m_anAwaiting[static_cast<size_t>(TypeSlot(rec.type))]; }
  // The import buffer with room for n vertices, count 0.
  void PrepareImportBuffer(int n);
  // The Round aperture of the default line width into m_nImportAperture
  // and m_nImportWidth; false (counted) when the table is full.
  bool TakeLineAperture();
  // The aperture of a shape and size (inches) into m_nImportAperture and
  // m_nImportWidth ("Poex": width 0); false (counted) when the table is full.
  bool TakeImportAperture(const char* shape, double dX, double dY);
  // Closed shapes: "Poex" with FillClosed, else the default line Round.
  bool TakeClosedAperture(bool bFill);
  // The entity's layer row into the current conversion values.
  void LoadLayerRow(int nLayer);
  // Both import buffers with room for n entries, count 0; and the count
  // back to 0 after the entity.
  void PrepareWideBuffers(int n);
  void ReleaseWideBuffers();
  // The outliner of DXFIn/Mode, after the outline aperture was found.
  void OutlineImportBuffer();
  // Four corners (drawing units) as an axis-parallel rectangle: its centre
  // and size; false when the sides or their ratio do not fit.
  bool AxisRectangle(const double (*v)[2], double* centre, double* size) const;
  // The base point of a block: the referenced-block table, else the block list.
  std::array<double, 3> BlockBasePoint(const DwgHandle* pBlock);
  // Keeps the buffer's vertices within the object space (the drawing's
  // numbers may be anything a double holds, NaN and infinity too).
  void ClampImportBuffer();

  COrvaneDoc& m_doc;
  DrawingFile m_drawing;
  std::string m_strRepairedPath;  // the repaired copy being read, or ""
  int m_nDimensionDepth = 0;      // dimension blocks being walked
};

}  // namespace vorplex

namespace vorplex {

// Imports one drawing file headless: opens it, takes the first selection
// (every layer, the profile's conversions), replaces the units index when
// nUnits is 0..5 and the scale text when strScale is not empty, and runs
// the import.  1 when imported; 0 with the reason shown.
int ImportDxfFile(DxfImporter& importer, const std::string& path, int nUnits = -1,
                  const std::string& strScale = std::string());

}  // namespace vorplex
