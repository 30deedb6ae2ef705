// The DXF/DWG import road: opening, the first selection, the mapping of
// layers, styles and blocks, both conversion passes and the report.
#include "cadexchange/dxfimport.h"
#include "cadexchange/fontfaces.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "dialogs/progressdlg.h"
#include "document/orvanedoc.h"
#include "document/splitpath.h"
#include "platform/complaint.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/report.h"
#include "platform/strings.h"
#include "platform/ui/uihost.h"

namespace vorplex {

namespace {

// Converts a DXF or DWG drawing into document objects. OpenDrawing resets the importer and opens
// the file, BuildFirstSelection lists what can be chosen, and RunDxfImport needs that open drawing
// and closes it again. The run ties drawing layers to document layers through arrays that share
// the document layer as index, then converts in two passes: first the blocks the model space
// references, then the model-space entities. Number format and painting are changed in the
// document meanwhile, and ImportScope puts them back. ImportDxfFile goes through the same calls in
// one go.
constexpr int kDocLayers = kMaxLayer + 1;
constexpr const char* kBlockLimitMessage = "DXF/DWG Files must contain less than 1000 block definitons";
constexpr const char* kMergingNote =
    "DXF/DWG Import Merging Note: Data is Present\n\nTo Import DXF with Merging, an Empty database is "
    "Required.\nDo you Wish to Delete Existing Contents?";

// Record names can be null, and building a std::string from a null pointer is undefined, so null
// becomes the empty string here.
const char* NameOf(const char* s) { return s ? s : ""; }

// The document state the import changes for its duration and gives back
// on every way out: the number format and the suspended painting.
class ImportScope {
 public:
  // Takes its snapshot at construction, so it must be created before the import touches units or
  // digits.
  explicit ImportScope(COrvaneDoc& doc)
      : doc_(doc),
        intDigits_(doc.m_nIntDigits),
        decimals_(doc.m_nDecimals),
        coordMode_(doc.m_nCoordMode),
        zero_(doc.m_nZeroSuppression),
        units_(doc.m_nUnits) {}
  ~ImportScope() {
    // Skipped after Finish, which has already set the units of the drawing; restoring here would
    // put the old ones back.
    if (!finished_) {
      doc_.m_nIntDigits = intDigits_;
      doc_.m_nCoordMode = coordMode_;
      doc_.m_nZeroSuppression = zero_;
      doc_.m_nUnits = units_;
      doc_.SetNumberFormat(decimals_);
    }
    // Set to 0 rather than to an earlier value, so painting is on again after both a failed and a
    // finished import.
    doc_.m_bPaintSuspended = 0;
  }
  // The import's own ending: the number format comes back, the units are
  // those of the drawing.
  void Finish(int nUnitsIndex) {
    doc_.m_nIntDigits = intDigits_;
    doc_.m_nCoordMode = coordMode_;
    doc_.m_nZeroSuppression = zero_;
    // Indexes 1, 2 and 4 are the metric entries of DxfUnitFactor and switch the document to
    // millimetres; the others give inches.
    doc_.m_nUnits = (nUnitsIndex == 1 || nUnitsIndex == 2 || nUnitsIndex == 4) ? 1 : 0;
    doc_.SetNumberFormat(decimals_);
    finished_ = true;
  }

 private:
  COrvaneDoc& doc_;
  int intDigits_, decimals_, coordMode_, zero_, units_;
  bool finished_ = false;
};

// The report text: a title, a rule of 43 '=' and the log's first 5000
// characters.
std::string DxfReadReportText(std::string_view log) {
  return "DXF/DWG Read Report\n" + std::string(43, '=') + "\n" + std::string(log.substr(0, 5000));
}

}  // namespace

// ---- Layer rows, colours, units ----

std::string DxfLayerRow::Format() const {
  // The field order is the contract with Parse; change both together.
  return StrFormat("%d,%d,%d,%d,%d", m_nFillClosed, m_nOutPoly, m_nPec, m_nFlashRound, m_nFrs);
}

bool DxfLayerRow::Parse(const std::string& text, DxfLayerRow* out) {
  DxfLayerRow r;
  // Scans into a local row, so *out keeps its contents when fewer than five numbers are found. An
  // empty row fails this way, which RunDxfImport relies on for layers that take no part.
  if (StrScan(text.c_str(), "%d,%d,%d,%d,%d", &r.m_nFillClosed, &r.m_nOutPoly, &r.m_nPec, &r.m_nFlashRound,
              &r.m_nFrs) != 5)
    return false;
  if (out) *out = r;
  return true;
}

// Copies member by member, so a field not named here keeps its default in the result.
DxfImportSelection DxfSelectionMembers::Selection() const {
  DxfImportSelection sel;
  sel.m_astrLayerNames = m_astrLayerNames;
  sel.m_astrLayerFlags = m_astrLayerFlags;
  sel.m_astrLayerRows = m_astrLayerRows;
  sel.m_astrApertureBlocks = m_astrApertureBlocks;
  sel.m_astrMergeDefinitions = m_astrMergeDefinitions;
  sel.m_astrStyleFonts = m_astrStyleFonts;
  sel.m_astrBlockNames = m_astrBlockNames;
  sel.m_nUnits = m_nUnits;
  sel.m_strScale = m_strScale;
  return sel;
}

COLORREF DxfColorToRgb(int nColour) {
  switch (nColour) {
    case 1: return RGB(255, 0, 0);
    case 2: return RGB(255, 255, 0);
    case 3: return RGB(0, 255, 0);
    case 4: return RGB(0, 255, 255);
    case 5: return RGB(0, 0, 255);
    case 6: return RGB(255, 0, 255);
    case 7: return RGB(192, 192, 192);
    case 8: return RGB(128, 128, 128);
    case 9: return RGB(192, 192, 192);
    // 0 stands for "no colour of its own": MapDxfLayers then leaves the document layer's colours
    // alone.
    default: return 0;
  }
}

int RgbToDxfColor(const COrvaneDoc& doc, COLORREF clr) {
  struct Entry {
    int number;
    int r, g, b;
  };
  static constexpr Entry kTests[] = {{9, 192, 192, 192}, {8, 128, 128, 128}, {7, 255, 255, 255},
                                     {6, 255, 0, 255},   {5, 0, 0, 255},     {4, 0, 255, 255},
                                     {3, 0, 255, 0},     {2, 255, 255, 0}};
  // Compares the colours as the display reduces them, so several entries may match one value and
  // the first in the table wins. What matches none becomes 1.
  for (const Entry& e : kTests)
    if (doc.NearestDisplayColor(e.r, e.g, e.b) == clr) return e.number;
  return 1;
}

// Inches per drawing unit. A length of 10 with index 1 is 0.3937 inch; index 0 and values outside
// the table count as inches.
double DxfUnitFactor(int nUnits) {
  switch (nUnits) {
    case 1: return 0.03937;
    case 2: return 0.3937;
    case 3: return 0.001;
    case 4: return 0.00003937;
    case 5: return 0.000001;
    default: return 1.0;
  }
}

// A name that does not contain ".ttf" in one of the three spellings is treated as a stroke font,
// so "txt" becomes "txt.shx". TrueType files go on to the face name lookup instead.
std::string DxfStyleFontName(const std::string& fontFile) {
  std::string font = fontFile.find('.') != std::string::npos ? SplitPathName(fontFile, 0) : fontFile;
  if (fontFile.find(".ttf") == std::string::npos && fontFile.find(".TTF") == std::string::npos &&
      fontFile.find(".Ttf") == std::string::npos)
    return font + ".shx";
  return DxfFontFaceName(font);
}

// ---- The importer ----

DxfImporter::DxfImporter(COrvaneDoc& doc)
    : m_aDxfLayerHandles(kDocLayers, DwgHandle{0, 0}),
      m_aDxfBlockObjects(std::make_unique<BeamList[]>(kMaxBlocks)),
      m_doc(doc) {}

// Also removes a repaired copy when a drawing was opened but no import was run.
DxfImporter::~DxfImporter() { CloseDrawing(); }

// Types 1 to 30 have a counter of their own; the rest, such as 0 or 45, share slot 31, so the
// result can index the counter arrays directly.
int DxfImporter::TypeSlot(int nType) { return nType >= 1 && nType <= 30 ? nType : 31; }

bool DxfImporter::OpenDrawing(const std::string& path) {
  // Ends an earlier drawing first, so one importer can open several files in turn. The resets
  // below keep its counters and handles out of the new run.
  CloseDrawing();
  // Stays set after a successful return; the ImportScope in RunDxfImport clears it.
  m_doc.m_bPaintSuspended = 1;
  m_doc.m_strImportErrorLog.clear();
  m_aDxfLayerNames.clear();
  m_aDxfLayerRows.clear();
  m_aDxfStyleFonts.clear();
  m_aDxfLayerHandles.assign(kDocLayers, DwgHandle{0, 0});
  m_aDxfStyleHandles.clear();
  m_aDxfApertureBlocks.clear();
  m_aDxfApertureSlots.clear();
  m_aDxfBlockHandles.clear();
  m_aDxfBlockBase.clear();
  for (int i = 0; i < kMaxBlocks; ++i) m_aDxfBlockObjects[i].RemoveAll();
  m_anConverted.fill(0);
  m_anSkipped.fill(0);
  m_anAwaiting.fill(0);
  m_nApertureFullSkips = 0;
  m_nNegativeExtrusionCalls = 0;
  m_dUcsShiftX = m_dUcsShiftY = 0.0;

  std::string readPath = path;
  std::string repaired;
  if (RepairDxfFile(path, &repaired) && !repaired.empty()) {
    // Remembered before the open, so that CloseDrawing removes the copy even when the drawing
    // cannot be read.
    m_strRepairedPath = repaired;
    readPath = repaired;
  }
  if (!m_drawing.Open(readPath)) {
    CloseDrawing();
    m_doc.m_nDrawingSlot = -1;
    m_doc.m_bPaintSuspended = 0;
    ui::AfxMessageBox(m_drawing.Error(), ui::MB_OK);
    return false;
  }
  m_doc.m_nDrawingSlot = m_drawing.Slot();
  return true;
}

// May be called repeatedly: the cleared path makes a second call skip the removal. RunDxfImport
// and ImportDxfFile both count on that.
void DxfImporter::CloseDrawing() {
  m_drawing.Close();
  if (!m_strRepairedPath.empty()) {
    // The file goes before its folder, because a folder can only be removed once it is empty.
    std::remove(m_strRepairedPath.c_str());
    const std::string folder = PathFolder(m_strRepairedPath);
    if (!folder.empty()) std::remove(folder.c_str());
    m_strRepairedPath.clear();
  }
}

DxfImportSelection DxfImporter::BuildFirstSelection(bool bSorted) {
  DxfImportSelection sel;
  BlockHeaderRecord block;
  if (m_drawing.FirstBlock(block) && m_drawing.BlockCount() > 0) {
    do {
      sel.m_astrBlockNames.push_back(NameOf(block.name));
    } while (m_drawing.NextBlock(block));
  }
  if (m_drawing.LayerCount() > 0) {
    LayerTableRecord layer;
    for (int i = 0; m_drawing.LayerRow(i, layer); ++i) sel.m_astrLayerNames.push_back(NameOf(layer.name));
  }
  m_aDxfStyleHandles.clear();
  if (m_drawing.StyleCount() > 0) {
    StyleTableRecord style;
    for (int i = 0; m_drawing.StyleRow(i, style); ++i) {
      // Font and handle are added in the same step, so index i means the same style in both lists.
      // RunDxfImport keeps this order too; sorting or dropping fonts would break the match.
      sel.m_astrStyleFonts.push_back(DxfStyleFontName(NameOf(style.fontFile)));
      m_aDxfStyleHandles.push_back(HandleValue(style.handle));
    }
  }
  if (bSorted)
    std::stable_sort(sel.m_astrLayerNames.begin(), sel.m_astrLayerNames.end(),
                     [](const std::string& a, const std::string& b) { return CompareNoCase(a, b) < 0; });
  // With no profile entries this row formats as "0,0,0,1,0": just round flashes are on. It is
  // given to each layer alike, which is why sorting the names beforehand needs no matching move of
  // flags or rows.
  const DxfLayerRow row{GetProfileInt("DXFIn", "FillClosed", 0), GetProfileInt("DXFIn", "OutPoly", 0), 0,
                        GetProfileInt("DXFIn", "FlashRound", 1), 0};
  sel.m_astrLayerFlags.assign(sel.m_astrLayerNames.size(), "ON");
  sel.m_astrLayerRows.assign(sel.m_astrLayerNames.size(), row.Format());
  // The starting unit comes from the profile, not from the drawing.
  sel.m_nUnits = GetProfileInt("DXFIn", "Units", 0);
  sel.m_strScale = "1.0";
  return sel;
}

// Needs the names AssignDocumentLayers has filled in, and looks each of them up in the drawing's
// layer table, ignoring case.
void DxfImporter::MapDxfLayers(int nMergeCount) {
  m_aDxfLayerHandles.assign(kDocLayers, DwgHandle{0, 0});
  LayerTableRecord row;
  // An empty name list gives -1, so the loop does not run.
  const int last = std::min<int>(static_cast<int>(m_aDxfLayerNames.size()) - 1, kMaxLayer);
  for (int i = 1; i <= last; ++i) {
    const std::string& name = m_aDxfLayerNames[static_cast<size_t>(i)];
    if (name.empty()) continue;
    for (int k = 0; m_drawing.LayerRow(k, row); ++k) {
      if (!EqualsNoCase(NameOf(row.name), name)) continue;
      m_aDxfLayerHandles[static_cast<size_t>(i)] = HandleValue(row.handle);
      const COLORREF clr = DxfColorToRgb(row.colour);
      // Colours are taken over only when no merge is planned and the drawing's colour has a
      // counterpart in DxfColorToRgb.
      if (nMergeCount == 0 && clr != 0) {
        m_doc.m_aclrLayerDraw[static_cast<size_t>(i)] = clr;
        m_doc.m_aclrLayerFlash[static_cast<size_t>(i)] = clr;
      }
      break;
    }
  }
  for (int k = 0; m_drawing.LayerRow(k, row); ++k) {
    // Document layers start at 1, so slot 0 is free to hold the handle of the drawing's layer "0".
    if (std::string_view(NameOf(row.name)) == "0") {
      m_aDxfLayerHandles[0] = HandleValue(row.handle);
      break;
    }
  }
}

// An entry such as "PAD1 - 12" links block PAD1 to slot 12. The two result lists stay as long as
// the entries, and one that does not parse or names no known block keeps a zero handle. The return
// value counts entries, not matches.
int DxfImporter::MapDxfBlocks(const std::vector<std::string>& entries) {
  m_aDxfApertureBlocks.assign(entries.size(), DwgHandle{0, 0});
  m_aDxfApertureSlots.assign(entries.size(), 0);
  for (size_t i = 0; i < entries.size(); ++i) {
    char name[256] = {0};
    int slot = 0;
    // The width of 255 leaves room for the terminating zero in name.
    if (StrScan(entries[i].c_str(), "%255s - %d", name, &slot) != 2) continue;
    BlockHeaderRecord block;
    for (bool ok = m_drawing.FirstBlock(block); ok; ok = m_drawing.NextBlock(block)) {
      if (EqualsNoCase(NameOf(block.name), name)) {
        m_aDxfApertureBlocks[i] = HandleValue(block.handle);
        m_aDxfApertureSlots[i] = slot;
        break;
      }
    }
  }
  return static_cast<int>(entries.size());
}

int DxfImporter::FindDxfBlockIndex(const DwgHandle* pHandle) const {
  const DwgHandle h = HandleValue(pHandle);
  // Handles are compared by value, not by pointer. The index found is also valid for
  // m_aDxfBlockBase, which is filled in the same order.
  for (size_t i = 0; i < m_aDxfBlockHandles.size(); ++i)
    if (SameHandle(HandleValue(m_aDxfBlockHandles[i]), h)) return static_cast<int>(i);
  return -1;
}

// Fractions are stored as text because GetProfileInt yields whole numbers. Must run before the
// style fonts are listed, as m_strTextStyle replaces "DEFAULTFONT" there.
void DxfImporter::ReadImportSettings() {
  COrvaneDoc& doc = m_doc;
  doc.m_dDefLine = AsciiToDouble(GetProfileString("DXFIn", "DefLine", "0.005").c_str());
  m_nFloatZero = GetProfileInt("DXFIn", "FloatZero", 1);
  m_nIgnoreHatch = GetProfileInt("DXFIn", "IgnoreHatch", 0);
  m_dRectRatio = AsciiToDouble(GetProfileString("DXFIn", "RectRatio", "6.0").c_str());
  m_nOwpEndcap = GetProfileInt("DXFIn", "OwpEndcap", 0);
  doc.m_nOwpFill = GetProfileInt("DXFIn", "OwpFill", 1);
  m_nTracePec = GetProfileInt("DXFIn", "TracePec", 0);
  m_dDefText = AsciiToDouble(GetProfileString("DXFIn", "DefText", "0.007").c_str());
  m_dTextRatio = AsciiToDouble(GetProfileString("DXFIn", "TextRatio", "10").c_str());
  m_strTextStyle = GetProfileString("DXFIn", "TextStyle", "romans.shx");
  m_nTextOption = GetProfileInt("DXFIn", "TextOption", 0);
}

// Every chosen drawing layer gets a document layer: one of the same name
// (any case), else the next free one; false when none is free.
bool DxfImporter::AssignDocumentLayers(const DxfImportSelection& sel) {
  COrvaneDoc& doc = m_doc;
  int searchStart = 1;
  for (size_t k = 0; k < sel.m_astrLayerNames.size(); ++k) {
    // A layer without a flag counts as not chosen.
    if (k >= sel.m_astrLayerFlags.size() || sel.m_astrLayerFlags[k] != "ON") continue;
    const std::string& name = sel.m_astrLayerNames[k];
    const std::string row = k < sel.m_astrLayerRows.size() ? sel.m_astrLayerRows[k] : std::string();
    int found = doc.FindNameIndex(&m_aDxfLayerNames, name);
    // Index 0 is no document layer, so only a positive result counts. The search also sees names
    // added earlier in this loop: "Top" and "TOP" from one drawing share a layer, and the later
    // row replaces the earlier one.
    if (found > 0) {
      m_aDxfLayerRows[static_cast<size_t>(found)] = row;
      continue;
    }
    // The document's own names are not set until the end of the run, so the search must move on by
    // itself: after layer 3 was taken it starts at 4.
    const int layer = doc.FindFreeLayer(searchStart);
    if (layer == 0) return false;
    m_aDxfLayerNames[static_cast<size_t>(layer)] = name;
    m_aDxfLayerRows[static_cast<size_t>(layer)] = row;
    // Taken now, so that nothing else claims it before the names are set.
    searchStart = layer + 1;
  }
  return true;
}

// The blocks the model space references, in order of first use, and
// their base points; a block the block list lacks gets (0,0,0).
void DxfImporter::CollectReferencedBlocks(const DwgHandle* modelSpace) {
  m_aDxfBlockHandles.clear();
  auto rec = std::make_unique<DxfEntityRecord>();
  for (bool ok = m_drawing.FirstEntity(modelSpace, &m_pDxfEntityId); ok; ok = m_drawing.NextEntity(&m_pDxfEntityId)) {
    if (!m_drawing.CurrentEntity(*rec)) continue;
    // Looks each block up before adding it, so one inserted many times is converted once in the
    // block pass.
    if (rec->type == kInsert && rec->insert.block && FindDxfBlockIndex(rec->insert.block) < 0)
      m_aDxfBlockHandles.push_back(rec->insert.block);
  }
  m_aDxfBlockBase.clear();
  for (const DwgHandle* h : m_aDxfBlockHandles) {
    std::array<double, 3> base{0.0, 0.0, 0.0};
    BlockHeaderRecord block;
    for (bool ok = m_drawing.FirstBlock(block); ok; ok = m_drawing.NextBlock(block)) {
      if (SameHandle(HandleValue(block.handle), HandleValue(h))) {
        base = {block.basePoint[0], block.basePoint[1], block.basePoint[2]};
        break;
      }
    }
    // Added for each handle, found or not, so that both lists keep the same indexes.
    m_aDxfBlockBase.push_back(base);
  }
}

// Lists the types whose coordinates lie in the entity's own plane, where an extrusion pointing
// down mirrors X.
bool DxfImporter::FollowsExtrusion(const DxfEntityRecord& rec) {
  switch (rec.type) {
    case kArc:
    case kCircle:
    case kLwPolyline:
    case kSolid:
    case kTrace:
    case kText:
    case kHatch:
    case kInsert:
    case kDimension:
      return true;
    case kPolyline:
      // Bits 8, 16 and 64 mark 3D polylines and meshes, which carry world coordinates. Flags of 1
      // (closed) give true, while 9 gives false because bit 8 is set.
      return (rec.polyline.flags & (8 | 16 | 64)) == 0;
    default:
      return false;
  }
}

// Makes one layer's five values the current ones, so it has to run before an entity of that layer
// is converted. The clamp keeps the index in 0 to 100 whatever is passed.
void DxfImporter::LoadLayerRow(int nLayer) {
  const size_t l = static_cast<size_t>(std::clamp(nLayer, 0, 100));
  m_nFillClosed = m_anFillClosed[l];
  m_nOutPoly = m_anOutPoly[l];
  m_nPec = m_anPec[l];
  m_nFlashRound = m_anFlashRound[l];
  m_nFrs = m_anFrs[l];
}

// One model-space entity on a chosen layer to its converter, counted;
// objects of an entity whose extrusion points down are mirrored.
void DxfImporter::ConvertModelSpaceEntity(const DxfEntityRecord& rec) {
  const size_t slot = static_cast<size_t>(TypeSlot(rec.type));
  m_doc.m_nImportLayer = FindDxfLayerIndex(rec.layer);
  // Covers layers that were not chosen as well as index 0.
  if (m_doc.m_nImportLayer <= 0) {
    ++m_anSkipped[slot];
    return;
  }
  LoadLayerRow(m_doc.m_nImportLayer);
  m_doc.m_strStepRepeatIndex.clear();
  // Count, tail and awaiting counter are noted before the conversion, since comparing them
  // afterwards is how the outcome is found.
  const int countBefore = m_doc.m_listBeams.GetCount();
  const COrvaneBeam* lastBefore = m_doc.m_listBeams.GetTail();
  const long awaitingBefore = m_anAwaiting[slot];
  ImportDxfEntity(rec);
  const bool grew = m_doc.m_listBeams.GetCount() > countBefore;
  // An entity the converter has entered as awaiting is not counted a second time. Otherwise it is
  // converted if the object list grew, and skipped if not.
  if (m_anAwaiting[slot] == awaitingBefore) ++(grew ? m_anConverted : m_anSkipped)[slot];
  if (!FollowsExtrusion(rec) || !grew) return;
  // Only an axis of nearly (0,0,-1) direction qualifies; tilted ones are left as they are.
  if (std::fabs(rec.extrusion[0]) < 0.001 && std::fabs(rec.extrusion[1]) < 0.001 && rec.extrusion[2] < 0) {
    // Walks back from the tail to the object that was last before, so only new objects are
    // mirrored. If the list held 5 and the entity added 3, the last three are visited. An empty
    // list before the conversion has no stop object, and the walk runs to the head.
    for (POSITION pos = m_doc.m_listBeams.GetTailPosition(); pos;) {
      COrvaneBeam* b = m_doc.m_listBeams.GetPrev(pos);
      if (b == lastBefore) break;
      CorrectNegativeExtrusion(b);
    }
  }
}

int DxfImporter::RunDxfImport(const DxfImportSelection& sel, bool bWizard) {
  COrvaneDoc& doc = m_doc;
  ImportScope scope(doc);
  doc.m_bPaintSuspended = 1;
  // Every way out ends the drawing and removes a repaired copy.
  struct DrawingEnd {
    DxfImporter* self;
    ~DrawingEnd() { self->CloseDrawing(); }
  } drawingEnd{this};
  // OpenDrawing must have succeeded first. This return still passes through both guards.
  if (!m_drawing.IsOpen()) return 0;

  // A merge needs an empty database.
  bool anyObjects = doc.GetFirstBeamPosition() != nullptr;
  if (!bWizard && anyObjects && !sel.m_astrMergeDefinitions.empty()) {
    // Anything but Yes ends the import with the document's contents untouched.
    if (ui::AfxMessageBox(kMergingNote, ui::MB_YESNO) != ui::IDYES) return 0;
    doc.DeleteContents();
    for (int i = 0; i <= kMaxLayer; ++i) {
      // Old names would otherwise be matched by AssignDocumentLayers and keep their layers
      // occupied.
      doc.m_astrLayerName[static_cast<size_t>(i)].clear();
      doc.m_astrLayerFile[static_cast<size_t>(i)].clear();
      doc.m_astrLayerType[static_cast<size_t>(i)].clear();
    }
  }

  ReadImportSettings();

  // The document's layer names as the import compares them.
  m_aDxfLayerNames.assign(kDocLayers, std::string());
  for (int i = 1; i <= kMaxLayer; ++i)
    m_aDxfLayerNames[static_cast<size_t>(i)] = doc.SplitFileName(doc.m_astrLayerName[static_cast<size_t>(i)], 0);
  m_aDxfLayerRows.assign(kDocLayers, std::string());

  // Fonts of the text styles.
  m_aDxfStyleFonts.clear();
  for (const std::string& font : sel.m_astrStyleFonts) {
    if (font != "DEFAULTFONT") {
      m_aDxfStyleFonts.push_back(font);
    } else {
      // The replacement takes the same position as the font it stands for, so the style index
      // stays right.
      m_aDxfStyleFonts.push_back(m_strTextStyle);
      AppendComplaint(doc.m_strImportErrorLog, StrFormat("Font Replaced with %s", m_strTextStyle.c_str()), 1);
    }
  }

  if (!AssignDocumentLayers(sel)) return 0;

  // Drawing layers and aperture blocks by handle.
  MapDxfLayers(bWizard ? 0 : static_cast<int>(sel.m_astrMergeDefinitions.size()));
  // Works on the open drawing, so it has to come before the drawing is closed.
  MapDxfBlocks(sel.m_astrApertureBlocks);

  // Scale and number format.
  double scale = bWizard ? 1.0 : AsciiToDouble(sel.m_strScale.c_str());
  // Written as a negation so that NaN is caught together with zero and negative values.
  if (!(scale > 0.0)) scale = 1.0;
  // Database units per drawing unit, at 1000000 to the inch: a scale of 1.0 gives 1000000 for
  // inches and 39370 for millimetres.
  m_dDxfScale = scale * 1000000.0 * DxfUnitFactor(sel.m_nUnits);
  // Inches with six decimals apply while converting; ImportScope holds the user's own settings.
  doc.m_nUnits = 0;
  doc.SetNumberFormat(6);
  doc.ResetImportState();

  // The five row values of each receiving layer.
  m_anFillClosed.fill(0);
  m_anOutPoly.fill(0);
  m_anPec.fill(0);
  m_anFlashRound.fill(0);
  m_anFrs.fill(0);
  for (int i = 1; i <= kMaxLayer; ++i) {
    DxfLayerRow r;
    // Layers that receive nothing have an empty row, fail to parse and keep the zeros set above.
    if (!DxfLayerRow::Parse(m_aDxfLayerRows[static_cast<size_t>(i)], &r)) continue;
    m_anFillClosed[static_cast<size_t>(i)] = r.m_nFillClosed;
    m_anOutPoly[static_cast<size_t>(i)] = r.m_nOutPoly;
    m_anPec[static_cast<size_t>(i)] = r.m_nPec;
    m_anFlashRound[static_cast<size_t>(i)] = r.m_nFlashRound;
    m_anFrs[static_cast<size_t>(i)] = r.m_nFrs;
  }

  // UCS origin and model space.
  m_drawing.UcsOrigin(m_adUcsOrigin);
  const DwgHandle* modelSpace = m_drawing.ModelSpace();
  const int entityCount = m_drawing.EntityCount(modelSpace);

  CollectReferencedBlocks(modelSpace);

  // The block pass.
  CProgressDlg blockProgress;
  blockProgress.m_nTotal = static_cast<int>(m_aDxfBlockHandles.size());
  blockProgress.m_strMessage = "Converting DXF/DWG:  Blocks...";
  blockProgress.Create(nullptr);
  // On for the block pass only; it is cleared again before model-space entities are converted and
  // on the early return below.
  doc.m_bAbsoluteImport = 1;
  // Has to be tested before the pass, because r indexes m_aDxfBlockObjects, which holds kMaxBlocks
  // lists.
  if (m_aDxfBlockHandles.size() > static_cast<size_t>(kMaxBlocks)) {
    doc.m_bAbsoluteImport = 0;
    m_drawing.Close();
    ui::AfxMessageBox(kBlockLimitMessage, ui::MB_OK | ui::MB_ICONINFORMATION);
    return 0;
  }
  for (size_t r = 0; r < m_aDxfBlockHandles.size() && blockProgress.m_bContinue; ++r) {
    ScanDxfBlocks(m_aDxfBlockHandles[r], static_cast<int>(r));
    blockProgress.StepProgress();
  }

  // The entity pass starts cancelled when the block pass was.
  CProgressDlg entityProgress;
  entityProgress.m_nTotal = entityCount;
  entityProgress.m_strMessage = "Converting DXF/DWG:  Objects...";
  entityProgress.Create(nullptr);
  if (!blockProgress.m_bContinue) entityProgress.m_bContinue = false;
  doc.m_bAbsoluteImport = 0;

  // The model-space pass.
  {
    auto rec = std::make_unique<DxfEntityRecord>();
    for (bool ok = entityProgress.m_bContinue && m_drawing.FirstEntity(modelSpace, &m_pDxfEntityId);
         ok && entityProgress.m_bContinue; ok = m_drawing.NextEntity(&m_pDxfEntityId)) {
      // An entity that cannot be read is passed over but still moves the progress bar, whose total
      // counts it.
      if (m_drawing.CurrentEntity(*rec)) ConvertModelSpaceEntity(*rec);
      entityProgress.StepProgress();
    }
  }
  // The converters keep one import buffer for the whole pass.
  doc.m_pImportBuffer.Release();
  doc.m_pImportWidths.clear();
  doc.m_nBufferCount = 0;
  if (m_nApertureFullSkips > 0)
    AppendBlockComplaint(doc.m_strImportErrorLog, "Aperture Table Full",
                         StrFormat("%d Entities Skipped", m_nApertureFullSkips), 1);

  // The block copies go, then the drawing.
  for (int r = 0; r < kMaxBlocks; ++r)
    if (!m_aDxfBlockObjects[r].IsEmpty()) doc.DeleteBeamsFromList(m_aDxfBlockObjects[r]);
  // Closed here because nothing below reads the drawing; DrawingEnd still removes a repaired copy
  // at the end.
  m_drawing.Close();

  // Extents.
  doc.m_bCenterLoad = 1;
  doc.CheckImportExtents();
  // The 1 set above is meant for the extents check alone; afterwards the user's preference applies
  // again.
  doc.m_bCenterLoad = GetProfileInt("PrefGeneral", "CenterLoad", 0);

  // The UCS origin.
  if (m_adUcsOrigin[0] != 0.0 || m_adUcsOrigin[1] != 0.0) {
    AppendComplaint(doc.m_strImportErrorLog,
                    StrFormat("Adjust to UCS Origin: X:%.3lf  Y:%.3lf", m_adUcsOrigin[0], m_adUcsOrigin[1]), 1);
    // Thousandths of an inch, cut toward zero (and kept to what an int holds).
    m_dUcsShiftX = SaturatingInt(m_adUcsOrigin[0] * m_dDxfScale * 0.001);
    m_dUcsShiftY = SaturatingInt(m_adUcsOrigin[1] * m_dDxfScale * 0.001);
    doc.m_dOriginX -= m_dUcsShiftX;
    doc.m_dOriginY -= m_dUcsShiftY;
  }

  // Layer names of the layers the import took, and no D-code remap left
  // over.  A layer the document had keeps its own name and file: the
  // import compared it by its short name only.
  for (int i = 1; i <= kMaxLayer; ++i) {
    const size_t l = static_cast<size_t>(i);
    // A layer neither named before nor used by the import gets an empty name again.
    if (!doc.m_astrLayerName[l].empty()) continue;
    doc.m_astrLayerName[l] = m_aDxfLayerNames[l];
    doc.m_astrLayerFile[l] = m_aDxfLayerNames[l];
  }
  doc.m_anApertureRemap.fill(-1);

  // The merge into composite layers.
  if (!bWizard && !sel.m_astrMergeDefinitions.empty() && entityProgress.m_bContinue)
    MergeDxfLayers(sel.m_astrMergeDefinitions);
  m_aDxfLayerNames.clear();
  m_aDxfLayerRows.clear();

  // The read report.
  std::string& log = doc.m_strImportErrorLog;
  const size_t tag = log.find("@@");
  // A log without "@@", or with it at the very start, produces no report.
  if (tag != std::string::npos && tag > 0) {
    if (log.size() > 5000) log.resize(5000);
    WriteReport(m_strReportPath, DxfReadReportText(log));
  }

  // Number format, units, views.
  scope.Finish(sel.m_nUnits);
  doc.m_bZoomAllPending = 1;
  // Painting must be allowed again before the views are updated at the end.
  doc.m_bPaintSuspended = 0;
  doc.RecalcExtents();
  doc.DetectLayerTypes();
  doc.SetModifiedFlag(true);
  if (DocumentFrame* frame = GetDocumentFrame()) frame->UpdateAllViews(&doc);
  // A cancelled pass also ends here with 1: what was converted up to then stays in the document.
  return 1;
}

}  // namespace vorplex

namespace vorplex {

int ImportDxfFile(DxfImporter& importer, const std::string& path, int nUnits, const std::string& strScale) {
  if (!importer.OpenDrawing(path)) return 0;
  DxfImportSelection sel = importer.BuildFirstSelection();
  // A unit outside 0 to 5, such as -1, keeps the one from the profile; an empty scale likewise
  // keeps "1.0".
  if (nUnits >= 0 && nUnits <= 5) sel.m_nUnits = nUnits;
  if (!strScale.empty()) sel.m_strScale = strScale;
  const int result = importer.RunDxfImport(sel);
  importer.CloseDrawing();
  return result;
}

}  // namespace vorplex
