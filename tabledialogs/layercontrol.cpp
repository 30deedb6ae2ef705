// The Layer Control dialog: the layer grid filled from the layers and
// written back, the colour cells and the Tables > Layers... command.
#include "tabledialogs/layercontrol.h"

#include <array>
#include <vector>

#include "dialogs/colorselect.h"
#include "tabledialogs/layersort.h"
#include "document/orvanedoc.h"
#include "platform/format.h"
#include "resources/resource.h"

namespace vorplex {

namespace {

// Named layers of the document are listed in a grid, edited there as cell text, and read back into
// the document by ApplyLayerControl. Each grid row finds its layer through the number in its first
// column, because free layers are left out and row positions do not match layer numbers. Colours
// travel as palette numbers in the cell text. Deletions are only ticked in the grid and carried
// out after all rows have been read, after which the grid is filled again. Without an active
// document the grid stays empty and applying does nothing.
constexpr int kGrid = res::IDC_LAYERCTRL_GRID;
constexpr const char* kEmptyNameMessage = "Layer %d needs a name: it keeps the name it had.";

// Gives one piece more than there are line breaks: "a\nb" gives two, and empty text gives a single
// empty piece.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t nl = text.find('\n', start);
    out.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return out;
}

}  // namespace

// ApplyLayerControl compares the chosen text with "Clear Image" to set m_anLayerClear, so that
// wording has to stay the same in both places.
const char* const CLayerControl::kLayerTypeChoices =
    " \nTop\nBottom\nInternal\nNeg Plane\nPos Plane\nDrill Top\nDrill Bot\nDrill Int\nSilk Top\nSilk Bot\nMask "
    "Top\nMask Bot\nPaste Top\nPaste Bot\nRout/Mill\nInsulator\nRefdes Top\nRefdes Bot\nTemporary\nBorder\nDark "
    "Image\nClear Image";

CLayerControl::CLayerControl(ui::CWnd* pParent) : CDialog(res::IDD_LAYERCONTROL, pParent), m_pDoc(GetActiveOrvaneDoc()) {
  OnClicked(res::IDC_LAYERCTRL_APPLY, [this] { ApplyLayerControl(); });
  OnClicked(res::IDC_LAYERCTRL_ORDER, [this] { OnViewLayerOrder(); });
  OnControl(kGrid, ui::ControlEvent::kCellClicked, [this] { OnCellClicked(); });
  OnControl(kGrid, ui::ControlEvent::kHeaderRightClicked, [this] { OnHeaderRightClicked(); });
}

// The number is compared as text, so "01" does not match "1" and falls through to swatch 1.
COLORREF CLayerControl::PaletteIndexToColor(const std::string& strIndex) {
  for (int n = 1; n <= CColorSelect::kSwatchCount; ++n)
    if (strIndex == StrFormat("%d", n)) return CColorSelect::SwatchColor(n);
  return CColorSelect::SwatchColor(1);
}

std::string CLayerControl::ColorToPaletteIndex(COLORREF color) {
  for (int n = 1; n <= CColorSelect::kSwatchCount; ++n)
    if (CColorSelect::SwatchColor(n) == color) return StrFormat("%d", n);
  return "1";
}

bool CLayerControl::OnInitDialog() {
  CenterWindow();
  if (ui::DialogWindow* w = Window()) {
    using ui::GridCellKind;
    // The order must follow the Column enum, whose values are used as column indexes wherever
    // cells are read or written.
    std::vector<ui::GridColumn> columns = {
        {"#", 30, GridCellKind::kReadOnly, {}, "", true},
        {"Name", 105, GridCellKind::kText, {}, "", true},
        {"Type", 85, GridCellKind::kChoice, SplitLines(kLayerTypeChoices), "", true},
        {"Draw", 40, GridCellKind::kReadOnly, {}, "", true},
        {"Flash", 40, GridCellKind::kReadOnly, {}, "", true},
        {"On", 40, GridCellKind::kCheck, {}, "0", true},
        {"Lock", 40, GridCellKind::kCheck, {}, "0", true},
        {"Delete", 45, GridCellKind::kCheck, {}, "0", true},
    };
    w->SetGridColumns(kGrid, columns, 40);
  }
  // The columns have to be set up before the rows are filled.
  FillLayerGrid();
  AttachBitmapButton(res::IDC_LAYERCTRL_ORDER, res::IDB_LAYERORDER);
  AttachBitmapButton(ui::IDOK, res::IDB_OK);
  AttachBitmapButton(ui::IDCANCEL, res::IDB_CANCEL);
  return CDialog::OnInitDialog();
}

// ApplyLayerControl reads back only the index text, never the cell colours, so the two must be set
// together.
void CLayerControl::SetColorCell(int row, int col, COLORREF color, const std::string& index) {
  ui::DialogWindow* w = Window();
  if (!w) return;
  // The number is written in the colour itself: the cell shows as a swatch.
  w->SetCellText(kGrid, row, col, index);
  w->SetCellColors(kGrid, row, col, color, color);
}

void CLayerControl::FillLayerGrid() {
  ui::DialogWindow* w = Window();
  if (!w || !m_pDoc) return;
  const COrvaneDoc& d = *m_pDoc;
  // Dropping all rows first lets the same method refill the grid after a deletion without leaving
  // old rows behind.
  w->SetGridRowCount(kGrid, 0);
  int row = 0;
  for (int layer = 1; layer <= kMaxLayer; ++layer) {
    const size_t n = static_cast<size_t>(layer);
    // An empty name marks a free layer. With only layers 1 and 4 named, row 0 is layer 1 and row 1
    // is layer 4.
    if (d.m_astrLayerName[n].empty()) continue;
    w->SetGridRowCount(kGrid, row + 1);
    w->SetCellText(kGrid, row, kNumber, StrFormat("%d", layer));
    w->SetCellText(kGrid, row, kName, d.m_astrLayerName[n]);
    w->SetCellText(kGrid, row, kType, d.m_astrLayerType[n]);
    SetColorCell(row, kDraw, d.m_aclrLayerDraw[n], ColorToPaletteIndex(d.m_aclrLayerDraw[n]));
    SetColorCell(row, kFlash, d.m_aclrLayerFlash[n], ColorToPaletteIndex(d.m_aclrLayerFlash[n]));
    // The column shows On while the document stores hidden, so the value is inverted here and
    // again when applied.
    w->SetCellText(kGrid, row, kOn, d.m_anLayerHidden[n] ? "0" : "1");
    w->SetCellText(kGrid, row, kLock, n < d.m_anLayerLocked.size() && d.m_anLayerLocked[n] ? "1" : "0");
    ++row;
  }
}

void CLayerControl::ApplyLayerControl() {
  ui::DialogWindow* w = Window();
  if (!w || !m_pDoc) return;
  COrvaneDoc& d = *m_pDoc;
  // Deletions are collected by layer number and done after the loop, since refilling the grid
  // would shift the rows still to be read.
  std::array<bool, kMaxLayer + 1> marked{};
  bool any = false;
  const int rows = w->GetGridRowCount(kGrid);
  for (int row = 0; row < rows; ++row) {
    int layer = 0;
    // The number column is the program's own text; a row without a layer
    // number of 1 to 50 is skipped.
    if (StrScan(w->GetCellText(kGrid, row, kNumber).c_str(), "%d", &layer) != 1 || layer < 1 || layer > kMaxLayer)
      continue;
    const size_t n = static_cast<size_t>(layer);
    // An empty name would mark the layer free while its objects stay: the
    // layer keeps its name.
    std::string name = w->GetCellText(kGrid, row, kName);
    if (name.empty()) {
      w->SetCellText(kGrid, row, kName, d.m_astrLayerName[n]);
      ui::AfxMessageBox(StrFormat(kEmptyNameMessage, layer), ui::MB_ICONEXCLAMATION);
    } else {
      d.m_astrLayerName[n] = name;
    }
    d.m_astrLayerType[n] = w->GetCellText(kGrid, row, kType);
    d.m_anLayerClear[n] = d.m_astrLayerType[n] == "Clear Image" ? 1 : 0;
    d.m_aclrLayerDraw[n] = PaletteIndexToColor(w->GetCellText(kGrid, row, kDraw));
    d.m_aclrLayerFlash[n] = PaletteIndexToColor(w->GetCellText(kGrid, row, kFlash));
    // Only the text "0" hides a layer; in the next line anything other than "0" locks it.
    d.m_anLayerHidden[n] = w->GetCellText(kGrid, row, kOn) == "0" ? 1 : 0;
    d.m_anLayerLocked[n] = w->GetCellText(kGrid, row, kLock) != "0" ? 1 : 0;
    if (w->GetCellText(kGrid, row, kDelete) == "1") {
      marked[n] = true;
      any = true;
    }
  }
  if (any) {
    ui::Host().BeginWaitCursor();
    for (int layer = 1; layer <= kMaxLayer; ++layer) {
      if (!marked[static_cast<size_t>(layer)]) continue;
      d.ClearLayer(layer);
      // Clearing the name is what frees the layer, so the refill below leaves it out of the grid.
      d.m_astrLayerName[static_cast<size_t>(layer)].clear();
      d.m_astrLayerFile[static_cast<size_t>(layer)].clear();
      d.RecalcExtents();
    }
    ui::Host().EndWaitCursor();
    FillLayerGrid();
  }
  // Comes after the deletions so that the views are updated once, with the final state, even when
  // no cell was changed.
  if (DocumentFrame* f = GetDocumentFrame()) f->UpdateAllViews(&d);
}

void CLayerControl::OnOK() {
  // A row with an empty name brings up its message here but does not keep the dialog open.
  ApplyLayerControl();
  EndDialog(ui::IDOK);
}

void CLayerControl::OnViewLayerOrder() {
  // Puts the grid's edits into the document before the order dialog opens. This also carries out
  // any ticked deletions.
  ApplyLayerControl();
  CLayerSort sort(this);
  sort.DoModal();
}

void CLayerControl::OnCellClicked() {
  const GridEventInfo& at = GridEvent();
  if (at.row < 0 || (at.col != kDraw && at.col != kFlash)) return;
  // Copied before the modal chooser runs, so the target cell does not depend on the event record
  // afterwards.
  const int row = at.row, col = at.col;
  CColorSelect pick(this);
  pick.DoModal();
  // The chooser closed without a pick leaves m_crColor 0.
  if (pick.m_crColor == 0) return;
  // Only the grid changes; the document gets the colour at the next apply.
  SetColorCell(row, col, pick.m_crColor, pick.m_strName);
}

void CLayerControl::OnHeaderRightClicked() {
  ui::DialogWindow* w = Window();
  const int col = GridEvent().col;
  if (!w || (col != kOn && col != kLock && col != kDelete)) return;
  const int rows = w->GetGridRowCount(kGrid);
  if (rows == 0) return;
  // The first row decides for the whole column: cells 1, 0, 1 all become 0, and the next click
  // sets them all to 1. Text that is not a number leaves v at 0, so the column is set to 1.
  int v = 0;
  StrScan(w->GetCellText(kGrid, 0, col).c_str(), "%d", &v);
  for (int row = 0; row < rows; ++row) w->SetCellText(kGrid, row, col, v != 0 ? "0" : "1");
}

// Tables > Layers...
void LayerTableCommand() {
  CLayerControl dlg(nullptr);
  dlg.DoModal();
}

}  // namespace vorplex
