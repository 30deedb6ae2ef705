// The fab drawing builder and its dialog (see nc/fabdrawing.h).
#include "nc/fabdrawing.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "dialogs/progressdlg.h"
#include "cadexchange/shxtext.h"
#include "document/orvanedoc.h"
#include "platform/clock.h"
#include "platform/format.h"
#include "platform/profile.h"
#include "platform/ui/uihost.h"
#include "resources/resource.h"

namespace vorplex {

namespace {

// Builds the drawing in one pass: the border and drill flashes are checked first, then the dialog
// supplies the sheet frame and texts, and only then does the document change. Layout is in mils
// with y growing upward, so a normalized rectangle's top is its lower edge on the drawing.
// Aperture and tool sizes are tenths of a mil, and vertices are mils times 1000. Lines go through
// the document's shared edit buffer, so each run of PushVertex calls must end in CommitEditBuffer
// before the next begins. Texts rely on the current layer and aperture, which must be set before
// the first one.
constexpr const char* kSection = "BuildFab";
constexpr const char* kWontFit =
    "Fab Drawing Size Warning!\n\nThe Fab Drawing Size you Selected will not properly fit\nwithin the extents.  "
    "Please select a smaller Fab Drawing Size.";
constexpr const char* kLargerThanSheet =
    "Fab Drawing Size Warning!\n\nThe PCB Image is Larger than the Fab Drawing you Selected.\nDo you Wish to "
    "Continue?";
constexpr const char* kMissingBorder =
    "Drill to Fab Drawing - Missing PCB Border\n\nYou must Select a PCB Border before Continuing.";
constexpr const char* kNoDrillLayer = "Drill Layer Missing!\n\nNo Drill Layer has been Detected.";
constexpr const char* kFrameError =
    "Create Fab Drawing - Error\n\nAn Error occured while Creating Fab Drawing\nPlease try Again.";
constexpr const char* kFabFont = "txt.shx";
constexpr const char* kHeaderSize = "HOLE SIZE";
// The drawing area's reach from the origin, mils.
constexpr int kDrawingLimit = 32500;
// Mils the frame is moved right of the measured extents' centre, which leaves room for the chart
// on the board's right side.
constexpr int kFrameShift = 3000;
constexpr int kRowWidth = 4000, kRowHeight = 200;

// The aperture of an object: X and Y size in mils (at least 2 each).
void FlashSizeMils(const COrvaneDoc& doc, int nDcode, int* w, int* h) {
  // D-codes start at 10, so slot and D-code differ by 10. A negative slot falls back to a default
  // ApertureSize, and the minimum of 2 keeps the flash rectangle from collapsing.
  const int slot = ApertureSlotOfDcode(nDcode);
  const ApertureSize s = slot >= 0 ? doc.m_pApertureSize[static_cast<size_t>(slot)] : ApertureSize();
  *w = std::max(2, static_cast<int>(s.x / 10.0));
  *h = std::max(2, static_cast<int>(s.y / 10.0));
}

bool RectsMeet(const CRect& a, const CRect& b) {
  // Strict comparisons: rectangles that only share an edge do not meet. Both must be normalized,
  // with left < right and top < bottom.
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

bool FabSheetSize(int n, int* pWidth, int* pHeight) {
  static constexpr int kSizes[5][2] = {{10500, 8000}, {16000, 10000}, {21000, 16000}, {33000, 21000}, {43000, 33000}};
  // On failure the outputs are left as they were, so callers must test the result before using
  // them.
  if (n < 0 || n > 4) return false;
  *pWidth = kSizes[n][0];
  *pHeight = kSizes[n][1];
  return true;
}

void SetFabDrawingClock(std::function<FabDate()> clock) {
  if (!clock) {
    SetLocalClock(nullptr);
    return;
  }
  // The override goes through SetLocalClock, so every reader of LocalNow sees it, not just the
  // title block. Time-of-day fields keep their LocalDateTime defaults.
  SetLocalClock([clock = std::move(clock)] {
    const FabDate d = clock();
    LocalDateTime t;
    t.year = d.year;
    t.month = d.month;
    t.day = d.day;
    return t;
  });
}

FabDate FabDrawingToday() {
  const LocalDateTime now = LocalNow();
  return {now.month, now.day, now.year};
}

std::vector<std::string> FabTitleTexts(const FabTitleBlock& info, const FabDate& date, int nUnits) {
  // The order matches the y positions in CreateFabDrawing, one text per position. March 7, 2024
  // gives "Date:  3/7/2024" plus a newline.
  return {"Company:  " + info.company, "Contact:  " + info.contact, "P/N:  " + info.partNumber,
          StrFormat("Date:  %d/%d/%d\n", date.month, date.day, date.year),
          std::string("Units:  ") + (nUnits == 1 ? "Metric(mm)" : "Inches")};
}

// ---- The dialog ----

CCreateFab::CCreateFab(ui::CWnd* pParent) : CDialog(IDD, pParent) {}

const COrvaneDoc* CCreateFab::Document() const { return m_pDocument ? m_pDocument : GetActiveOrvaneDoc(); }

void CCreateFab::DoDataExchange(ui::CDataExchange* pDX) {
  ui::DDX_Radio(pDX, res::IDC_CREATEFAB_SIZE[0], m_nSize);
  ui::DDX_Text(pDX, res::IDC_CREATEFAB_XDIM, m_strXDim);
  ui::DDX_Text(pDX, res::IDC_CREATEFAB_YDIM, m_strYDim);
  ui::DDX_Text(pDX, res::IDC_CREATEFAB_COMPANY, m_strCompany);
  ui::DDX_Text(pDX, res::IDC_CREATEFAB_CONTACT, m_strContact);
  ui::DDX_Text(pDX, res::IDC_CREATEFAB_PN, m_strPartNumber);
}

bool CCreateFab::OnInitDialog() {
  m_nSize = GetProfileInt(kSection, "Size", 0);
  m_strCompany = GetProfileString(kSection, "Company", "");
  m_strContact = GetProfileString(kSection, "Contact", "");
  m_strPartNumber = GetProfileString(kSection, "PN", "");
  if (const COrvaneDoc* doc = Document(); doc && !doc->m_listPcbBorder.IsEmpty()) {
    const COrvaneBeam* border = doc->m_listPcbBorder.GetHead();
    const int slot = ApertureSlotOfDcode(border->m_nDcode);
    const double aperture = slot >= 0 ? doc->m_pApertureSize[static_cast<size_t>(slot)].x / 10.0 : 0.0;
    // The dimensions are the rectangle's size less one aperture width. A 5010 mil wide rectangle
    // drawn with a 10 mil aperture gives 5000 mils, shown as 5.000, or as 127.000 in metric.
    double x = border->m_rect.Width() - aperture, y = border->m_rect.Height() - aperture;
    if (doc->m_nUnits == 1) {
      x *= 25.4;
      y *= 25.4;
    }
    m_strXDim = StrFormat("%.3lf", x * 0.001);
    m_strYDim = StrFormat("%.3lf", y * 0.001);
  }
  // The base class call moves the members into the controls, so the profile values and dimensions
  // have to be set before it.
  CDialog::OnInitDialog();
  CenterWindow();
  AttachBitmapButton(ui::IDOK, res::IDB_OK);
  AttachBitmapButton(ui::IDCANCEL, res::IDB_CANCEL);
  return true;
}

void CCreateFab::OnOK() {
  if (!UpdateData(true)) return;
  // The entries are saved before the size checks, so a sheet that is then refused is still
  // remembered for the next time.
  WriteProfileInt(kSection, "Size", m_nSize);
  WriteProfileString(kSection, "Company", m_strCompany);
  WriteProfileString(kSection, "Contact", m_strContact);
  WriteProfileString(kSection, "PN", m_strPartNumber);
  CRect extents;
  if (const COrvaneDoc* doc = Document();
      doc && m_nExtentsLayer >= 0 && static_cast<size_t>(m_nExtentsLayer) < doc->m_aLayerExtents.size())
    extents = doc->m_aLayerExtents[static_cast<size_t>(m_nExtentsLayer)];
  extents.NormalizeRect();
  int width = 0, height = 0;
  if (!FabSheetSize(m_nSize, &width, &height)) {
    ui::AfxMessageBox(kWontFit);
    return;
  }
  // An image exactly as large as the sheet also raises the question. Yes goes on to the limit
  // check below, while No keeps the dialog open.
  if (extents.Width() >= width || extents.Height() >= height) {
    if (ui::AfxMessageBox(kLargerThanSheet, ui::MB_YESNO | ui::MB_ICONQUESTION) == ui::IDNO) return;
  }
  const CPoint c = extents.CenterPoint();
  // The right and bottom edges are built from the left and top ones, so the frame has exactly the
  // sheet's size whatever the halving rounds off.
  CRect frame(c.x - width / 2, c.y - height / 2, c.x - width / 2 + width, c.y - height / 2 + height);
  frame.NormalizeRect();
  frame.OffsetRect(kFrameShift, 0);
  // Size 4 is 43000 mils wide, so after the shift its right edge is the centre plus 24500. It
  // therefore fits only while the centre's x is between -14000 and 8000.
  if (frame.left < -kDrawingLimit || frame.right > kDrawingLimit || frame.top < -kDrawingLimit ||
      frame.bottom > kDrawingLimit) {
    ui::AfxMessageBox(kWontFit);
    return;
  }
  m_rectFrame = frame;
  EndDialog(ui::IDOK);
}

// ---- The builder ----

namespace {

// One text of the drawing in txt.shx: position in mils, height in inches.
void FabText(COrvaneDoc& doc, const std::string& text, int x, int y, double height) {
  ShxTextParams p;
  p.text = text;
  p.font = kFabFont;
  // The text parameters take inches, unlike the mils used for the rest of the layout.
  p.x = x / 1000.0;
  p.y = y / 1000.0;
  p.height = height;
  p.rotation = 0.0;
  p.xscale = 1.0;
  doc.ShxTextToOutlines(p);
}

// A two-point path (mils).
void FabLine(COrvaneDoc& doc, int x1, int y1, int x2, int y2, int nDcode, int nLayer) {
  // Mils become micro-inches here. At the 32500 mil drawing limit that is 32,500,000, well inside
  // an int. Vertex code 0 starts the path and 1 draws to the point.
  doc.PushVertex(x1 * 1000, y1 * 1000, 0, 0.0, 0);
  doc.PushVertex(x2 * 1000, y2 * 1000, 1, 0.0, 0);
  doc.CommitEditBuffer(nDcode, nLayer);
}

}  // namespace

void COrvaneDoc::AddFabChartRow(int x, int y, const std::string& strSize, const std::string& strQty, int nDcode,
                                int nLayer, const std::string& strPlated, const std::string& strComment) {
  PushVertex(x * 1000, y * 1000, 0, 0.0, 0);
  PushVertex((x + kRowWidth) * 1000, y * 1000, 1, 0.0, 0);
  PushVertex((x + kRowWidth) * 1000, (y - kRowHeight) * 1000, 1, 0.0, 0);
  PushVertex(x * 1000, (y - kRowHeight) * 1000, 1, 0.0, 0);
  // Code 2 ends the outline after its four corners; its coordinates are just zeros.
  PushVertex(0, 0, 2, 0.0, 0);
  CommitEditBuffer(nDcode, nLayer);
  // The dividers give columns for size, quantity, symbol, plating and comment, starting at 0,
  // 1000, 1500, 2000 and 2500. Each text starts 100 mils inside its column.
  for (int c : {1000, 1500, 2000, 2500}) FabLine(*this, x + c, y, x + c, y - kRowHeight, nDcode, nLayer);
  const int baseline = y - 160;
  FabText(*this, strSize, x + 100, baseline, 0.1);
  FabText(*this, strQty, x + 1100, baseline, 0.1);
  // The size text doubles as the header test. Other rows leave this column empty for the symbol
  // flash their caller adds.
  if (strSize == kHeaderSize) FabText(*this, "SYM", x + 1600, baseline, 0.1);
  FabText(*this, strPlated, x + 2100, baseline, 0.1);
  FabText(*this, strComment, x + 2600, baseline, 0.1);
}

void COrvaneDoc::CreateFabDrawing() {
  // 1-3: the border, the drill layers and their flashes.
  if (m_listPcbBorder.IsEmpty()) {
    ui::AfxMessageBox(kMissingBorder);
    return;
  }
  std::vector<int> layers;
  // The && chain stops at the first type that has layers: bottom drills are used only when there
  // are no top ones, and internal ones only when there are neither.
  if (CollectLayersOfType("Drill Top", &layers) == 0 && CollectLayersOfType("Drill Bot", &layers) == 0 &&
      CollectLayersOfType("Drill Int", &layers) == 0) {
    ui::AfxMessageBox(kNoDrillLayer);
    return;
  }
  BeamList flashes;
  for (int layer : layers) FilterObjects(m_listBeams, flashes, layer, 0, 1, -1);

  // 4: the sheet and the title block texts.
  CCreateFab dlg;
  // Must be set before DoModal, because the dialog reads the border and extents from it and would
  // otherwise use the active document.
  dlg.m_pDocument = this;
  if (dlg.DoModal() != ui::IDOK) return;

  // 5: the layer.
  const int fab = FindFreeLayer(1);
  if (fab == 0) return;
  m_astrLayerName[static_cast<size_t>(fab)] = "FabLayer";
  m_astrLayerFile[static_cast<size_t>(fab)] = "FabLayer";
  m_astrLayerType[static_cast<size_t>(fab)] = "Temporary";
  // Every other layer is hidden so that the drawing shows alone.
  for (int l = 1; l <= kMaxLayer; ++l) m_anLayerHidden[static_cast<size_t>(l)] = l == fab ? 0 : 1;
  m_nCurrentLayer = fab;

  // 6: the line aperture, current for the lines and the texts.
  const double line = m_nUnits == 1 ? 0.127 : 0.005;
  const int lineSlot = FindOrAddAperture(true, 0, "Round", line, line, 1);
  if (lineSlot < 0) {
    ui::AfxMessageBox(kFrameError);
    return;
  }
  m_nCurrentAperture = lineSlot;
  const int lineDcode = lineSlot + 10;

  // 7: the frame.
  const CRect& f = dlg.m_rectFrame;
  PushVertex(f.left * 1000, f.top * 1000, 0, 0.0, 0);
  PushVertex(f.left * 1000, f.bottom * 1000, 1, 0.0, 0);
  PushVertex(f.right * 1000, f.bottom * 1000, 1, 0.0, 0);
  PushVertex(f.right * 1000, f.top * 1000, 1, 0.0, 0);
  PushVertex(0, 0, 2, 0.0, 0);
  if (!CommitEditBuffer(lineDcode, fab)) {
    ui::AfxMessageBox(kFrameError);
    return;
  }

  // 8: the title block.
  const std::vector<std::string> titles =
      FabTitleTexts({dlg.m_strCompany, dlg.m_strContact, dlg.m_strPartNumber}, FabDrawingToday(), m_nUnits);
  // Baselines above the frame's lower edge, 200 mils apart for 120 mil high text. The array needs
  // one entry for each title text.
  static constexpr int kTitleY[5] = {1220, 1020, 820, 620, 420};
  for (size_t i = 0; i < titles.size(); ++i) FabText(*this, titles[i], f.left + 500, f.top + kTitleY[i], 0.12);

  // 9: the border and its grown rectangle R.
  const COrvaneBeam* border = m_listPcbBorder.GetHead();
  COrvaneBeam* copy = NewBeam();
  CopyBeamWithOffset(border, copy, 0.0, 0.0);
  // Set after the copy, so that the copy's own layer field does not win, and before the extents
  // are updated for it.
  copy->m_nLayer = fab;
  UpdateLayerExtents(copy);
  const int borderSlot = ApertureSlotOfDcode(border->m_nDcode);
  // Half the border's aperture width in mils: a stored size of 100 is 10 mils, and 100 / 20 gives
  // 5.
  const int grow =
      borderSlot >= 0 ? static_cast<int>(m_pApertureSize[static_cast<size_t>(borderSlot)].x) / 20 : 0;
  CRect r = border->m_rect;
  r.NormalizeRect();
  r.InflateRect(grow, grow);
  const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;

  // 10: the dimension lines and texts.
  FabLine(*this, r.right, r.bottom + 100, r.right, r.bottom + 500, lineDcode, fab);
  FabLine(*this, r.left, r.bottom + 100, r.left, r.bottom + 500, lineDcode, fab);
  FabLine(*this, r.left - 100, r.bottom, r.left - 500, r.bottom, lineDcode, fab);
  FabLine(*this, r.left - 100, r.top, r.left - 500, r.top, lineDcode, fab);
  FabLine(*this, r.right, r.bottom + 300, cx + 400, r.bottom + 300, lineDcode, fab);
  FabLine(*this, r.left, r.bottom + 300, cx - 400, r.bottom + 300, lineDcode, fab);
  FabLine(*this, r.left - 300, r.top, r.left - 300, cy - 250, lineDcode, fab);
  FabLine(*this, r.left - 300, r.bottom, r.left - 300, cy + 250, lineDcode, fab);
  FabText(*this, dlg.m_strXDim, cx - 300, r.bottom + 250, 0.12);
  FabText(*this, dlg.m_strYDim, r.left - 700, cy - 50, 0.12);

  // 11: the chart's header row.
  const int x0 = r.right + 1000;
  int y0 = cy + 1000;
  AddFabChartRow(x0, y0, kHeaderSize, "QTY", lineDcode, fab, "PLT", "COMMENTS");

  // 12-14: the symbols, the progress window, the holes as drill hits.
  ReadCustomApertureLibrary(m_strProgramFolder + kFabSymbolLibrary);
  CProgressDlg progress;
  progress.m_nTotal = static_cast<int>(flashes.GetCount());
  progress.Create(nullptr);
  progress.SetMessage("Creating Fab Drawing...");
  // Has to come before the loop, which pairs holes with tools by D-code.
  FlashesToDrill(flashes);

  // 15: a symbol per hole inside R and a chart row per tool with holes.
  int symbol = 1;
  // Tested once per tool, so a stop still finishes the current tool's symbols and row, and what is
  // already drawn stays.
  for (int t = 1; t < kDrillToolCount && progress.m_bContinue; ++t) {
    const DrillTool& tool = m_pDrillTools[t];
    if (tool.m_nDcode == 0) continue;
    // The number advances for each bound tool, even one that ends up with no holes. If only tools
    // 1 and 3 are bound, they get FabSymbol1* and FabSymbol2*.
    const std::string name = StrFormat("FabSymbol%d*", symbol++);
    int symbolSlot = -1;
    int kind = kBeamTarget;
    const int entry = FindLibraryApertureByName(name);
    if (entry < 0) {
      // A stored size of 350 is 35 mils: 0.035 inch, or 0.889 mm.
      const double size = m_nUnits == 1 ? tool.m_dSize * 0.00254 : tool.m_dSize * 0.0001;
      symbolSlot = FindOrAddAperture(true, 0, "Target", size, size, 1);
    } else {
      kind = kBeamCustom;
      const std::string& def = m_astrCustomLibrary[static_cast<size_t>(entry)];
      // The result is used as a slot, like s below. A symbol already loaded is reused; otherwise
      // the first slot from 490 on with an empty shape takes it.
      symbolSlot = FindDcodeByCustomDefinition(def);
      for (int s = 490; symbolSlot < 0 && s < kUsedApertureSlots + 1; ++s) {
        if (!m_astrApertureShape[static_cast<size_t>(s)].empty()) continue;
        m_astrApertureShape[static_cast<size_t>(s)] = "Custom";
        m_astrApertureDefinition[static_cast<size_t>(s)] = def;
        const CRect region = BuildCustomApertureRegion(def, s);
        // The region is measured in mils, and the table stores tenths.
        m_pApertureSize[static_cast<size_t>(s)].x = region.Width() * 10.0;
        m_pApertureSize[static_cast<size_t>(s)].y = region.Height() * 10.0;
        symbolSlot = s;
      }
    }
    // With no slot for its symbol, the tool gets neither marks nor a chart row.
    if (symbolSlot < 0) continue;
    const int symbolDcode = symbolSlot + 10;
    int count = 0;
    for (const COrvaneBeam* hole : flashes) {
      // Overlap is enough: a hole straddling the edge of R is marked and counted.
      if (hole->m_nDcode != tool.m_nDcode || !RectsMeet(hole->m_rect, r)) continue;
      COrvaneBeam* mark = NewBeam();
      CopyBeamWithOffset(hole, mark, 0.0, 0.0);
      mark->m_nLayer = fab;
      mark->m_nDcode = symbolDcode;
      mark->m_nKind = kind;
      int w = 0, h = 0;
      // The mark's rectangle follows the hole's aperture, not the symbol's. The hole's centre is
      // in micro-inches, hence the division by 1000.
      FlashSizeMils(*this, hole->m_nDcode, &w, &h);
      mark->m_rect = COrvaneBeam::RectFromCenter(static_cast<int>(hole->m_dX / 1000.0),
                                                 static_cast<int>(hole->m_dY / 1000.0), w, h);
      UpdateLayerExtents(mark);
      progress.StepProgress();
      ++count;
    }
    // Skipping before y0 moves keeps the chart free of gaps. The first tool row lands 200 mils
    // below the header.
    if (count == 0) continue;
    y0 -= kRowHeight;
    const double size = m_nUnits == 1 ? tool.m_dSize * 0.00254 : tool.m_dSize * 0.0001;
    AddFabChartRow(x0, y0, StrFormat("%.3lf", size), StrFormat("%d", count), lineDcode, fab,
                   tool.m_bPlated ? "YES" : "NO", tool.m_szComment);
    // The middle of the symbol column, which spans 1500 to 2000, and of the 200 mil high row.
    AddFlashObject((x0 + 1750) * 1000, (y0 - 100) * 1000, symbolDcode, fab);
  }

  // 16: the extents, the views zoomed to everything.
  RecalcExtents();
  SetModifiedFlag();
  // Set before UpdateAllViews so that the views find the request when they redraw.
  m_bZoomAllPending = 1;
  if (DocumentFrame* frame = GetDocumentFrame()) frame->UpdateAllViews(this);
  progress.DestroyWindow();
}

}  // namespace vorplex
