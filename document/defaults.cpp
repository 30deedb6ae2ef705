// The starting state of a document and the preferences it takes from the
// application profile.
#include "document/orvanedoc.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/ui/uihost.h"

namespace vorplex {

namespace {
// The fourteen layer colours, indexed by entry mod 14: index 0 holds
// entry 14 (grey), which only layer 14 itself takes; higher layers whose
// number is a multiple of 14 take red.
constexpr COLORREF kPalette[14] = {
    RGB(128, 128, 128),
    RGB(255, 0, 0),     RGB(0, 255, 0),   RGB(0, 255, 255),   RGB(0, 0, 255),   RGB(255, 0, 255),
    RGB(255, 255, 0),   RGB(192, 192, 192), RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(0, 128, 128),
    RGB(0, 0, 128),     RGB(128, 0, 128), RGB(128, 128, 0),
};

void ResetRow(ProcessTableRow& row) { row = ProcessTableRow(); }
}  // namespace

// Layer 14 gives grey and layer 15 starts the cycle again: 15 % 14 is 1, red. Layer 28 leaves
// remainder 0 and is given red, not the grey at index 0.
COLORREF COrvaneDoc::PaletteColor(int nLayer) {
  if (nLayer >= 1 && nLayer <= 14) return nLayer == 14 ? kPalette[0] : kPalette[nLayer];
  int e = nLayer % 14;
  // Also catches layer 0 and negative numbers, whose remainder is not positive and must not be
  // used as an index.
  if (e <= 0) return RGB(255, 0, 0);
  return kPalette[e];
}

COLORREF COrvaneDoc::NearestDisplayColor(int r, int g, int b) const {
  // Every display this program draws on holds 24-bit colour.
  return RGB(r, g, b);
}

// Works in three steps: fixed defaults, then LoadPreferences, which overrides many of them from
// the profile, then a few values that no preference may change. SerializeDatabase calls it before
// filling the tables, and OpenDatabaseBytes again after a failed load.
void COrvaneDoc::ResetDocument() {
  // The arrays are sized here rather than appended to, so that a reset of
  // a used document gives the same tables as a fresh one.
  m_nGerberFormat = 0;
  m_nGerberReadState = 0;
  m_strApertureListFile.clear();
  m_strApertureListFormat.clear();

  m_bNegativeView = 0;
  m_nIntDigits = 3;
  m_nDecimals = 4;
  m_nUnits = 0;
  m_nCoordMode = 0;
  m_nZeroSuppression = 0;
  m_bQuickLoad = 0;
  m_b360Arc = 0;
  m_bPaintSuspended = 0;

  for (int i = 0; i < kLayerSlots; ++i) {
    m_anLayerClear[i] = 0;
    m_anLayerHidden[i] = 0;
    m_anLayerLastPass[i] = 0;
    m_anLayerNegative[i] = 0;
    // Each layer starts at its own position, so layer 7 has order 7.
    m_anLayerOrder[i] = i;
  }
  m_anLayerLocked.fill(0);  // 51 entries: layers 0..50
  // Assigning replaces old entries and fixes the length at once. The loader writes to these lists
  // by index and relies on that length.
  m_astrLayerName.assign(kLayerSlots, std::string());
  m_astrLayerFile.assign(kLayerSlots, std::string());
  m_astrLayerSource.assign(kLayerSlots, std::string());
  m_astrLayerType.assign(kLayerSlots, std::string());
  m_aLayerExtents.assign(kLayerSlots, CRect(0, 0, 0, 0));

  m_aclrLayerDraw[0] = m_aclrLayerFlash[0] = NearestDisplayColor(0, 0, 0);
  m_aclrLayerDraw[100] = m_aclrLayerFlash[100] = NearestDisplayColor(255, 255, 255);
  // LoadPreferences may replace the colours of layers 1 to kMaxLayer; higher layers keep the
  // palette.
  for (int i = 1; i <= 99; ++i) m_aclrLayerDraw[i] = m_aclrLayerFlash[i] = PaletteColor(i);

  // Regions are created by the first reset only. Later ones keep the region objects and reset just
  // the shapes, sizes and definitions.
  if (!m_bRegionsMade) {
    m_argnAperture1.clear();
    m_argnAperture2.clear();
    m_argnAperture1.resize(kApertureSlots);
    m_argnAperture2.resize(kApertureSlots);
    m_rgnWork.CreateRectRgn(-50, -50, 50, 50);
  }
  m_astrApertureShape.assign(kApertureSlots, std::string());
  m_astrApertureDefinition.assign(kApertureSlots, std::string());
  for (int i = 0; i < kApertureSlots; ++i) {
    m_anApertureRemap[i] = -1;
    m_pApertureSize[i] = ApertureSize();
    if (!m_bRegionsMade) {
      m_argnAperture1[i].CreateRectRgn(-50, -50, 50, 50);
      m_argnAperture2[i].CreateRectRgn(-50, -50, 50, 50);
    }
  }
  // Set after the loop, which tests the flag for every slot. Setting it earlier would leave the
  // two lists with regions that were never created.
  m_bRegionsMade = true;

  for (int i = 0; i < kDrillToolCount; ++i) m_pDrillTools[i] = DrillTool();

  m_nOffsetSide = 0;
  m_bMillCenter = m_bMillPlunge = m_bMillRetract = 1;
  m_bRoutAnimating = 0;
  m_bMillArrow = 1;
  m_bDrillSymbol = 1;
  m_bZoomAllPending = 0;

  // An inside-out rectangle stands for no extent yet. Growing it by minimum and maximum takes the
  // first point as it is: for x = 100, min(32500, 100) and max(-32500, 100) are both 100.
  m_rectExtents = CRect(32500, 32500, -32500, -32500);

  m_dOriginX = m_dOriginY = 0.0;
  m_bCenterLoad = 0;
  m_nPrintColor = m_nPrintWhat = m_nPrintScale = m_nPrintCenter = 0;
  m_nPrintPage = m_nPrintNumber = m_nPrintHeader = 0;
  m_bFill = 1;
  m_bTranslucent = 1;
  m_bGridOn = 1;
  m_nSnap = 0;

  for (auto& a : m_astrWizardRules) a.assign(kWizardRules, std::string());
  m_anWizardRules.fill(0);
  m_strWizardText1.clear();
  m_strWizardText2.clear();

  m_nCurrentAperture = 0;
  m_nCurrentLayer = 1;
  // Cleared before the startup view box is loaded, because LoadViewBox can only switch it on.
  m_bFilmBox = 0;

  if (GetProfileInt("BoxNames", "StartUP", 0) == 1) LoadViewBox(GetProfileString("BoxNames", "Current", ""));

  m_pImportBuffer.Release();
  m_pEditBuffer.Release();
  m_pImportWidths.clear();
  m_nBufferCount = 0;

  m_strStepRepeatIndex.clear();
  m_strGerberReadText.clear();
  m_astrStepRepeatExtent.clear();
  // Starts with one empty entry, unlike the extent list above, which starts with none.
  m_astrStepRepeat.assign(1, std::string());

  m_listDeleted.RemoveAll();
  m_listAdded.RemoveAll();
  m_nUndoState = 0;
  m_ptClosestA = DPoint();
  m_ptClosestB = DPoint();

  m_dArcStep = 0.07;

  for (int i = 0; i < kProcessTableRows; ++i) ResetRow(m_pProcessTable[i]);
  for (int i = 0; i < kProcessWorkRows; ++i) ResetRow(m_pProcessRows[i]);

  m_nSavedInt3 = 0;
  m_nNcOrderMode = 0;
  m_anLayerSpare.fill(0);
  m_nSortBand = 1000;
  m_listUserOrder.RemoveAll();
  m_astrSavedList.clear();

  // Has to come after the colours are set, since those serve as the fallback for layers without a
  // stored colour.
  LoadPreferences();

  m_nDrawingSlot = -21;
  m_nDxfFlag = 1;
  m_bAbsoluteImport = 0;
  m_pImportMark = nullptr;
  m_listImported.RemoveAll();
  m_nSaveReadOnlyPref = 0;
  m_dPi = kPi;
  // One degree in radians, about 0.01745.
  m_dDegree = m_dPi / 180.0;
}

// The fallbacks here win over the values ResetDocument has just set. Without a stored setting
// m_bTranslucent goes from 1 to 0, and m_nPrintHeader from 0 to 1.
void COrvaneDoc::LoadPreferences() {
  m_bCenterLoad = GetProfileInt("PrefGeneral", "CenterLoad", 0);
  m_bTranslucent = GetProfileInt("PrefGeneral", "Trans", 0);
  std::string x = GetProfileString("PrefGeneral", "XVal", "40.0");
  // The stored text is shifted by 32.5 and scaled by 1000. The fallback 40.0 gives (40.0 - 32.5) *
  // 1000 = 7500, and 32.5 gives 0.
  m_dOriginX = (AsciiToDouble(x.c_str()) - 32.5) * 1000.0;
  std::string y = GetProfileString("PrefGeneral", "YVal", "40.0");
  m_dOriginY = (AsciiToDouble(y.c_str()) - 32.5) * 1000.0;
  std::string arc = GetProfileString("PrefGeneral", "Arc", "4");
  m_dArcStep = AsciiToDouble(arc.c_str()) * kDegreeCut;
  m_bOptimize = GetProfileInt("GerberExportSettings", "Optimize", 1);
  m_strProgramFolder = GetProfileString("PrefGeneral", "Path", "");
  // Since opening a database also resets the document, the question can appear there too, and
  // comes back on each reset until a folder is stored.
  if (m_strProgramFolder.empty()) AskRootDirectory();
  m_nPrintColor = GetProfileInt("PrintSettings", "Color", 0);
  m_nPrintWhat = GetProfileInt("PrintSettings", "What", 0);
  m_nPrintScale = GetProfileInt("PrintSettings", "Scale", 0);
  m_nPrintCenter = GetProfileInt("PrintSettings", "Center", 0);
  m_nPrintPage = GetProfileInt("PrintSettings", "Page", 0);
  m_nPrintNumber = GetProfileInt("PrintSettings", "Number", 0);
  m_nPrintHeader = GetProfileInt("PrintSettings", "Header", 1);
  m_bGridOn = GetProfileInt("DrawSettings", "GridOn", 1);
  m_nSnap = GetProfileInt("DrawSettings", "SnapVal", 0);
  m_bMillCenter = GetProfileInt("Mill", "Center", 1);
  m_bMillPlunge = GetProfileInt("Mill", "Plunge", 1);
  m_bMillRetract = GetProfileInt("Mill", "Retract", 1);
  m_bMillArrow = GetProfileInt("Mill", "Arrow", 1);
  m_bDrillSymbol = GetProfileInt("Drill", "Symbol", 1);
  m_nSortBand = GetProfileInt("PrefGeneral", "BeamSortSize", 1000);
  for (int i = 1; i <= kMaxLayer; ++i) {
    // The keys run from Color1 and Flash1 up to kMaxLayer. Layer 0 has no key and stays black.
    m_aclrLayerDraw[i] = static_cast<COLORREF>(
        GetProfileInt("PrefGeneral", StrFormat("Color%d", i), static_cast<int>(m_aclrLayerDraw[i])));
    m_aclrLayerFlash[i] = static_cast<COLORREF>(
        GetProfileInt("PrefGeneral", StrFormat("Flash%d", i), static_cast<int>(m_aclrLayerFlash[i])));
  }
  std::string end = GetProfileString("GerberImportSettings", "EndString", "*");
  // Only the first character counts, so the fallback star gives 42. An empty setting gives 0.
  m_cEndOfBlock = end.empty() ? 0 : static_cast<signed char>(end[0]);
  m_b360Arc = GetProfileInt("GerberImportSettings", "360Arc", 0);
  // Any nonzero setting becomes 10, the line feed character.
  m_nNewline = GetProfileInt("GerberImportSettings", "Newline", 0) != 0 ? 10 : 0;
}

void COrvaneDoc::LoadViewBox(const std::string& strName) {
  if (strName.empty()) return;
  // The name is itself a key in the same section, and its entry holds four numbers and a label
  // separated by commas.
  std::string box = GetProfileString("BoxNames", strName, "");
  double a = 0, b = 0, c = 0, d = 0;
  char name[256] = {0};
  // All five parts must be present: 1,2,3,4,Top sets the flag, while 1,2,3,4 yields four and
  // leaves it unchanged.
  if (StrScan(box.c_str(), "%lf,%lf,%lf,%lf,%255s", &a, &b, &c, &d, name) == 5) m_bFilmBox = 1;
}

// Returns 1 only when a folder was chosen and stored. A refusal, a cancelled dialog or an empty
// choice returns 0 and leaves the setting as it was.
int COrvaneDoc::AskRootDirectory() {
  int answer = ui::AfxMessageBox(
      "Unable to Find Root Directory!\n\nSelect the proper drive & path where the Vorplex! executable "
      "(VORPLEX.EXE) is located.\nDo you wish to Locate it Now?",
      ui::MB_YESNO);
  if (answer != ui::IDYES) return 0;
  std::string folder;
  if (!ui::Host().PickFolder("Select Directory", folder) || folder.empty()) return 0;
  // The stored folder ends in a separator, so a file name can be added directly. The empty case
  // has been ruled out above, which back() needs.
  if (!IsPathSeparator(folder.back())) folder += '/';
  m_strProgramFolder = folder;
  WriteProfileString("PrefGeneral", "Path", folder);
  return 1;
}

}  // namespace vorplex
