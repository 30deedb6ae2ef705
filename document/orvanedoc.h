// COrvaneDoc: one open database.
//
// The class is declared here once.  Its members are defined in the folder
// of the part of the program they serve: storage, objects, tables, builders
// and the database file in document/, the geometry services in geometry/,
// the Gerber reader in gerber/, and so on.  A member is defined in the
// lowest library whose code it calls: document/ members call nothing above
// the document (the table commands reach their dialogs through
// document/tablecommands.h).  The declaration is grouped by area; add new
// members to the group they belong to (or a new group with its own
// one-line comment).
//
// Units: vertices and flash centres in micro-inch (doubles); rectangles,
// integer points and widths in mils (ints, square of +-32,500); aperture and
// tool sizes in ten-thousandths of an inch; angles in radians,
// counter-clockwise.  Aperture operations take and return slots (D-code -
// 10, -1 none); objects store D-codes.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "document/beam.h"
#include "document/beamindex.h"
#include "document/beamlist.h"
// The records of its members, and the pieces of its interface in headers
// of their own: the frame it asks, the plane geometry and program-wide
// results, the snap modes' names, the thumbnail source.
#include "document/documentframe.h"
#include "document/planegeometry.h"
#include "document/records.h"
#include "document/snapmode.h"
#include "document/thumbnail.h"
#include "platform/archive.h"
#include "platform/constants.h"
#include "platform/draw/region.h"
#include "platform/types.h"

// A curve of the 2D curve library (curves/).
struct Curve;

namespace vorplex {
class AtomicFileWriter;
struct GerberExportOptions;
struct GerberExportResult;
struct ShxTextParams;
struct ShxImportTextParams;
class CDC;
}  // namespace vorplex

namespace vorplex {

// TRUE when the user pressed a key and then confirmed "Do you wish to
// abort?".  Only a key press is taken from the input queue: clicks, paints
// and other waiting input stay where they are.
bool PollAbortKey();

class COrvaneDoc;
// The active document, or null.  The application (and tests) set it.
COrvaneDoc* GetActiveOrvaneDoc();
void SetActiveOrvaneDoc(COrvaneDoc* doc);

// Sizes of the tables.
constexpr int kLayerSlots = 101;      // per-layer arrays, index = layer number
constexpr int kLockSlots = kMaxLayer + 1;  // lock flags of layers 0..50
constexpr int kApertureSlots = 993;   // slots 0..989 are D10..D999
constexpr int kUsedApertureSlots = 990;
// The aperture slot of a D-code (D10..D999 are slots 0..989), or -1 for a
// D-code outside that range (objects without an aperture of the table).
constexpr int ApertureSlotOfDcode(int nDcode) {
  return nDcode >= 10 && nDcode < 10 + kUsedApertureSlots ? nDcode - 10 : -1;
}
constexpr int kWizardRules = 25;

class COrvaneDoc {
 public:
  COrvaneDoc();
  virtual ~COrvaneDoc();
  COrvaneDoc(const COrvaneDoc&) = delete;
  COrvaneDoc& operator=(const COrvaneDoc&) = delete;

  // ---- Framework: modified flag, path, title, life cycle (document/) ----
  bool IsModified() const { return m_bModified; }
  void SetModifiedFlag(bool bModified = true) { m_bModified = bModified; }
  const std::string& GetPathName() const { return m_strPathName; }
  void SetPathName(const std::string& path);
  const std::string& GetTitle() const { return m_strTitle; }
  void SetTitle(const std::string& title) { m_strTitle = title; }
  // The version of the database file this document was read from (0 new).
  int GetFileVersion() const { return m_nFileVersion; }
  virtual bool OnNewDocument();
  virtual void OnCloseDocument();
  virtual void DeleteContents();

  // ---- Object lists and the one-step undo (document/) ----
  COrvaneBeam* NewBeam();
  POSITION GetFirstBeamPosition() const { return m_listBeams.GetHeadPosition(); }
  COrvaneBeam* GetNextBeam(POSITION& pos) const { return m_listBeams.GetNext(pos); }
  void UpdateLayerExtents(COrvaneBeam* pBeam);
  CRect GetVisibleExtents();
  void DeleteBeamList(BeamList& list);
  void DeleteBeamsFromList(BeamList& list);
  void ClearObjects();
  COrvaneBeam* MoveBeamToDeleted(COrvaneBeam* pBeam);
  void OffsetBeams(BeamList& list, double dx, double dy);
  // Frees an object taken out of every owning list.
  static void DestroyBeam(COrvaneBeam* pBeam);

  // The spatial index of m_listBeams (declared first: it outlives the list).
  BeamIndex m_beamIndex;
  BeamList m_listBeams{BeamList::kOwning};    // every live object, drawing and file order
  BeamList m_listDeleted{BeamList::kOwning};  // removed by the last edit (the undo step)
  BeamList m_listAdded;                       // created by the last edit (also in m_listBeams)
  BeamList m_listScratch1, m_listScratch2, m_listScratch3;  // work lists of other parts
  int m_nUndoState = 0;                       // 0 nothing, 1 undo available, 2 redo available
  BeamList m_listHighlight;                   // objects highlighted by a net or design-rule query
  BeamList m_listReportTraces;                // the PCB report's traces for the trace and space figures
  BeamList m_listPcbBorder;                   // the PCB report's board border (one object)

  // ---- Layer table storage (operations: layer operations of document/) ----
  std::vector<std::string> m_astrLayerName;  // "" = free layer
  std::vector<std::string> m_astrLayerFile;
  std::vector<std::string> m_astrLayerType;
  // The full path each layer was last read from (kept in memory only, not
  // in the database file); "" when unknown.
  std::vector<std::string> m_astrLayerSource;
  std::array<int, kLayerSlots> m_anLayerClear{};
  std::array<int, kLayerSlots> m_anLayerHidden{};
  std::array<int, kLockSlots> m_anLayerLocked{};
  int m_nGerberFormat = 0;
  int m_nGerberReadState = 0;
  std::array<COLORREF, kLayerSlots> m_aclrLayerDraw{};   // 0 background, 100 white
  std::array<COLORREF, kLayerSlots> m_aclrLayerFlash{};
  std::array<int, kLayerSlots> m_anLayerLastPass{};
  std::array<int, kLayerSlots> m_anLayerNegative{};
  std::array<int, kLayerSlots> m_anLayerOrder{};
  std::array<int, kLockSlots> m_anLayerSpare{};
  CRect m_rectExtents;                    // extents of the visible layers
  std::vector<CRect> m_aLayerExtents;     // per layer; entry 0 the union

  // ---- Aperture table storage (operations: aperture table of document/) ----
  std::vector<std::string> m_astrApertureShape;       // 993; "" free
  std::unique_ptr<ApertureSize[]> m_pApertureSize;    // 993
  std::vector<std::string> m_astrApertureDefinition;  // 993
  std::vector<std::string> m_astrCustomLibrary;       // "name*records"
  std::vector<CRgn> m_argnAperture1;                  // custom images, 0.001 in per unit
  std::vector<CRgn> m_argnAperture2;                  // the same at ten times the resolution
  std::array<int, kApertureSlots> m_anApertureRemap{};  // slot -> slot, -1 none
  std::string m_strMacroText;                         // primitive records being built

  // ---- Number format and view settings ----
  int m_nIntDigits = 3;
  int m_nDecimals = 4;
  int m_bZoomAllPending = 0;
  int m_bNegativeView = 0;
  int m_nUnits = 0;            // 0 inch, 1 millimetre
  int m_nCoordMode = 0;        // 0 absolute, 1 incremental
  int m_nZeroSuppression = 0;  // 0 leading, 1 trailing, 2 none
  double m_dOriginX = 0.0;     // import origin, mils
  double m_dOriginY = 0.0;
  int m_nPrintColor = 0, m_nPrintWhat = 0, m_nPrintScale = 0, m_nPrintCenter = 0;
  int m_nPrintPage = 0, m_nPrintNumber = 0, m_nPrintHeader = 1;
  int m_bFill = 1;
  int m_bTranslucent = 1;
  int m_bGridOn = 1;
  int m_nSnap = 0;              // SnapMode: 0 to 11, named by kSnapModeNames
  int m_bFilmBox = 0;
  int m_nCurrentAperture = 0;  // a slot (a D-code while the outline builders run)
  int m_nCurrentLayer = 1;
  int m_bCenterLoad = 0;

  // ---- Import, text and work members ----
  std::vector<std::string> m_astrReadMacros;
  std::string m_strApertureListFile;
  std::string m_strApertureListFormat;
  std::string m_strProgramFolder;  // ends in a separator
  std::string m_strStepRepeatIndex;
  std::string m_strGerberReadText;
  std::vector<std::string> m_astrStepRepeatExtent;
  std::vector<std::string> m_astrStepRepeat;  // entry 0 is an empty placeholder
  double m_dArcStep = 0.07;
  int m_bQuickLoad = 0;
  int m_b360Arc = 0;
  int m_bPaintSuspended = 0;
  DPoint m_ptClosestA, m_ptClosestB;
  CRgn m_rgnWork;
  int m_cEndOfBlock = '*';
  int m_nNewline = 0;
  std::vector<CRect> m_aPatternRects;
  std::vector<CSize> m_aPatternKeys;
  std::vector<std::string> m_astrDxfWork;
  std::string m_strWizardTemplate;
  std::string m_strImportErrorLog;  // ImportErrorLog: "text\t...@@N\n" lines
  double m_dExtMinX = 0.0, m_dExtMaxX = 0.0, m_dExtMaxY = 0.0, m_dExtMinY = 0.0;
  int m_bMillCenter = 1, m_bMillPlunge = 1, m_bMillRetract = 1;
  int m_bRoutAnimating = 0;
  int m_bMillArrow = 1;
  int m_nOffsetSide = 0;
  int m_bDrillSymbol = 1;
  double m_dPi = kPi;
  double m_dDegree = kPi / 180.0;
  int m_bOptimize = 1;
  int m_nDrawingSlot = -21;
  int m_nDxfFlag = 1;
  BeamList m_listImported;          // objects of the running import
  int m_bAbsoluteImport = 0;
  COrvaneBeam* m_pImportMark = nullptr;  // last object before the import
  int m_nImportLayer = 0;
  int m_nImportAperture = 0;        // slot
  int m_nImportWidth = 0;           // mils
  // While the Gerber reader runs (the tool table stays as it is meanwhile):
  // 1 for each D-code a drill tool is bound to, by D-code; empty otherwise,
  // and the commits ask FindToolForDcode.
  std::vector<unsigned char> m_abImportToolDcodes;
  int m_nParsePos = 0;
  double m_dLastImportX = 0.0, m_dLastImportY = 0.0;
  int m_nSaveReadOnlyPref = 0;
  // Aperture-wizard template rules and texts (Gerber aperture lists).
  std::array<std::vector<std::string>, 4> m_astrWizardRules;  // 25 entries each
  std::array<int, kWizardRules> m_anWizardRules{};
  std::string m_strWizardText1, m_strWizardText2;

  // ---- NC tools, process table and stored values ----
  // Tool lookups (document/document.cpp, document/drilltools.cpp); slots
  // 1..99, 0 for none.  Sizes in ten-thousandths of an inch.
  // The first slot bound to nDcode; 0 finds the first unbound slot.
  int FindToolForDcode(int nDcode) const;
  // The first unbound slot.
  int FindFreeTool() const;
  // TRUE when no slot is bound.
  bool HasNoToolDcodes() const;
  // The first slot with equal compensation, feed, speed and depth and a
  // size within 5 of dSize; else, with bCreate, a free slot bound to a new
  // "Round" aperture of that size from D500 up (tab width = dSize).  0
  // when none matches and bCreate is FALSE (nothing changes), or when no
  // slot or no aperture from D500 up is free.
  int FindOrAddTool(double dComp, double dFeed, double dSize, double dSpeed, double dDepth, bool bCreate);
  std::unique_ptr<DrillTool[]> m_pDrillTools;           // 100, tools 1..99
  std::unique_ptr<ProcessTableRow[]> m_pProcessTable;   // 10, saved
  std::unique_ptr<ProcessTableRow[]> m_pProcessRows;    // 150 work rows
  int m_nSavedInt1 = 0, m_nSavedInt2 = 0, m_nSavedInt3 = 0, m_nSavedInt4 = 0;
  std::string m_strSavedText;
  std::vector<std::string> m_astrSavedList;
  int m_nNcOrderMode = 0;   // 0 zigzag sort, 2 user order
  int m_nSortBand = 1000;   // mils
  BeamList m_listUserOrder; // user NC order (saved, not owning)

  // ---- Drill layer tools (nc/drilllayer.cpp) ----
  // Turns the list's plain flashes (no vertices, NC code 0) into drill hits
  // bound to tools (a tool of the same size, or a new "Round" aperture from
  // D500 up bound to the first free slot), in place and without undo.  A
  // flash whose size maps to an unbound slot stops the run with a message;
  // what was converted stays converted.
  void FlashesToDrill(BeamList& list);
  // The layer "DrillTemplate" (type "Drill Top") holding drill hits at the
  // round and square pads of the first Top layer that have a pad of the
  // first Bottom layer within 5 mils; FALSE when either layer type is
  // missing (silently) or no layer is free (after a message).
  bool BuildDrillTemplate();
  // Build Drill Layer ( PTH ) (command 33278): asks, builds the template,
  // marks the document modified and redraws.
  void OnBuildDrillLayerPth();
  // Keeps, in order, only the objects whose tool is plated.
  void KeepPlatedDrills(BeamList& list);

  // ---- Excellon reading and the NC import commands (nc/excellon.cpp,
  // nc/ncimport.cpp) ----
  // Reads Excellon drill and rout files, one layer per file (nLayer 0: a
  // new free layer each; else every file onto nLayer); nLayerType 1 names
  // the layers' type "Drill Top", 2 "Rout/Mill".  dDefaultSize is the
  // diameter of a tool selected without one (inches, millimetres while the
  // number format is metric).  Complaints go to m_strImportErrorLog.  The
  // number of files opened and read.
  int ReadExcellonFiles(const std::vector<std::string>& files, double dDefaultSize, int nLayer, int nLayerType);
  // File > Import > Drill... (32808) and File > Import > Mill/Rout... (33012).
  void OnImportDrill();
  void OnImportMillRout();

  // ---- Drill output and NC reports (nc/drillwrite.cpp, nc/ncoutput.cpp,
  // nc/ncreports.cpp, nc/drillexport.cpp) ----
  // The Excellon text of a non-negative length in micro-inches (a drilled
  // circle's diameter) in the number format, ending in a line feed.
  std::string FormatNcNumber(double dValue);
  // The end of a step-and-repeat block into the output text: M01, R..M02
  // and M02 along Y, then along X (steps in inches), and M08.
  void WriteNcStepRepeat(int nx, int ny, double dx, double dy);
  // The default drill header from the number format and the tool table
  // (lines ending in CR LF).
  std::string BuildDrillHeader();
  // The drill program of layer nLayer, with the report beside it when
  // bReport; bStepRepeatCodes keeps repeat definitions as M25 blocks,
  // bAllFlashes writes every flash of a tool as a hit.  The caller sets the
  // number format and the export scale.  True when the file was written.
  bool WriteDrillFile(int nLayer, bool bStepRepeatCodes, bool bReport, const std::string& strHeader,
                      const std::string& strFile, bool bAllFlashes);
  // Drill.RPT and Rout.RPT: the whole document's hits and rout paths per tool.
  void WriteDrillReport(const std::string& strPath);
  void WriteRoutMillReport(const std::string& strPath);
  // File > Export > Drill Data > Advanced... (32810) and Basic... (33215).
  void OnExportDrillAdvanced();
  void OnExportDrillBasic();

  // ---- Fab drawing (nc/fabdrawing.cpp) ----
  // The fab drawing of the drill layers around the border in
  // m_listPcbBorder, on a new layer FabLayer (see nc/fabdrawing.h).
  void CreateFabDrawing();
  // One drill chart row, 4,000 x 200 mils, whose top-left corner is (x, y)
  // mils: its box, the column separators and the texts, with lines of
  // nDcode on nLayer.  "SYM" is written on the header row only (strSize
  // "HOLE SIZE").
  void AddFabChartRow(int x, int y, const std::string& strSize, const std::string& strQty, int nDcode, int nLayer,
                      const std::string& strPlated, const std::string& strComment);

  // ---- Vertex buffers (builders of document/) ----
  VertexBuffer m_pImportBuffer;          // importers: 16,000; arc scratch of the builders
  VertexBuffer m_pEditBuffer;            // 16,000
  int m_nBufferCount = 0;                // shared count
  int m_bPushLimitShown = 0;             // the edit buffer's limit was shown for this path
  std::vector<VertexWidth> m_pImportWidths;

  // ---- Vertex buffers and object builders (document/builders.cpp) ----
  // x, y in micro-inch.  Mode 0 starts a new edit buffer; mode 2 appends a
  // copy of vertex 0 (closing the figure).
  void PushVertex(int x, int y, int nMode, double dBulge, int nArcFlag);
  void PushArc(const DPoint& centre, const DPoint& start, const DPoint& end, int nDir);
  void UndoPolylineSegment();
  // Appends an arc to the import buffer at the shared count; start holds
  // the last interpolated point afterwards.  A full circle (start on end)
  // is made of two half arcs.
  void InterpolateArc(DPoint& start, const DPoint& end, const DPoint& centre, int nDir);
  void FreeEditBuffer();
  int GetEditVertexCount() const;
  double GetEditVertexX(int i) const;
  double GetEditVertexY(int i) const;
  double GetEditVertexBulge(int i) const;
  int GetEditVertexFlag(int i) const;
  void SetEditVertexCount(int n);
  void SetEditVertexBulge(int i, double dBulge);
  COrvaneBeam* CommitEditBuffer(int nDcode, int nLayer);
  COrvaneBeam* CommitImportBuffer(int nDcode, int nLayer);
  COrvaneBeam* AddSegmentObject(const DPoint& p1, const DPoint& p2, int nDcode, int nLayer);
  COrvaneBeam* AddFlashObject(int x, int y, int nDcode, int nLayer);
  COrvaneBeam* AddArcFromCenter(int nDcode, int nLayer, int nDir);
  COrvaneBeam* AddCircleFromCenter(int nDcode, int nLayer);
  COrvaneBeam* AddEllipseInBox(int nDcode, int nLayer);
  // Room for an interpolated circle at the current arc step (at least
  // 800, at most 16,000 vertices).
  int ArcScratchCapacity() const;

  // ---- Import commit (document/importcommit.cpp) ----
  void ResetImportState();
  void SetNumberFormat(int nDecimals);
  COrvaneBeam* CommitImportPolyline();
  COrvaneBeam* CommitImportFlash();
  void AccumulateVertexBounds(COrvaneBeam* pBeam, CPoint* pMin, CPoint* pMax, int i);
  // Called by ResetImportState so that the readers reset their own state
  // (the document's decimal digits are passed on).
  static void SetReaderStateReset(void (*fn)(int nDecimals));

  // ---- Object transforms (document/transforms.cpp) ----
  void CopyBeamAttributes(const COrvaneBeam* pSrc, COrvaneBeam* pDst, int nMode) const;
  void CopyBeamWithOffset(const COrvaneBeam* pSrc, COrvaneBeam* pDst, double dx, double dy);
  void MoveBeam(COrvaneBeam* pBeam, double dx, double dy);
  // Moves one object (micro-inch) without growing the layer extents, for
  // callers that work out the extents afresh afterwards.
  static void OffsetBeam(COrvaneBeam* pBeam, double dx, double dy);
  // Mirrors about the vertical (x equal within 1000) or horizontal (y equal
  // within 1000) line through p1 and p2; false, and nothing changes, for
  // any other line.
  bool MirrorBeam(COrvaneBeam* pBeam, const double* p1, const double* p2);
  void RotateBeam(COrvaneBeam* pBeam, const double* pCentre, double dDegrees);
  void ScaleBeam(COrvaneBeam* pBeam, const double* pCentre, double dScale, double dShiftX, double dShiftY);
  // The flash rectangle from the centre and the aperture; the path
  // rectangle (and points) from the vertices and the aperture.
  void ApplyFlashRect(COrvaneBeam* pBeam) const;
  void ApplyPathRect(COrvaneBeam* pBeam, int* pHalfX = nullptr) const;

  // ---- Object drawing (document/beamdraw_paths.cpp) ----
  // Moves the n points of a rout path (ten-thousandths of an inch) in place
  // by the cutter compensation dComp (inches; + left of the direction of
  // travel, - right) when the tool bound to nDcode compensates.  Returns
  // the number of points to draw: 0 for nothing, n when unshifted.
  int OffsetToolPath(CPoint* pts, int nDcode, int n, int bScaled, double dComp) const;

  // ---- Database file (document/database.cpp) ----
  // Writes or reads the *.cam stream.  Reading throws ArchiveError on a
  // damaged stream and returns false when the load ends early (unreadable
  // thumbnail, newer version; the message has been shown).
  bool SerializeDatabase(Archive& ar);
  void Serialize(Archive& ar) { SerializeDatabase(ar); }
  // Opens a database file into this (fresh) document; false after a
  // message, with the document left empty and its path unchanged.
  virtual bool OnOpenDocument(const std::string& path);
  // The same for the bytes of a file (`name` for the messages); the path
  // is not touched.
  bool OpenDatabaseBytes(std::string bytes, const std::string& name);
  // Writes the database; the path changes only when the file was written.
  virtual bool OnSaveDocument(const std::string& path);
  void OnFileSave();
  void OnFileSaveAs();
  // The thumbnail written as block 1: a 24-bit BMP of the first view, or
  // a white picture while no view draws one.
  std::string BuildThumbnail() const;

  // ---- Defaults and preferences (document/) ----
  void ResetDocument();
  void LoadPreferences();
  void LoadViewBox(const std::string& strName);
  int AskRootDirectory();
  COLORREF NearestDisplayColor(int r, int g, int b) const;
  static COLORREF PaletteColor(int nLayer);

  // ---- Aperture table (document/apertures.cpp) ----
  // Defines a slot (0..989), normalising the sizes and, for a taken slot,
  // choosing an equal or free slot through the import remap.
  void SetAperture(int nSlot, const std::string& strShape, int nX, int nY, const std::string& strDef);
  // dX, dY in inches (millimetres in a metric document); nTol in 0.0001 in.
  // The slot found or added, or -1 when the table is full from nFromSlot on.
  int FindOrAddAperture(bool bSearch, int nFromSlot, const std::string& strShape, double dX, double dY, int nTol);
  // First free slot from nFromSlot to 989, or -1.
  int NextFreeDcode(int nFromSlot) const;
  void ApplyApertureShape(COrvaneBeam* pBeam, const std::string& strShape, int nX, int nY);
  void SetBeamDcode(COrvaneBeam* pBeam, int nDcode);
  // What the Apertures dialog leaves per slot 0..989 after OK: the shape
  // choice (0 Custom ... 13 Undefined) and the size text "X:Y".
  struct ApertureTableRow {
    int m_nChoice = 7;
    std::string m_strSize;
  };
  // Takes the dialog's rows back into the table (objects of a changed slot
  // get the new shape), makes the dialog's current slot current when it is
  // defined, and recomputes the extents.  nAptUnit: 1 mils, 0 inch (a
  // metric document always has millimetres).
  void ApplyApertureTableRows(const std::vector<ApertureTableRow>& rows, int nAptUnit, int nCurrentSlot);
  // Tables > Apertures...: the table edited in the Apertures dialog
  // (tabledialogs/apertures.cpp, run through the installed
  // TableCommandDialogs of document/tablecommands.h); also opened after an
  // import that left undefined apertures.
  void OnApertureTable();

  // ---- Aperture preview (document/aperturepreview.cpp) ----
  // Draws the outline of flash kind nKind into rect with the selected pen
  // and brush (kind 9: the custom image of nDcode's slot in red, one
  // device unit per mil, about the rectangle's centre).  A custom image
  // that does not fit the rectangle is drawn as a crossed frame instead,
  // and *pbTooLarge (when given) is set, so that the caller can say
  // kCustomImageTooLargeMessage once, after its painting.  Returns 1.
  int DrawAperturePreview(CDC* pDC, CRect rect, int nKind, int nDcode, bool* pbTooLarge = nullptr);
  static constexpr const char* kCustomImageTooLargeMessage = "Custom Image is too Large for Display.";

  // ---- Aperture file commands (tabledialogs/aperturefiles.cpp) ----
  // File > Import > Aperture File (using Wizard formats)..., File > Import
  // > Custom Aperture Library File, File > Export > Aperture List and File
  // > Export > Custom Aperture Library File.
  void OnImportApertureFile();
  void OnImportCustomApertureLibrary();
  void OnExportApertureList();
  void OnExportCustomApertureLibrary();

  // ---- Custom apertures (document/customaperture.cpp) ----
  // One record of a custom definition: code 0 polygon (n, then x, y per
  // corner), 1 circle (d, x, y), 3 line (w, x1, y1, x2, y2); inches.
  struct CustomPrimitive {
    int m_nCode = 0;
    int m_nExposure = 1;  // 1 dark, 0 clear
    std::vector<double> m_adValues;
  };
  // Walks the records of a definition (the text after its first "*") with
  // m_nParsePos, as every reader of definitions does.
  std::vector<CustomPrimitive> ReadCustomRecords(const std::string& strDef);
  std::string GetCustomApertureName(int nSlot) const;
  int FindLibraryApertureByName(const std::string& strDef) const;
  int FindDcodeByCustomDefinition(const std::string& strDef) const;
  // Rebuilds both images of the slot; the coarse image's box in mils, or
  // (0, 0, 0, 0) after a failure (logged).
  CRect BuildCustomApertureRegion(const std::string& strDef, int nSlot);

  // ---- Aperture macro builders and custom flash explosion (gerber/macrobuild.cpp) ----
  // m_strMacroText = strName, "*" and the records of the special shape
  // strCode ("DI", "OB", "OC", "RE", "SQ", "RR", "TA", "TH"); dX, dY in
  // inches; pParams: rotation (degrees), count, width (inches).  With
  // bNoStore 0 the text also becomes the definition of nSlot.
  void ShapeToMacro(const std::string& strName, int nSlot, const std::string& strCode, double dX, double dY,
                    const double* pParams, int bNoStore);
  // Appends the records of one object, relative to the centre (nX, nY)
  // in micro-inch, to m_strMacroText; parts on a clear layer are clear.
  void MacroFromSelection(const COrvaneBeam* pObj, int nX, int nY);
  // Adds the primitives of a custom flash as objects on its layer (dark
  // parts as filled polygons and Round flashes, clear parts as polygon
  // voids), each in m_listAdded; the flash itself stays.
  void ExplodeCustomFlash(COrvaneBeam* pFlash);

  // ---- Layer operations and layer types (document/layers.cpp) ----
  void RecalcExtents();
  // Frees the layer's objects (taking them out of every list and the undo
  // step first) and empties its entry.
  void ClearLayer(int nLayer);
  // A layer taken out of the document for a reload: its objects (out of
  // the object list, the undo step and the work lists, as ClearLayer takes
  // them) and its table entry, which is left empty.  RestoreHeldLayer puts
  // both back (the objects after the others); DropHeldLayer frees the
  // objects.  Either must follow a HoldLayer.
  struct HeldLayer {
    int m_nLayer = 0;
    BeamList m_listObjects{BeamList::kOwning};
    std::string m_strName, m_strFile, m_strType, m_strSource;
    int m_nClear = 0, m_nHidden = 0, m_nLocked = 0, m_nLastPass = 0, m_nNegative = 0;
  };
  void HoldLayer(int nLayer, HeldLayer& held);
  void RestoreHeldLayer(HeldLayer& held);
  void DropHeldLayer(HeldLayer& held);
  void OnAllLayersOn();
  void OnAllLayersOff();
  void OnAddLayer();
  void OnDrawAddLayer() { OnAddLayer(); }
  void RenameLayer(int nLayer);
  // Mode 0: file name without extension, 1: file name, 2: folder.
  std::string SplitFileName(const std::string& strPath, int nMode) const;
  int FindFreeLayer(int nFrom);
  int FindOrAddLayer(const std::string& strName, bool bCreate);
  void DetectLayerTypes();
  std::string DetectLayerType(const std::string& strName) const;
  bool MatchLayerPattern(const std::string& strName, const std::string& strFragments) const;
  int CollectLayersOfType(const std::string& strType, std::vector<int>* pOut) const;
  bool CheckLayerTypesDefined() const;
  void FillLayerNameList(std::vector<std::string>* pOut) const;
  // The layer dialogs (tabledialogs/, run through the installed
  // TableCommandDialogs): Tables > Layers..., View > Layers > Layer Type
  // Detection and View > Layers > View Layer Order.
  void OnLayerTable();
  void OnLayerTypeDetection();
  void OnViewLayerOrder();

  // ---- Layer merge, composite and scaling (geometry/layermerge.cpp) ----
  // The commands ask through GetLayerCommandDialogs() (layercommands.h).
  // Appends a copy of every object of nFrom on nTo (no undo step); copies
  // of pass 0 take nPass, nSpread != 0 gives them the spread D-code.
  void CopyLayer(int nFrom, int nTo, int nPass, int nSpread);
  // Tools > Scale Layers (X/Y): per-layer factors about the origin, one
  // undo step; D-codes are kept.
  void ScaleLayers();
  // Tools > Merge Layers... (32847) and Build Composite... (32846): a new
  // layer from the chosen ones; nothing to undo afterwards.
  void OnMergeLayers();
  void OnBuildComposite();
  void DoMergeLayers();
  void DoBuildComposite();
  // Work steps of the commands.
  bool IsLayerInUse(int nLayer) const;
  void ScaleBeamAboutOrigin(COrvaneBeam* pBeam, double dScaleX, double dScaleY);
  int PrepareNewLayer(const std::string& strName, int nNegative);
  void FinishLayerCommand();

  // ---- Gerber reading (gerber/) ----
  // The Gerber import road: reads the files named in the qualifying layer
  // entries (a name that differs from the layer's file name) into layers.
  void RunGerberImport();
  int ImportGerberFiles();  // 1 when at least one file was opened
  // Parses the block in the shared GerberReadState from position 0.
  void ParseGerberBlock();
  // Coordinates of the read state's block (the NC reader uses them too).
  void AddBlockVertex();
  void AddBlockArc(int nDirection);
  // An RS-274-X parameter block of the read state (library files too).
  void ParseGerberParameter();
  // 1 when some object uses an aperture named "Undefined" (the dialog has
  // then been shown with the message), else 0.
  int CheckUndefinedApertures(const std::string& strMessage);
  // Appends the records of one RS-274-X macro primitive to m_strMacroText.
  void MacroToPrimitives(const std::string& strRecord);

  // ---- Gerber writing (gerber/gerbwrite_*.cpp) ----
  // The state every Gerber and NC writer shares between blocks.  Last X
  // and Y are micro-inch; kGerberNoPoint forces the next axis out.  The
  // previous point is the reference of incremental values.
  static constexpr int kGerberNoPoint = 1999999998;
  struct GerberWriterState {
    int m_nLastX = kGerberNoPoint, m_nLastY = kGerberNoPoint;
    double m_dIncBaseX = 0.0, m_dIncBaseY = 0.0;  // output units
    int m_nPrevX = 0, m_nPrevY = 0;               // incremental reference, micro-inch
    int m_nBlockCount = 0;                        // pass files and layer blocks
    int m_bDrawModal = 0;                         // D01 in force in the path being written
  };
  double m_dExportScale = 1.0;  // output units per micro-inch
  int m_nExportOffsetX = 0, m_nExportOffsetY = 0;
  int m_nOptimize = 1;
  GerberWriterState m_gerberWriter;
  int m_nExportDcode = -1;      // current D-code of the file being written
  int m_nExportFormat = 0;      // GerberFormat of the file being written
  std::string m_strGerberOut;   // the open output file; "\n" is written as CR LF
  // While a file is written: its writer, which takes the output text in
  // pieces as it grows (null: the whole text stays in m_strGerberOut).
  AtomicFileWriter* m_pGerberSink = nullptr;
  static constexpr size_t kGerberSinkPiece = size_t{1} << 20;  // bytes handed on at a time
  // Gives the output text to the open file once a piece has gathered.
  void HandOnGerberOut();
  void WriteGerberSelectBlock(int nDcode);  // "G54D<code>*"
  int m_anPolygonFillDcode[2] = {0, 0};
  int m_anPolygonVoidDcode[2] = {0, 0};
  int m_nPolygonFillState = 0;  // 1 fills written, 2 voids written
  void PrepareExportScale();
  // Starts a file or a block: last point none, incremental bases 0.
  void ResetGerberWriter(int nNoPoint = kGerberNoPoint);
  void WriteGerberText(std::string_view strText);
  std::string FormatGerberCoordinates(int x, int y);
  // FormatGerberCoordinates appended to out.
  void AppendGerberCoordinates(std::string& out, int x, int y);
  void WriteGerberSelect(COrvaneBeam* pBeam);
  void WriteGerberFlash(COrvaneBeam* pBeam);
  void WriteGerberPath(COrvaneBeam* pBeam, int bNoArcs);
  int WriteGerberArc(COrvaneBeam* pBeam, int nVertex);
  void WriteRs274xHeader(const std::string& strFile, int bNegative);
  void WriteLayerPolarity(const std::string& strFile, int nPass);
  void WriteFire9000Header(const std::string& strFile, const std::string& strNext, int bNegative, int nPass,
                           int nLayer, int nResolution);

  // ---- Gerber export run (gerber/gerbexport*.cpp) ----
  // Checks the apertures and fills the options the export dialog starts
  // from; false (after the message) when objects use undefined apertures.
  bool PrepareGerberExport(GerberExportOptions& options);
  // Writes the layers chosen in the options.  The document keeps the new
  // layer names, number format and aperture list name (and, with vector
  // fill, the strokes in place of its polygons, as one undo step).
  GerberExportResult ExportGerber(const GerberExportOptions& options);
  // Polygon D-codes of the run: the first "Poex" and "Poin" slots, the
  // others the first free slots from D100 up (1000 when none is free).
  void ReserveExportPolygonCodes();
  // One layer, one file per polarity pass; the files written.  The list
  // holds the layer's objects in document order.
  int WriteGerberLayerFiles(int nLayer, const std::string& strFile, int nFireRes, int bNoArcs,
                            const std::vector<COrvaneBeam*>& list, GerberExportResult* pResult = nullptr);
  // One layer into one RS-274-X file with layer-polarity and (unless
  // bNoStepRepeat) step-and-repeat blocks; 1 when the file was written.
  int WriteGerberLayerFilesStepRepeat(int nLayer, const std::string& strFile, int bNoStepRepeat, int bNoArcs,
                                      const std::vector<COrvaneBeam*>& list, GerberExportResult* pResult = nullptr);

  // ---- Aperture lists, wizard templates, custom-aperture library files (gerber/apt*.cpp) ----
  // The loaded wizard template: its rules in m_astrWizardRules (0 shape
  // name, 1 identifying text, 2 scan format, 3 line format) and
  // m_anWizardRules (value counts), in matching order; MoveTo and StopAt in
  // m_strWizardText1 and m_strWizardText2.  m_strWizardTemplate is the
  // template chosen for a Gerber import, m_strApertureListFormat the one
  // template detection accepted.
  int m_nWizardMoveToAdditional = 0;
  int m_nWizardUnits = 0;  // 0 inch, 1 mils, other millimetres
  int m_nWizardTotalShapes = 0;
  int m_nWizardMultiple = 0;
  double m_dWizardScale = 1.0;
  void LoadWizardTemplate(const std::string& strName);
  int ListWizardTemplates(std::vector<std::string>& names);
  static std::string WizardShapeName(int nShape);
  // Reads m_strApertureListFile into the aperture table: 10 not readable
  // with the template, 12 nothing defined, 1 or the error count otherwise.
  int ReadApertureFile(const std::string& strTemplate, int nQuiet);
  // x, y and dParam in ten-thousandths of an inch, dRotation in degrees.
  void DefineSpecialAperture(int nSlot, const std::string& strShape, int nX, int nY, double dRotation,
                             double dParam);
  void DetectWizardTemplate(const std::string& strListFile);
  void WriteApertureList(const std::string& strFile);
  void ExportCustomApertureLibrary(const std::string& strFile);
  void WriteApertureMacroLibrary(const std::string& strFile);
  void ReadCustomApertureLibrary(const std::string& strFile);

  // ---- Numeric and arc helpers (document/numeric.cpp) ----
  double CalcDistance(const DPoint& p, const DPoint& q) const;
  double CalcAngle(const DPoint& p, const DPoint& q) const;
  void CalcPolarPoint(double x, double y, double dAngle, double dRadius) const;
  double CalcSegmentDistance(const DPoint& a, const DPoint& b, const DPoint& p, int nMode) const;
  double GetResultX() const;
  double GetResultY() const;
  double GetResultDistance() const;
  double GetResultExtra() const;
  double CathetusLength(double a, double b) const;
  double Hypotenuse(double a, double b) const;
  double PolylineLength(const COrvaneBeam* pBeam) const;
  int RoundNearest(double x) const;
  bool RectsMatch(const CRect& a, const CRect& b, int nTol) const;
  bool RectCentersMatch(const CRect& a, const CRect& b, int nTol) const;
  bool NearlyEqual(double a, double b, double dTol) const;
  bool PointsWithin(const DPoint& p, const DPoint& q, double dTol) const;
  bool PointsWithinXY(double x1, double y1, double x2, double y2, double dTol) const;
  double AngleDifference(double a, double b) const;
  // Bulge of the arc start->end about centre (ArcDirection); the result
  // point is left on the chord's midpoint.
  double ArcBulge(const DPoint& start, const DPoint& end, const DPoint& centre, int nDir) const;
  void ArcCenterFromBulge(const DPoint& start, const DPoint& end, double dBulge) const;
  int FindArcEnd(const COrvaneBeam* pBeam, int nFrom) const;
  int FindArcStart(const COrvaneBeam* pBeam, int nFrom) const;
  bool IsPolylineClosed(const COrvaneBeam* pBeam) const;
  bool IsCircleOfTwoArcs(const COrvaneBeam* pBeam) const;
  bool IsZeroLengthPath(const COrvaneBeam* pBeam) const;
  int CountPathSegments(const COrvaneBeam* pBeam) const;

  // ---- Token readers and name lookups (document/tokens.cpp) ----
  std::string NextToken(char cDelim1, char cDelim2, char cDelim3, const char* text, int nStart) const;
  std::string ReadSignedInteger(const std::string& text, int nStart) const;
  std::string ReadNumber(const char* text, int nStart) const;
  // First index >= 1 whose entry equals the name ignoring case; 0 none.
  int FindNameIndex(const std::vector<std::string>* array, const std::string& name) const;
  // First index >= 0; -1 none.
  int FindNameIndexOrNone(const std::vector<std::string>* array, const std::string& name) const;

  // ---- Intersections and the pick test (geometry/intersections.cpp) ----
  // Counts follow the curve library's codes (0 none, -1 collinear); the
  // point goes to the result point only for a positive count.
  int IntersectSegments(const DPoint& a0, const DPoint& a1, const DPoint& b0, const DPoint& b1, bool bBounded,
                        double dTol) const;
  int IntersectCurves(const Curve* a, const Curve* b, bool bBounded, const DPoint& ref) const;
  int IntersectCircles(const DPoint& c1, double r1, const DPoint& c2, double r2, const DPoint& ref) const;
  // corners: four points (eight doubles); sides 0-1, 1-2, 2-3, 3-0.
  bool IntersectSegmentRect(const DPoint& p0, const DPoint& p1, const double* corners) const;
  // TRUE when q lies beside the segment; g_dResultDist = distance of q from
  // the segment's line, the result point = the foot of the perpendicular.
  bool PerpendicularFoot(const DPoint& p0, const DPoint& p1, const DPoint& q) const;
  bool IntersectLinesBySlope(const DPoint& a0, const DPoint& a1, const DPoint& b0, const DPoint& b1) const;

  // ---- Snap points and object queries (geometry/snaps.cpp) ----
  // Cursor points in mils; results in micro-inch in the result point.
  double GetVertexField(const COrvaneBeam* pBeam, int nVertex, int nField) const;
  bool GetArcCenterPoint(const COrvaneBeam* pBeam, int nVertex) const;
  bool GetNearestEndPoint(const COrvaneBeam* pBeam, int nVertex, const DPoint& cursor) const;
  bool GetMidPoint(const COrvaneBeam* pBeam, int nVertex, int nVertex2) const;
  bool GetObjectCenterPoint(const COrvaneBeam* pBeam) const;
  bool GetQuadrantPoint(const COrvaneBeam* pBeam, int nVertex, const DPoint& cursor) const;
  bool GetIntersectionPoint(const COrvaneBeam* pA, const COrvaneBeam* pB, int iA0, int iA1, int iB0, int iB1,
                            const DPoint& cursor) const;
  bool GetEdgePoint(const COrvaneBeam* pBeam, int nVertex, int nVertex2, const DPoint& cursor) const;
  bool GetCenterLinePoint(const COrvaneBeam* pBeam, int nVertex, int nVertex2, const DPoint& cursor) const;
  bool IsSelfIntersecting(const COrvaneBeam* pBeam) const;
  // Writes m_dExtMinX, m_dExtMaxX, m_dExtMaxY, m_dExtMinY (micro-inch).
  void ObjectListExtents(const BeamList& list, bool bNoAperture);
  void SetMatchPattern(const BeamList& list);
  bool MatchPatternAt(const BeamList& candidates, BeamList& out, const COrvaneBeam* pAnchor, int nTol);

  // ---- Object-list services (geometry/objectlists.cpp) ----
  // FALSE (list unchanged) for a pitch below 1, a group head missing from
  // the object list or an object listed twice.
  bool ZigzagSort(BeamList& list, int nPitch);
  void FilterObjects(const BeamList& src, BeamList& out, int nLayer, int nDcode, int nFlashDraw, int nKind) const;
  void CollectStepRepeatObjects(int nDef, int nLayer, BeamList& out) const;
  void UpdateStepRepeatRecord(int nDef);
  // Without bReplace the caller owns the new objects.
  void ExpandStepRepeat(int nDef, int nLayer, bool bReplace, BeamList& out);
  std::string GetAttributeString(const COrvaneBeam* pBeam) const;
  std::string GetAttributeText(const COrvaneBeam* pBeam) const;
  COrvaneBeam* GetGroupHead(const COrvaneBeam* pBeam) const;
  std::string TransformAttributeString(const std::string& strAttr, double dScale, double dRotate,
                                       bool bMirror) const;
  CRect BeamListExtents(const BeamList& list) const;
  int ReverseVertexList(ImportVertex* pVertices, int nCount) const;
  COrvaneBeam* FindStepRepeatObject(int nDef) const;

  // ---- Closest points and object regions (geometry/closest.cpp) ----
  // Segments are four doubles x0, y0, x1, y1 (micro-inch).  Results in
  // m_ptClosestA / m_ptClosestB and m_rgnWork.
  void ClosestPointOnSegment(const DPoint& p, const double* seg);
  void ClosestPointsSegmentSegment(const double* s1, const double* s2);
  int ClosestPointOnPath(const DPoint& p, const COrvaneBeam* pPath);
  void ClosestPointsFlashFlash(const COrvaneBeam* pA, const COrvaneBeam* pB);
  void ClosestPointsFlashTrace(const COrvaneBeam* pFlash, const COrvaneBeam* pPath);
  void ClosestPointsTraceTrace(const COrvaneBeam* pA, const COrvaneBeam* pB);
  int TraceConnectsToFlash(const COrvaneBeam* pFlash, const COrvaneBeam* pPath, double dTol);
  bool ObjectToRegion(const COrvaneBeam* pBeam, int nGrow);
  int TraceHitsObjectRegion(const COrvaneBeam* pPath) const;

  // ---- Teardrops (geometry/teardrops.cpp) ----
  // nType 0 Pad (a Round flash), else Line (strokes); new objects go to
  // m_listAdded.  The last object made, or null.
  COrvaneBeam* AddTeardrop(COrvaneBeam* pPad, COrvaneBeam* pTrack, double dTol, int nType, double dFactor);
  COrvaneBeam* BuildTeardrop(COrvaneBeam* pPad, COrvaneBeam* pTrack, double dTol, int nInner, int nOuter,
                             int nType, double dFactor);

  // ---- Outlines of tracks and flashes (geometry/outlines.cpp) ----
  // Corner k (0..8) of the octagon of half sizes hx, hy about the origin,
  // counter-clockwise from the first corner above the right flat; corner
  // 8 closes it.
  static DPoint OctagonCorner(int k, double hx, double hy);
  // Outline objects take m_nCurrentAperture (a D-code) and m_nCurrentLayer
  // and are not put in m_listAdded.  Arcs run in nDir (ArcDirection).
  // A closed circle about pCentre (x, y); bTwice runs it twice.
  void CircleOutline(const double* pCentre, double dRadius, int nDir, int bTwice);
  // One path from the records: plain points and arcs (kind 1.0 then the
  // centre, ending at the record after it).
  void PointListOutline(const OutlinePoint* pPoints, int nCount, int nDir);
  // The outline of the flash's aperture shape, counter-clockwise.
  void FlashToOutline(COrvaneBeam* pFlash);
  // A clockwise rout path around the flash's shape (entered from the
  // centre with bPlungeInCenter, run twice with bCleanupCut): 1 when a
  // path was made, 0 when nothing was (shape without a rout outline,
  // aperture under 0.001 in, locked layer).
  int FlashToRoutOutline(COrvaneBeam* pFlash, int bCleanupCut, int bPlungeInCenter);
  // The records of that rout path; false for a flash without one.
  bool RoutOutlineRecords(const COrvaneBeam* pFlash, int bCleanupCut, int bPlungeInCenter,
                          std::vector<OutlinePoint>& out) const;

  // ---- Wide polylines as outlines (cadexchange/wideoutline.cpp) ----
  // The polyline of the import buffer, with the widths of m_pImportWidths
  // (start and end width of the segment at each entry, micro-inch), traced
  // into closed boundaries: mode 1 a boundary per segment, mode 2 one
  // along the path cut at sharp turns and straight runs, mode 3 one of
  // constant width with round ends.  nTarget 0 commits each boundary as an
  // import polyline, 1 with m_nCurrentAperture (a D-code) on
  // m_nCurrentLayer.  A boundary of 7,995 or more points a side is logged
  // (@@1) and skipped; mode 3 makes nothing from 5,331 or more entries.
  void OutlineWidePolylineMode1(int nTarget);
  void OutlineWidePolylineMode2(int nTarget);
  void OutlineWidePolylineMode3(int nTarget);
  // L[0..n-1], R[n-1..0] and L[0] again as one boundary.
  void CommitOutlineStrip(const ImportVertex* pLeft, const ImportVertex* pRight, int nCount, int nTarget);
  // Triples (first point, centre, third point) per vertex and side, with
  // round caps and outer corners; nCount a multiple of 3.
  void CommitRoundOutline(const ImportVertex* pLeft, const ImportVertex* pRight, int nCount, int nTarget);
  // Square ends: the first and last vertex moved outward by half their
  // widths.
  void ExtendOpenPolylineEnds();
  // Traces a drawn path around its width (mode 1..3) into outlines with
  // m_nCurrentAperture on m_nCurrentLayer; polygons and apertures under
  // 0.001 in are copied instead.
  void VectorToOutline(COrvaneBeam* pPath, int nMode);
  // The drawing import's copies of its outline settings: filled outlines
  // (else closed draws of the default line width, inches).
  int m_nOwpFill = 1;
  double m_dDefLine = 0.005;
  // Work steps of the tracers.
  void OutlineWidePolylineMitred(int nTarget, bool bEverySegment);
  void ChooseOutlineAperture();
  VertexWidth OutlineWidth(int i) const;
  void CommitOutlineBuffer(int nTarget);

  // ---- Text groups (cadexchange/textgroup.cpp) and TrueType text (cadexchange/ttftext.cpp) ----
  // A text line is a head object (m_nGroup 1: a 0.003-in upright path at
  // the line's anchor holding its attribute string and characters) and the
  // member objects (m_nGroup 2) that draw it; see cadexchange/textgroup.h.
  // Splits an attribute string into its eleven fields and the line text
  // (everything after the eleventh comma).  A string without a comma, or
  // whose first character is one, leaves all twelve outputs as they were.
  void SplitTextAttributes(std::string strAttr, std::string& strFont, std::string& strMirror, std::string& strBold,
                           std::string& strItalic, std::string& strFill, std::string& strHeight,
                           std::string& strRotation, std::string& strXScale, std::string& strQuality,
                           std::string& strJustify, std::string& strUpside, std::string& strText) const;
  // Places the members of one line made about (0, 0): justification code
  // 0..8 (3 x row + column) about the insertion point (inches), then the
  // rotation (degrees) about it.  bOriginShifted: the members were built
  // through the import builders, which subtract the document origin.
  void JustifyTextGroup(const BeamList& members, double x, double y, int nJustify, bool bMirror, double dHeight,
                        double dRotation, bool bOriginShifted);
  // The contours of one filled glyph that lie inside another of its
  // contours become clear polygons of nClearDcode, moved to the end of the
  // object list.
  void ClassifyGlyphContours(const BeamList& contours, int nClearDcode);
  static int32_t DoubleToFixed(double v);
  static int FixedToInt(int32_t v);
  static CPoint FixedPointToPoint(const FixedPoint& p);
  // The text as TrueType glyph contours, one text group per line, on
  // m_nCurrentLayer; every object made joins m_listAdded.  x, y and the
  // height (of the font's ascent) in inches; nMode 0 the Text settings of
  // the profile, 2 the Dimension settings, 1 fixed settings.
  void TextToOutlines(const std::string& strText, const std::string& strFace, double x, double y, double dHeight,
                      int nMode);

  // ---- SHX text (cadexchange/shxtext.cpp; parameters in cadexchange/shxtext.h) ----
  // The text as SHX strokes, one text group per line, on m_nCurrentLayer
  // with the current aperture; every object made joins m_listAdded.
  // Failures are shown in a message box.
  void ShxTextToOutlines(ShxTextParams params);
  // Draw > Dimension > Settings... (33150): the Dimension Settings dialog,
  // which stores the "Dimension" section (cadexchange/texttool.cpp).
  void OnDimensionSettings();
  // The text as SHX strokes through the import builders on the import
  // layer; failures go to the ImportErrorLog.  1 when every line was
  // drawn, 0 for an empty text or a failure.
  int ImportShxText(ShxImportTextParams params);
  // The DXF import settings ImportShxText reads (copied by the importers).
  std::string m_strTextStyle = "romans.shx";  // the default font
  int m_nTextOption = 0;                      // nonzero: line width from the height
  double m_dDefText = 0.007;                  // inches
  double m_dTextRatio = 10.0;                 // height / line width
  int m_nTextApertureFull = 0;  // texts ImportShxText made nothing of for want of an aperture

  // ---- DXF export (cadexchange/dxfwrite.cpp; the command in cadexchange/dxfexport.cpp) ----
  // The writers append to m_strGerberOut (see WriteGerberText: "\n" goes
  // out as CR LF, an open file takes the text in pieces).  U is micro-inch
  // per output unit, F output units per mil (inch 1,000,000 and 0.001,
  // millimetre 39,370 and 0.0254).  pbLayers: 51 flags, index = layer.
  void WriteDxfHeader(const int* pbLayers, int nLayerCountBase, double F, int bExplode);
  void WriteDxfBlocks(double F, int nTraceMode);
  void WriteDxfEntities(const COrvaneBeam* pBeam, double U, double F, int nTraceMode, int bExplode);
  void WriteDxfEnd();
  void WriteDxfPolyline(const COrvaneBeam* pBeam, double U, double F, int nTraceMode);
  void WriteDxfText(const COrvaneBeam* pBeam, double U, double F);
  // The block of one aperture shape; X and Y in output units.
  void WriteDxfRoundBlock(double D, bool bOutline);
  void WriteDxfRectBlock(double X, double Y, bool bOutline);
  void WriteDxfDonutBlock(double X, double Y, bool bOutline);
  void WriteDxfOblongBlock(double X, double Y, bool bOutline);
  void WriteDxfTargetBlock(double D, bool bOutline, double F);
  void WriteDxfThermalBlock(double X, double Y, bool bOutline);
  void WriteDxfDiamondBlock(double X, double Y);
  void WriteDxfOctagonBlock(double X, double Y);
  void WriteDxfRoundRectBlock(double X, double Y);
  void WriteDxfCustomBlock(int nSlot, double F);
  // The fonts of the exported texts, in style order (style k = entry k - 1).
  std::vector<std::string> m_aDxfExportStyles;
  size_t m_nDxfCursor = 0;  // read position in the custom definition being written
  // File > Export > DXF... (32799).
  void OnExportDxf();

  // ---- Three-point arcs (document/threepointarcs.cpp) ----
  COrvaneBeam* AddArcThrough3Points(int nDcode, int nLayer, bool bCircle);
  // 3 counter-clockwise, 2 clockwise, 0 no circle; centre in the result point.
  int CircleFrom3Points(const DPoint& p1, const DPoint& p2, const DPoint& p3) const;

  // ---- Contour chains (geometry/contours.cpp) ----
  // Chains are arrays owned by the caller.  *pnCount: in the capacity,
  // out the segments written.  The segment holding the vertex pair, or -1.
  int ExplodeToSegments(const COrvaneBeam* pBeam, ContourSegment* pChain, int* pnCount, int nVertex, int nVertex2);
  // Room for as many segments as a path can explode to (at least
  // CountPathSegments, whatever its arc flags say).
  int SegmentCapacity(const COrvaneBeam* pBeam) const;
  // The chain has room for 5,000 segments.
  void AppendObjectSegments(const COrvaneBeam* pBeam, ContourSegment* pChain, int* pnCount, bool bForward);
  COrvaneBeam* RebuildFromSegments(const ContourSegment* pChain, int nCount, int nDcode, int nLayer);
  bool JoinSegmentsAtIntersections(ContourSegment* pChain, int nCount, bool bClosed);
  bool SnapContourJoints(ContourSegment* pChain, int nCount, bool bClosed);
  bool ReverseContour(ContourSegment* pChain, int nCount);
  COrvaneBeam* RemoveContourSegment(const ContourSegment* pChain, int nIndex, int nCount, int nDcode, int nLayer);
  COrvaneBeam* MoveContourStart(ContourSegment* pChain, int nIndex, int nCount, const DPoint& pt, int nDcode,
                                int nLayer);
  COrvaneBeam* RotateContourStart(const ContourSegment* pChain, int nIndex, int nCount, const DPoint& pt,
                                  int nDcode, int nLayer);
  bool OffsetSegmentChain(ContourSegment* pChain, int* pnCount, double dDist, int nMode, int nSide);
  bool IsContourClosed(const ContourSegment* pChain, int nCount, double dTol) const;
  void CopyContour(const ContourSegment* pSrc, ContourSegment* pDst, int nCount) const;
  CRect ContourBounds(const ContourSegment* pChain, int nCount) const;
  void PrependLineSegment(ContourSegment* pChain, int nCount, double x, double y);
  ContourSegment* AppendLineSegment(ContourSegment* pChain, int nCount, double x, double y);

  // ---- Boundary joining (geometry/boundaries.cpp) ----
  // Chains the paths of the list whose ends meet within dTol (micro-inch)
  // into new paths in m_listAdded: one chain from the first object (its
  // pieces moved to the deleted list) or, with bAll, every chain (sources
  // left in place).  The caller's list is not changed.
  void JoinBoundaries(const BeamList* pList, double dTol, bool bAll);
  void JoinBoundariesAtIntersections(const BeamList* pList, double dTol, bool bAll);

  // ---- Boundary nesting and boundary tools (geometry/nesting.cpp) ----
  // levels: 10 lists, level 0 the outermost.
  void SortBoundariesByNesting(const BeamList* pSrc, BeamList* pLevels);
  // out[0] receives the boundary, out[1] the candidates inside it.
  void CollectIslands(const COrvaneBeam* pBoundary, const BeamList* pCandidates, BeamList* pOut);
  COrvaneBeam* ReversePathObject(const COrvaneBeam* pPath);
  double BoundaryTurningAngle(const COrvaneBeam* pBoundary) const;
  void ExplodePolyline(const COrvaneBeam* pPath);
  int CheckAnnularRing(const COrvaneBeam* pDrill, const COrvaneBeam* pPad, double dMin) const;

  // ---- Region fills and flash grids (geometry/fills.cpp) ----
  // The region is the polygon of pRegion's integer points (winding rule)
  // less the polygons of the holes (closed paths; the list may be null),
  // inside the drawing square.  Pitches and steps are mils; a pitch or
  // step under 1 fills nothing.
  // Two-point tracks of pRegion's D-code on its layer (not in m_listAdded).
  void ScanFillRegion(COrvaneBeam* pRegion, const BeamList* pHoles, int nPitch);
  // The scan tracks linked into zigzag paths (JoinBoundaries, in
  // m_listAdded); the tracks they were joined from are removed.
  void SnakeFillRegion(COrvaneBeam* pRegion, const BeamList* pHoles, int nPitch);
  // Flashes of nDcode on nLayer wherever one fits, on a grid of nStepX by
  // nStepY from the box's corner plus a step and the offset; each one is
  // also recorded in m_listAdded.  Holes that cannot be made are skipped.
  void FillRegionWithFlashes(COrvaneBeam* pBoundary, const BeamList* pHoles, int nLayer, int nDcode, int nStepX,
                             int nStepY, int nOffsetX, int nOffsetY);
  // One zigzag path over the bounding box of pRegion's polygon.
  void FillBoxZigzag(COrvaneBeam* pRegion, int nPitch);

  // ---- Vector fill (geometry/vectorfill.cpp) ----
  // Fills a closed boundary with tracks of a Round aperture (nDcode, or a
  // Round of dToolSize inches when nDcode is 0) around the holes (closed
  // paths; the list may be empty): a first ring, further rings unless
  // bSingleOffset (or a hole) says one, and scan lines or a snake over the
  // centre.  bOutline makes compensated rout paths along the boundary and
  // the holes instead of keeping the first ring and the grown holes.  The
  // working slot and width stay in m_nImportAperture and m_nImportWidth.
  void VectorFill(COrvaneBeam* pBoundary, double dToolSize, int nDcode, bool bSingleOffset, bool bSingleTool,
                  bool bSnake, const BeamList* pHoles, bool bOutline);

  // ---- Path edits and offsets (geometry/pathedits.cpp) ----
  // New objects go to the object list on the source's layer with its
  // D-code; the source stays (ExtendPathEnds changes it, JoinTracks moves
  // the pieces it joins to the deleted list).  Picked points in mils.
  // nMode 0 the side nSide (+1 left, -1 right of the direction of travel),
  // 1 the inner and 2 the outer parallel; bSideOnly keeps no object and
  // stores the side of the inner or outer parallel in m_nOffsetSide.
  COrvaneBeam* OffsetContour(COrvaneBeam* pPath, double dDist, int nMode, int nSide, bool bSideOnly);
  // Joins the open tracks of pTrack's layer and D-code that continue it
  // (ends within 2000.0) into one new path; null when nothing was added.
  COrvaneBeam* JoinTracks(COrvaneBeam* pTrack);
  // nVertex: the picked segment's two vertices in either order.  The
  // pieces made (0 to 2).
  int BreakTrackAtPoint(COrvaneBeam* pTrack, const double* pt, int nVertex[2], double dGap);
  // nMode 1 a round pad, else a rectangular one; the outer pieces of the
  // line's first segment (0 to 2), or -1 when the line does not reach a
  // round pad.
  int TrimTrackEndsAtPad(COrvaneBeam* pLine, CRect rcPad, int nMode);
  // nMode 1 remove the segment, 2 insert pt, 3 move vertex nVertex[0] to
  // pt, 4 restart a closed contour at the segment.
  COrvaneBeam* EditPathVertex(COrvaneBeam* pPath, int nMode, const double* pt, int nVertex[2]);
  // Moves the first and last vertex further out along the path's end
  // directions (negative distances shorten).
  void ExtendPathEnds(COrvaneBeam* pPath, double dStart, double dEnd);

  // ---- Aperture spread, reduce and transform (geometry/aperturederive.cpp,
  // turns in gerber/aperturerotate.cpp) ----
  // Slots in and out; -1 keeps the object's D-code.  nKnown: the result
  // the caller already has for this source slot (-1 none), returned as it
  // is.  Sizes and amounts in 0.0001 in, angles in degrees.
  // Grows (nAmount > 0) or shrinks the object's aperture through the
  // m_anApertureRemap cache; polygons are offset instead.
  void RemapBeamDcode(COrvaneBeam* pBeam, int nAmount);
  int SpreadReduceDcode(int nSlot, int nAmount);
  int ScaleAperture(int nSlot, int nKnown, double dScaleX, double dScaleY);
  int FindTransformedAperture(int nSlot, int nKnown, double dAngle, double dScale);
  // dAxis 1.0 mirrors in X, 2.0 in Y.
  int MirrorCustomAperture(int nSlot, int nKnown, double dAxis);
  // nMode 0 mirror, 1 turn, 2 scale, 3 spread or reduce (inches); the new
  // definition under a name of its own.
  std::string TransformCustomDefinition(const std::string& strDef, int nMode, double dValue);
  // Stores a derived custom definition through the remap of slot nSlot
  // (which the source holds); the slot that then holds it, or -1.
  int StoreCustomDefinition(int nSlot, const std::string& strDef);
  // The first slot whose definition is strDef, or -1.
  int FindSlotByDefinition(const std::string& strDef) const;

  // ---- Import extent check (geometry/importcheck.cpp) ----
  // After an import (the objects behind m_pImportMark): scales down an
  // import above 65 inches by a factor the user confirms (0 < f <= 1),
  // re-centres one outside the drawing square (or every import into an
  // empty document with CenterLoad), deletes a declined or empty one, and
  // finishes an accepted one.
  void CheckImportExtents();
  // Placeholders made before their aperture was defined get its shape.
  void ApplyPendingApertureShapes();

 protected:
  bool m_bModified = false;
  int m_nFileVersion = 0;
  std::string m_strPathName;
  std::string m_strTitle;
  // Both boundary joins; bIntersect closes the joints at intersections.
  void JoinBoundaryChains(const BeamList* pList, double dTol, bool bAll, bool bIntersect);
  bool m_bRegionsMade = false;  // the 2 x 993 region images exist (first reset)
  void FinishPath(COrvaneBeam* pBeam, int nSlot, const ImportVertex* v, int n, double dScale, double dOffX,
                  double dOffY);
  void NameLayerIfUnnamed(int nLayer);
  bool IsLayerLocked(int nLayer) const;
  // Takes every pointer to the layer's objects out of the undo step and
  // the work lists (the undo step is dropped when it touches the layer).
  void ReleaseLayerReferences(int nLayer);
  bool AppendImportVertex(double x, double y, double dBulge, int nArcFlag);
  void InterpolateOneArc(DPoint& start, const DPoint& end, const DPoint& centre, int nDir);
  void DoSaveAs();
};

}  // namespace vorplex
