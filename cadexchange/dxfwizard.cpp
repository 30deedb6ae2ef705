// The DXF/DWG import wizard.
#include "cadexchange/dxfwizard.h"

#include <algorithm>

#include "platform/profile.h"
#include "resources/resource.h"

namespace vorplex {

namespace {
constexpr char kSection[] = "DXFIn";
constexpr char kWizard[] = "DXFWiz";
constexpr const char* kUnitTexts[] = {"Inches", "mm.", "cm.", "mils", "microns", "microinch"};
}  // namespace

CDxfWizard::CDxfWizard(DxfImporter& importer, ui::CWnd* pParent)
    : CDialog(res::IDD_DXFWIZARD, pParent), m_importer(importer) {}

DxfLayerRow CDxfWizard::PresetRow(int nType) {
  switch (nType) {
    case 0: return {0, 0, 0, 1, 0};
    case 1: return {1, 0, 0, 1, 0};
    case 2: return {1, 1, 0, 1, 0};
    default: return {0, 0, 0, 0, 0};
  }
}

DxfImportSelection CDxfWizard::Selection() const {
  DxfImportSelection sel;
  sel.m_astrLayerNames = m_astrLayerNames;
  sel.m_astrLayerFlags = m_astrLayerFlags;
  sel.m_astrLayerRows = m_astrLayerRows;
  sel.m_astrBlockNames = m_astrBlockNames;
  sel.m_astrApertureBlocks = m_astrApertureBlocks;
  sel.m_astrMergeDefinitions = m_astrMergeDefinitions;
  sel.m_astrStyleFonts = m_astrStyleFonts;
  sel.m_nUnits = m_nUnits;
  sel.m_strScale = "1.0";
  return sel;
}

void CDxfWizard::DoDataExchange(ui::CDataExchange* pDX) {
  ui::DDX_Radio(pDX, res::IDC_DXFWIZ_TYPE[0], m_nType);
  ui::DDX_CBIndex(pDX, res::IDC_DXFWIZ_UNITS, m_nUnits);
  ui::DDX_Check(pDX, res::IDC_DXFWIZ_FILL, m_bFill);
}

bool CDxfWizard::OnInitDialog() {
  CDialog::OnInitDialog();
  CenterWindow();
  if (ui::DialogWindow* w = Window()) {
    w->ResetContent(res::IDC_DXFWIZ_UNITS);
    for (const char* text : kUnitTexts) w->AddString(res::IDC_DXFWIZ_UNITS, text);
  }
  m_nType = std::clamp(GetProfileInt(kWizard, "Type", 3), 0, kSkip);
  m_nUnits = std::clamp(GetProfileInt(kWizard, "Units", 0), 0, 5);
  m_bFill = GetProfileInt(kWizard, "Fill", 1);
  AttachBitmapButton(ui::IDOK, res::IDB_OK);
  AttachBitmapButton(ui::IDCANCEL, res::IDB_CANCEL);
  UpdateData(false);
  return true;
}

void CDxfWizard::OnOK() {
  if (!UpdateData(true)) return;
  WriteProfileInt(kWizard, "Type", m_nType);
  WriteProfileInt(kWizard, "Units", m_nUnits);
  WriteProfileInt(kWizard, "Fill", m_bFill);
  if (m_nType >= 0 && m_nType < kSkip) {
    const DxfImportSelection first = m_importer.BuildFirstSelection(false);
    m_astrBlockNames = first.m_astrBlockNames;
    m_astrLayerNames = first.m_astrLayerNames;
    m_astrStyleFonts = first.m_astrStyleFonts;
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
