// The DXF/DWG import wizard.
#include "cadexchange/dxfwizard.h"

#include <algorithm>

#include "cadexchange/dxfimportdlg.h"
#include "platform/profile.h"
#include "resources/resource.h"

namespace vorplex {

namespace {
// The two profile sections are kept apart: kWizard remembers the answers of this dialog, while
// kSection receives the import options that OnOK presets.
constexpr char kSection[] = "DXFIn";
constexpr char kWizard[] = "DXFWiz";
}  // namespace

CDxfWizard::CDxfWizard(DxfImporter& importer, ui::CWnd* pParent)
    : CDialog(res::IDD_DXFWIZARD, pParent), m_importer(importer) {}

// The row for type 3 comes from the default branch, so an out-of-range type also yields the
// all-zero row.
DxfLayerRow CDxfWizard::PresetRow(int nType) {
  switch (nType) {
    case 0: return {0, 0, 0, 1, 0};
    case 1: return {1, 0, 0, 1, 0};
    case 2: return {1, 1, 0, 1, 0};
    default: return {0, 0, 0, 0, 0};
  }
}

void CDxfWizard::DoDataExchange(ui::CDataExchange* pDX) {
  ui::DDX_Radio(pDX, res::IDC_DXFWIZ_TYPE[0], m_nType);
  ui::DDX_CBIndex(pDX, res::IDC_DXFWIZ_UNITS, m_nUnits);
  ui::DDX_Check(pDX, res::IDC_DXFWIZ_FILL, m_bFill);
}

bool CDxfWizard::OnInitDialog() {
  CDialog::OnInitDialog();
  CenterWindow();
  // The combo gets its items before UpdateData(false) below, because selecting an index needs the
  // entries to exist.
  if (ui::DialogWindow* w = Window()) FillDxfUnitsCombo(*w, res::IDC_DXFWIZ_UNITS);
  // Clamping keeps a stale or edited profile value inside the radio group: a stored 9 becomes 4
  // (kSkip).
  m_nType = std::clamp(GetProfileInt(kWizard, "Type", 3), 0, kSkip);
  m_nUnits = std::clamp(GetProfileInt(kWizard, "Units", 0), 0, 5);
  m_bFill = GetProfileInt(kWizard, "Fill", 1);
  AttachBitmapButton(ui::IDOK, res::IDB_OK);
  AttachBitmapButton(ui::IDCANCEL, res::IDB_CANCEL);
  UpdateData(false);
  return true;
}

void CDxfWizard::OnOK() {
  // A failed transfer leaves the dialog open with nothing stored.
  if (!UpdateData(true)) return;
  WriteProfileInt(kWizard, "Type", m_nType);
  WriteProfileInt(kWizard, "Units", m_nUnits);
  WriteProfileInt(kWizard, "Fill", m_bFill);
  // With kSkip just the three answers above are saved; the selection lists and the import options
  // stay as they were.
  if (m_nType >= 0 && m_nType < kSkip) {
    const DxfImportSelection first = m_importer.BuildFirstSelection(false);
    m_astrBlockNames = first.m_astrBlockNames;
    m_astrLayerNames = first.m_astrLayerNames;
    m_astrStyleFonts = first.m_astrStyleFonts;
    // The flags, and the rows below, run parallel to m_astrLayerNames: entry i belongs to layer i,
    // so the sizes must match.
    m_astrLayerFlags.assign(m_astrLayerNames.size(), "ON");
    m_astrApertureBlocks.clear();
    m_astrMergeDefinitions.clear();
    WriteProfileInt(kSection, "IgnoreHatch", 0);
    WriteProfileInt(kSection, "FloatZero", 1);
    WriteProfileString(kSection, "DefLine", "0.005");
    WriteProfileString(kSection, "RectRatio", "6.0");
    WriteProfileInt(kSection, "OwpEndcap", 0);
    WriteProfileInt(kSection, "OwpFill", 1);
    WriteProfileInt(kSection, "TracePec", 0);
    WriteProfileInt(kSection, "Fill", m_bFill);
    m_astrLayerRows.assign(m_astrLayerNames.size(), PresetRow(m_nType).Format());
  }
  EndDialog(ui::IDOK);
}

}  // namespace vorplex
