// The DXF/DWG import dialog and its layer grid.
#include "cadexchange/dxfimportdlg.h"

#include <algorithm>
#include <cmath>

#include "tabledialogs/apertures.h"
#include "cadexchange/dxfadvanced.h"
#include "cadexchange/dxfmerge.h"
#include "cadexchange/dxfsettings.h"
#include "cadexchange/layermerge.h"
#include "document/orvanedoc.h"
#include "document/splitpath.h"
#include "gerber/aptwizard.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "platform/profile.h"
#include "platform/ui/uihost.h"
#include "resources/resource.h"

namespace vorplex {

namespace {

constexpr char kSection[] = "DXFIn";
constexpr char kTooManyLayers[] =
    "Maximum DXF Layers Exceeded:\n\nOnly 50 Total DXF Layers can be Processed!\nPlease turn Off any DXF Layers that "
    "do not need to be used.";
// The position of a text here is the units index stored in m_nUnits and in the DXFIn profile, so 0
// is inches and 5 microinch. Reordering the list would change the meaning of saved values.
constexpr const char* kUnitTexts[] = {"Inches", "mm.", "cm.", "mils", "microns", "microinch"};

struct ColumnText {
  const char* header;
  int width;
  const char* headerTip;
  const char* cellTip;
};
// Column positions are fixed by use: AppendLayer writes and LayerRow reads cells 1 to 4 by number,
// and column 0 holds the layer's on/off check, with the layer name as its caption.
constexpr ColumnText kGridColumns[CGridDxf::kColumns] = {
    {"DXF/DWG Layer", 120, "Dxf/Dwg Layer Name (Use Rt.button to select All)", "Dxf/Dwg Layer Name"},
    {"FCB", 40, "Fill Closed Boundaries (Use Rt.button to select All)", "Fill Closed Boundaries"},
    {"OWP", 40, "Outline Width Plines (Use Rt.button to select All)", "Outline Width Plines"},
    {"FRD", 40, "Flash Rnd/Donut Pads (Use Rt.button to select All)", "Flash Rnd/Donut Pads"},
    {"FRS", 40, "Flash Rect/Sqr Pads (Use Rt.button to select All)", "Flash Rect/Sqr Pads"},
};

std::string Bit(int v) { return v != 0 ? "1" : "0"; }

}  // namespace

// ---- The grid ----

void CGridDxf::Initialise(ui::DialogWindow& w, int id, int rows) {
  std::vector<ui::GridColumn> columns;
  for (const ColumnText& c : kGridColumns) {
    ui::GridColumn col;
    col.header = c.header;
    col.width = c.width;
    col.kind = ui::GridCellKind::kCheck;
    col.defaultValue = "0";
    columns.push_back(col);
  }
  columns[0].centered = false;
  columns[0].defaultValue = "1";
  w.SetGridColumns(id, columns, 0);
  for (int c = 0; c < kColumns; ++c) w.SetGridColumnTips(id, c, kGridColumns[c].headerTip, kGridColumns[c].cellTip);
  w.SetGridRowCount(id, rows);
}

// Emptying the grid first lets AppendLayer number the rows from 0, so row r belongs to names[r].
// The last column starts at 0 because the callers of this method have no value to pass for it.
void CGridDxf::SetLayers(ui::DialogWindow& w, int id, const std::vector<std::string>& names, int nFillClosed,
                         int nOutPoly, int nFlashRound) {
  w.SetGridRowCount(id, 0);
  for (const std::string& name : names) AppendLayer(w, id, name, nFillClosed, nOutPoly, nFlashRound, 0);
}

// Adds a row at the end. In the first cell the text is the check state and the caption is the
// layer name, so code asking whether a layer is on must read the text.
void CGridDxf::AppendLayer(ui::DialogWindow& w, int id, const std::string& name, int nFillClosed, int nOutPoly,
                           int nFlashRound, int nFrs) {
  const int row = w.GetGridRowCount(id);
  w.SetGridRowCount(id, row + 1);
  w.SetCellText(id, row, 0, "1");
  w.SetCellCaption(id, row, 0, name);
  w.SetCellText(id, row, 1, Bit(nFillClosed));
  w.SetCellText(id, row, 2, Bit(nOutPoly));
  w.SetCellText(id, row, 3, Bit(nFlashRound));
  w.SetCellText(id, row, 4, Bit(nFrs));
}

void CGridDxf::HeaderRightClick(ui::DialogWindow& w, int id, int col) {
  const int rows = w.GetGridRowCount(id);
  if (col < 0 || col >= kColumns || rows < 1) return;
  // The first row decides for the whole column. With cells 1, 0, 1 the new value is "0" and all
  // three are cleared; a second right click then sets all three.
  const std::string value = AsciiToInt(w.GetCellText(id, 0, col).c_str()) == 0 ? "1" : "0";
  for (int r = 0; r < rows; ++r) w.SetCellText(id, r, col, value);
}

std::string CGridDxf::LayerRow(const ui::DialogWindow& w, int id, int row) {
  return FormatGridLayerRow(w.GetCellText(id, row, 1), w.GetCellText(id, row, 2), w.GetCellText(id, row, 3),
                            w.GetCellText(id, row, 4));
}

// The result follows the field order of DxfLayerRow, whose third value, Pec, has no grid column
// and is fixed at 0. Cells "1", "0", "1", "0" give "1,0,0,1,0".
std::string FormatGridLayerRow(const std::string& fcb, const std::string& owp, const std::string& frd,
                               const std::string& frs) {
  return fcb + "," + owp + ",0," + frd + "," + frs;
}

void FillDxfUnitsCombo(ui::DialogWindow& w, int id) {
  w.ResetContent(id);
  for (const char* text : kUnitTexts) w.AddString(id, text);
}

// Turns a "width:height" text into whole table units and returns false, with pX and pY untouched,
// when two numbers cannot be read or the result is out of range. In inches "0.5:0.25" gives 5000
// and 2500; in metric units "1:2" gives 393 and 787, as the cast cuts off the fraction.
bool ParseDxfApertureSize(const std::string& text, int nUnits, const std::string& shape, int* pX, int* pY) {
  double x = 0.0, y = 0.0;
  if (StrScan(text.c_str(), "%lf:%lf", &x, &y) != 2) return false;
  const double f = IsMetricDxfUnits(nUnits) ? 393.7 : 10000.0;
  x *= f;
  y *= f;
  // The range test must come before the casts, because converting NaN, infinity or a value too
  // large for an int is undefined behaviour. The limit of 2e9 lies just under the largest 32-bit
  // int.
  if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 2e9 || std::fabs(y) > 2e9) return false;
  int nx = static_cast<int>(x), ny = static_cast<int>(y);
  // These shapes have one dimension, so the first number is used for both. The text must still
  // hold two numbers to pass the scan above.
  if (shape == "Round" || shape == "Square" || shape == "Target" || shape == "Octagon") ny = nx;
  // Puts the larger number first whichever way it was typed: a Donut of "0.25:0.5" in inches
  // becomes 5000 and 2500.
  if ((shape == "Donut" || shape == "Thermal") && nx < ny) std::swap(nx, ny);
  *pX = nx;
  *pY = ny;
  return true;
}

// ---- The dialog ----

COpenDXF::COpenDXF(DxfImporter& importer, ui::CWnd* pParent)
    : CDialog(res::IDD_OPENDXF, pParent), m_importer(importer), m_doc(importer.Doc()) {
  OnClicked(res::IDC_OPENDXF_APERTURES, [this] { OnApertures(); });
  OnClicked(res::IDC_OPENDXF_OPTIONS, [this] { OnOptions(); });
  OnClicked(res::IDC_OPENDXF_MERGE, [this] { OnMergeLayers(); });
  OnClicked(res::IDM_OPENDXF_OPENSETTINGS, [this] { OpenDxfSettings(); });
  OnClicked(res::IDM_OPENDXF_SAVESETTINGS, [this] { SaveDxfSettings(); });
  OnClicked(res::IDM_OPENDXF_OPENAPERTURES, [this] { OnOpenApertureFile(); });
  OnClicked(res::IDM_OPENDXF_EXIT, [this] { OnCancel(); });
  OnControl(res::IDC_OPENDXF_UNITS, ui::ControlEvent::kSelChange, [this] { OnTakeControls(); });
  // The scale is taken when the field loses focus, so a half-typed number is not read on every
  // keystroke.
  OnControl(res::IDC_OPENDXF_SCALE, ui::ControlEvent::kKillFocus, [this] { OnTakeControls(); });
  OnControl(res::IDC_OPENDXF_GRID, ui::ControlEvent::kHeaderRightClicked, [this] { OnHeaderRightClick(); });
}

void COpenDXF::DoDataExchange(ui::CDataExchange* pDX) {
  ui::DDX_CBIndex(pDX, res::IDC_OPENDXF_UNITS, m_nUnits);
  ui::DDX_Text(pDX, res::IDC_OPENDXF_SCALE, m_strScale);
  ui::DDX_Text(pDX, res::IDC_OPENDXF_TOTAL, m_strTotal);
  ui::DDX_Check(pDX, res::IDC_OPENDXF_HIDEWIZARD, m_bHideWizard);
}

bool COpenDXF::OnInitDialog() {
  CDialog::OnInitDialog();
  CenterWindow();
  // Clamped because the value becomes the combo index, and a profile may hold a number outside the
  // six unit entries.
  m_nUnits = std::clamp(GetProfileInt(kSection, "Units", 0), 0, 5);
  m_bHideWizard = GetProfileInt(kSection, "Wizard", 0);
  ui::DialogWindow* w = Window();
  if (w) {
    // The combo needs its entries before UpdateData(false) below can select m_nUnits in it.
    FillDxfUnitsCombo(*w, res::IDC_OPENDXF_UNITS);
    CGridDxf::Initialise(*w, res::IDC_OPENDXF_GRID, 50);
  }

  ui::Host().BeginWaitCursor();
  // The names come from the drawing the importer holds, so it must be open before this dialog is
  // shown. The flags and rows of this selection are not kept; the grid is filled from the profile
  // and read back later.
  const DxfImportSelection first = m_importer.BuildFirstSelection();
  m_astrBlockNames = first.m_astrBlockNames;
  m_astrLayerNames = first.m_astrLayerNames;
  m_astrLayerFlags.assign(m_astrLayerNames.size(), "ON");
  m_astrLayerRows.assign(m_astrLayerNames.size(), std::string());
  m_astrStyleFonts = first.m_astrStyleFonts;
  m_strFileName = SplitPathName(m_strPath, 1);
  if (w)
    CGridDxf::SetLayers(*w, res::IDC_OPENDXF_GRID, m_astrLayerNames, GetProfileInt(kSection, "FillClosed", 0),
                        GetProfileInt(kSection, "OutPoly", 0), GetProfileInt(kSection, "FlashRound", 1));
  ui::Host().EndWaitCursor();

  // Must run before CountLayersOn, which starts by reading the controls and would otherwise
  // replace the units and the wizard flag just loaded with whatever the controls hold.
  UpdateData(false);
  CountLayersOn();
  m_strTotal = StrFormat("%d Total Dxf/Dwg Layer(s)", static_cast<int>(m_astrLayerNames.size()));
  SetWindowText("Import DXF/DWG - " + m_strFileName);
  AttachBitmapButton(ui::IDOK, res::IDB_OK);
  AttachBitmapButton(ui::IDCANCEL, res::IDB_CANCEL);
  // Repeated because m_strTotal was set after the earlier transfer.
  UpdateData(false);
  return true;
}

// Besides counting, this brings m_astrLayerFlags in line with the grid, which the merge, the
// settings file and OK depend on. Grid row r is matched to layer name r, so both must stay in the
// same order. Without a window the count is 0 and existing flags remain.
int COpenDXF::CountLayersOn() {
  UpdateData(true);
  int on = 0;
  ui::DialogWindow* w = Window();
  const int rows = w ? w->GetGridRowCount(res::IDC_OPENDXF_GRID) : 0;
  m_astrLayerFlags.resize(m_astrLayerNames.size(), "ON");
  for (int r = 0; r < rows && r < static_cast<int>(m_astrLayerNames.size()); ++r) {
    // Anything other than "0" counts as on, including an empty cell.
    const bool isOn = w->GetCellText(res::IDC_OPENDXF_GRID, r, 0) != "0";
    m_astrLayerFlags[static_cast<size_t>(r)] = isOn ? "ON" : "OFF";
    if (isOn) ++on;
  }
  UpdateData(false);
  return on;
}

// Rebuilds the conversion texts from the current cells. Layers without a grid row, or all of them
// when there is no window, get an empty text.
void COpenDXF::BuildLayerRows() {
  ui::DialogWindow* w = Window();
  m_astrLayerRows.assign(m_astrLayerNames.size(), std::string());
  const int rows = w ? w->GetGridRowCount(res::IDC_OPENDXF_GRID) : 0;
  for (int r = 0; r < rows && r < static_cast<int>(m_astrLayerNames.size()); ++r)
    m_astrLayerRows[static_cast<size_t>(r)] = CGridDxf::LayerRow(*w, res::IDC_OPENDXF_GRID, r);
}

void COpenDXF::OnOK() {
  if (!UpdateData(true)) return;
  // The limit is checked before anything is stored, so a refused OK leaves the profile as it was
  // and the dialog open. The same call refreshes the layer flags.
  if (CountLayersOn() > kMaxLayersOn) {
    ui::AfxMessageBox(kTooManyLayers, ui::MB_OK);
    return;
  }
  WriteProfileInt(kSection, "Units", m_nUnits);
  WriteProfileInt(kSection, "Wizard", m_bHideWizard);
  // The cells have to be read while the dialog window still exists, hence before EndDialog.
  BuildLayerRows();
  EndDialog(ui::IDOK);
}

void COpenDXF::OnTakeControls() { UpdateData(true); }

void COpenDXF::OnHeaderRightClick() {
  if (ui::DialogWindow* w = Window()) CGridDxf::HeaderRightClick(*w, res::IDC_OPENDXF_GRID, GridEvent().col);
}

void COpenDXF::OnApertures() {
  UpdateData(true);
  CApertures dlg(nullptr);
  dlg.m_astrNameList = m_astrBlockNames;
  dlg.m_bMetric = IsMetricDxfUnits(m_nUnits) ? 1 : 0;
  dlg.m_bMils = 0;
  dlg.m_bBlockMode = 1;
  for (int s = 0; s < CApertures::kSlots; ++s) {
    const size_t si = static_cast<size_t>(s);
    // An empty shape marks an unused slot, which is left out of the aperture dialog.
    if (m_doc.m_astrApertureShape[si].empty()) continue;
    ApertureRow row;
    row.m_strShape = m_doc.m_astrApertureShape[si];
    row.m_strName = m_doc.GetCustomApertureName(s);
    row.m_dX = m_doc.m_pApertureSize[si].x;
    row.m_dY = m_doc.m_pApertureSize[si].y;
    row.m_nSlot = s;
    dlg.SetApertureRow(row);
  }
  if (dlg.DoModal() == ui::IDOK) TakeApertures(dlg);
}

// Writes the accepted rows into the document's aperture table and rebuilds the block bindings from
// nothing. A slot with an empty size, the last choice of the shape list or an unreadable size is
// passed over.
void COpenDXF::TakeApertures(const CApertures& dlg) {
  m_astrApertureBlocks.clear();
  for (int s = 0; s < CApertures::kSlots; ++s) {
    const size_t si = static_cast<size_t>(s);
    const int choice = dlg.m_aShape[si];
    if (dlg.m_astrSize[si].empty() || choice == CApertures::kChoices - 1) continue;
    // A row without a chosen shape (a negative index) is taken as Round.
    const std::string shape = choice >= 0 && choice < CApertures::kChoices - 1 ? CApertures::kChoiceShape[choice]
                                                                               : "Round";
    int x = 0, y = 0;
    if (!ParseDxfApertureSize(dlg.m_astrSize[si], m_nUnits, shape, &x, &y)) continue;
    m_doc.SetAperture(s, shape, x, y, "");
    const std::string& block = dlg.m_astrName[si];
    if (!block.empty()) {
      // The block name and slot travel as one text: block PAD at slot 3 is bound as "PAD - 3", and
      // its definition in the document becomes "PAD*".
      m_astrApertureBlocks.push_back(StrFormat("%s - %d", block.c_str(), s));
      m_doc.m_astrApertureDefinition[si] = block + "*";
    }
  }
}

void COpenDXF::OnOptions() {
  CDXFAdvanced dlg(nullptr);
  dlg.DoModal();
}

void COpenDXF::OnMergeLayers() {
  // Called for its refreshed flags as much as for the limit, since the loop below offers just the
  // layers marked "ON".
  if (CountLayersOn() > kMaxLayersOn) {
    ui::AfxMessageBox(kTooManyLayers, ui::MB_OK);
    return;
  }
  CLayerMerge dlg(nullptr);
  for (size_t i = 0; i < m_astrLayerNames.size(); ++i)
    if (m_astrLayerFlags[i] == "ON") dlg.m_astrDxfLayers.push_back(m_astrLayerNames[i]);
  // Entry 0 of the dialog's lists is not used for definitions, so definition i goes to entry i +
  // 1. The second condition stops at the dialog's last entry.
  for (size_t i = 0; i < m_astrMergeDefinitions.size() && i + 1 < dlg.m_astrDefinitions.size(); ++i) {
    dlg.m_astrDefinitions[i + 1] = m_astrMergeDefinitions[i];
    dlg.m_astrNames[i + 1] = DxfMergeDefinition::NameOf(m_astrMergeDefinitions[i]);
  }
  if (dlg.DoModal() != ui::IDOK) return;
  m_astrMergeDefinitions.clear();
  // Blank entries are dropped and later ones move up: if entries 1 and 3 are filled, they come
  // back as 1 and 2 when the dialog is next opened.
  for (size_t e = 1; e < dlg.m_astrDefinitions.size(); ++e)
    if (!dlg.m_astrDefinitions[e].empty()) m_astrMergeDefinitions.push_back(dlg.m_astrDefinitions[e]);
}

void COpenDXF::OnOpenApertureFile() {
  // Fetches the units chosen in the combo, which decide below between the metric and the inch
  // wizard.
  UpdateData(true);
  ui::FileDialogRequest request;
  request.open = true;
  request.filter = "Vorplex! Aperture File (*.LST) |*.LST||";
  const ui::FileDialogResult result = ui::Host().FileDialog(request);
  if (!result.ok || result.paths.empty()) return;
  m_doc.m_strApertureListFile = result.paths.front();
  // Empties the table after the file has been chosen, so cancelling keeps the old apertures, and
  // slots from the earlier list do not mix with the new one.
  for (size_t s = 0; s < m_doc.m_astrApertureShape.size(); ++s) {
    m_doc.m_astrApertureShape[s].clear();
    m_doc.m_astrApertureDefinition[s].clear();
    m_doc.m_pApertureSize[s].x = 0;
    m_doc.m_pApertureSize[s].y = 0;
  }
  m_doc.ReadApertureFile(IsMetricDxfUnits(m_nUnits) ? kBuiltInWizardMetric : kBuiltInWizardInch, 0);
  if (ui::AfxMessageBox("Do you wish to Display Aperture List?", ui::MB_YESNO) == ui::IDYES) OnApertures();
}

// ---- Settings files ----

void COpenDXF::SaveDxfSettings() {
  ui::FileDialogRequest request;
  request.open = false;
  request.defaultExt = "vds";
  request.fileName = "TEMP.VDS";
  request.filter = "Vorplex! DXF Settings (*.vds) |*.vds||";
  request.overwritePrompt = true;
  request.showReadOnly = false;
  const ui::FileDialogResult chosen = ui::Host().FileDialog(request);
  if (!chosen.ok || chosen.paths.empty()) return;
  const std::string path = chosen.paths.front();
  // FormatDxfSettings reads this dialog's members, not the grid, so flags and rows must be brought
  // up to date first.
  CountLayersOn();
  BuildLayerRows();
  ui::Host().BeginWaitCursor();
  const bool written = WriteFileAtomic(path, ToCrLf(FormatDxfSettings(*this, m_doc)));
  // Ended before the message so that the box does not appear under a wait cursor.
  ui::Host().EndWaitCursor();
  if (!written) ui::AfxMessageBox("PLEASE NOTE:\nCannot Open File for Writing!\nFile: " + path, ui::MB_OK);
}

void COpenDXF::OpenDxfSettings() {
  ui::FileDialogRequest request;
  request.open = true;
  request.defaultExt = "vds";
  request.filter = "Vorplex! DXF Settings (*.vds) |*.vds| QL Settings (*.QL) |*.QL||";
  request.showReadOnly = false;
  const ui::FileDialogResult chosen = ui::Host().FileDialog(request);
  if (!chosen.ok || chosen.paths.empty()) return;
  const std::string path = chosen.paths.front();
  ui::Host().BeginWaitCursor();
  std::string text;
  if (!ReadFileBytes(path, text)) {
    // This early return needs its own EndWaitCursor to pair with the Begin above. Parsing starts
    // after a successful read, so a file that cannot be read changes no settings.
    ui::Host().EndWaitCursor();
    ui::AfxMessageBox("PLEASE NOTE:\nCannot Open File for Reading!\nFile: " + path, ui::MB_OK);
    return;
  }
  ReadDxfSettings(text, *this, m_doc);
  ui::Host().EndWaitCursor();
}

}  // namespace vorplex
