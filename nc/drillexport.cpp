// The drill export dialogs and commands: the layer and format asked, the
// header previewed, edited or read from a header file, the file name
// asked, the number format set (absolute) for the write and restored.
#include "nc/drillexport.h"

#include <set>

#include "document/orvanedoc.h"
#include "document/splitpath.h"
#include "gerber/gerbsetting.h"
#include "nc/drillwrite.h"
#include "nc/milltabledlg.h"
#include "nc/ncimport.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/ui/uihost.h"
#include "resources/resource.h"
#include "shell/commandtarget.h"

namespace vorplex {

namespace {

// Exports drill data by two commands, one with a full dialog and one with a short dialog. Both
// dialogs share a base that loads the number format from the profile, lists the named layers, and
// checks and stores the choice on OK. The command then asks for the file name, saves the
// document's number format, sets the export format, writes the file and puts the saved format
// back. Anything that can cancel comes before the format is changed, so the document never keeps
// the export format after a refusal.
constexpr const char* kSection = "DrillExport";
constexpr const char* kDrillFilter = "Drill Data File(*.drl)|*.drl||";

}  // namespace

// The suggested name comes from the layer's file when the layer has a name, otherwise from the
// document, as for layer 0, which means all layers. An empty result tells the caller to stop
// without writing.
std::string AskNcOutputFile(const COrvaneDoc& doc, int layer, const char* filter, const char* ext) {
  std::string base;
  if (layer >= 1 && layer <= kMaxLayer && !doc.m_astrLayerName[static_cast<size_t>(layer)].empty())
    base = SplitPathName(doc.m_astrLayerName[static_cast<size_t>(layer)], 0);
  else
    base = SplitPathName(doc.GetPathName(), 0);
  ui::FileDialogRequest request;
  request.open = false;
  request.filter = filter;
  request.defaultExt = ext;
  request.fileName = base;
  request.overwritePrompt = true;
  request.showReadOnly = false;
  const ui::FileDialogResult chosen = ui::Host().FileDialog(request);
  if (!chosen.ok || chosen.paths.empty()) return std::string();
  return chosen.paths.front();
}

// ---- The dialogs ----

DrillExportDialog::DrillExportDialog(unsigned nIDTemplate, ui::CWnd* pParent, int layerId, int formatId,
                                     int unitsId)
    : CDialog(nIDTemplate, pParent), m_nLayerId(layerId), m_nFormatId(formatId) {
  // The control ids come from the derived dialog, so one set of handlers serves both templates.
  OnClicked(unitsId, [this] { OnUnits(); });
}

void DrillExportDialog::DoDataExchange(ui::CDataExchange* pDX) {
  ui::DDX_CBString(pDX, m_nLayerId, m_strLayer);
  ui::DDX_Text(pDX, m_nFormatId, m_strFormat);
}

// Runs in a fixed order: format from the profile, summary, header, layer list, and only then the
// base call that shows the members. Derived dialogs must set their own members before calling it.
void DrillExportDialog::InitExportDialog() {
  m_nLead = GetProfileInt(m_pszSection, "Lead", 2);
  m_nTrail = GetProfileInt(m_pszSection, "Trail", 3);
  m_nUnits = GetProfileInt(m_pszSection, "Units", 0);
  m_nType = GetProfileInt(m_pszSection, "Type", 0);
  m_nZero = GetProfileInt(m_pszSection, "Zero", 1);
  m_strFormat = NcFormatSummary(m_nLead, m_nTrail, m_nZero, m_nType, m_nUnits);
  // A virtual call, so a derived dialog can rebuild what depends on the format; it needs the five
  // format members loaded first.
  FormatChanged();
  if (ui::DialogWindow* w = Window()) {
    w->ResetContent(m_nLayerId);
    w->AddString(m_nLayerId, m_strAllLayers);
    if (const COrvaneDoc* doc = GetActiveOrvaneDoc()) {
      for (int n = 1; n <= kMaxLayer; ++n) {
        const std::string& name = doc->m_astrLayerName[static_cast<size_t>(n)];
        // TakeLayer reads the number back out of this text, so the pattern here and the scan there
        // must change together. Layers without a name are not offered.
        if (!name.empty()) w->AddString(m_nLayerId, StrFormat("L%d: %s", n, SplitPathName(name, 1).c_str()));
      }
    }
    w->SetCurSel(m_nLayerId, 0);
  }
  // Set before the base call, so that the exchange shows the same entry that was just selected.
  m_strLayer = m_strAllLayers;
  CDialog::OnInitDialog();
  CenterWindow();
  AttachBitmapButton(ui::IDOK, res::IDB_OK);
  AttachBitmapButton(ui::IDCANCEL, res::IDB_CANCEL);
}

void DrillExportDialog::OnUnits() {
  // Takes in the other fields first; without it the UpdateData(false) at the end would overwrite
  // what the user has entered since.
  UpdateData(true);
  if (EditFormatMembers(*this)) {
    m_strFormat = NcFormatSummary(m_nLead, m_nTrail, m_nZero, m_nType, m_nUnits);
    FormatChanged();
  }
  UpdateData(false);
}

// Returns false with a message, or after a failed exchange, and the caller then leaves the dialog
// open. Nothing is stored until the layer is known.
bool DrillExportDialog::TakeLayer() {
  if (!UpdateData(true)) return false;
  const std::string what = m_pszWhat;
  if (m_strLayer.empty()) {
    ui::AfxMessageBox("No " + what + " Layer has been Selected!\nPlease Select an Existing Layer for " + what +
                      " Data Output.");
    return false;
  }
  int layer = 0;
  // Holds the 255 characters the scan may take plus the terminator. "L3: top" gives layer 3 and a
  // word; the word only proves that a name follows the number.
  char word[256] = {};
  if (!m_strAllLayers.empty() && m_strLayer == m_strAllLayers) {
    layer = 0;
  } else if (StrScan(m_strLayer.c_str(), "L%d: %255s", &layer, word) != 2) {
    ui::AfxMessageBox("System Error\n\nError Processing " + what +
                      " Layer Information.\nPlease Exit and Try Again!");
    return false;
  }
  m_nLayer = layer;
  // Stored on acceptance only, so a cancelled dialog leaves the format for the next export
  // unchanged.
  WriteProfileInt(m_pszSection, "Lead", m_nLead);
  WriteProfileInt(m_pszSection, "Trail", m_nTrail);
  WriteProfileInt(m_pszSection, "Units", m_nUnits);
  WriteProfileInt(m_pszSection, "Type", m_nType);
  WriteProfileInt(m_pszSection, "Zero", m_nZero);
  return true;
}

CDrillExport::CDrillExport(ui::CWnd* pParent)
    : DrillExportDialog(IDD, pParent, res::IDC_DRILLEXP_LAYER, res::IDC_DRILLEXP_FORMAT, res::IDC_DRILLEXP_UNITS) {
  OnClicked(res::IDC_DRILLEXP_TOOLTABLE, [this] { OnToolTable(); });
  OnClicked(res::IDM_HEADERFILE_OPEN, [this] { OpenHeaderFile(m_strHeader, true); });
}

void CDrillExport::DoDataExchange(ui::CDataExchange* pDX) {
  DrillExportDialog::DoDataExchange(pDX);
  ui::DDX_Text(pDX, res::IDC_DRILLEXP_HEADER, m_strHeader);
  ui::DDX_Check(pDX, res::IDC_DRILLEXP_STEP, m_bStepRepeat);
  ui::DDX_Check(pDX, res::IDC_DRILLEXP_REPORT, m_bReport);
}

bool CDrillExport::OnInitDialog() {
  // Read before InitExportDialog, whose base call moves the check box values into the controls.
  m_bStepRepeat = GetProfileInt(kSection, "Step", 0) != 0;
  m_bReport = GetProfileInt(kSection, "Report", 1) != 0;
  InitExportDialog();
  return true;
}

// Replaces the whole header with one built from the current format and the document's tools, so
// text typed or loaded earlier does not outlast a change of format. Without a document the header
// is empty.
void CDrillExport::BuildHeaderPreview() {
  const COrvaneDoc* doc = GetActiveOrvaneDoc();
  m_strHeader = doc ? DrillHeaderText(*doc, m_nLead, m_nTrail, m_nUnits, m_nZero) : std::string();
}

void CDrillExport::FormatChanged() { BuildHeaderPreview(); }

void DrillExportDialog::OnToolTable() {
  // Takes in pending edits, so that a cancelled table leaves them alone and an accepted one
  // refreshes the dialog from current values.
  UpdateData(true);
  CMillTable table;
  if (table.DoModal() == ui::IDOK) {
    // The table may have changed the tools that the header is built from.
    FormatChanged();
    UpdateData(false);
  }
}

void DrillExportDialog::OpenHeaderFile(std::string& header, bool bHighToSpace) {
  // The fields are read first because the later UpdateData(false) writes all of them back, not
  // only the header.
  UpdateData(true);
  ui::FileDialogRequest request;
  request.open = true;
  request.defaultExt = "hdr";
  request.filter = "Header File (*.hdr) |*.hdr|All Files(*.*)|*.*||";
  request.showReadOnly = false;
  const ui::FileDialogResult chosen = ui::Host().FileDialog(request);
  if (!chosen.ok || chosen.paths.empty()) {
    UpdateData(false);
    return;
  }
  const std::string& path = chosen.paths.front();
  header.clear();
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) {
    ui::AfxMessageBox("PLEASE NOTE:\nCannot Open File for Reading!\nFile: " + path);
    return;
  }
  ui::Host().BeginWaitCursor();
  header = NcHeaderFileText(bytes, bHighToSpace);
  ui::Host().EndWaitCursor();
  UpdateData(false);
}

void CDrillExport::OnOK() {
  // The layer check comes first, so a refused layer stores neither check box.
  if (!TakeLayer()) return;
  WriteProfileInt(kSection, "Step", m_bStepRepeat ? 1 : 0);
  WriteProfileInt(kSection, "Report", m_bReport ? 1 : 0);
  EndDialog(ui::IDOK);
}

CDrillEasy::CDrillEasy(ui::CWnd* pParent)
    : DrillExportDialog(IDD, pParent, res::IDC_DRILLEASY_LAYER, res::IDC_DRILLEASY_FORMAT, res::IDC_DRILLEASY_UNITS) {}

bool CDrillEasy::OnInitDialog() {
  InitExportDialog();
  return true;
}

void CDrillEasy::OnOK() {
  if (TakeLayer()) EndDialog(ui::IDOK);
}

// ---- The commands ----

void SetDrillExportFormat(COrvaneDoc& doc, int lead, int trail, int units, int zero) {
  NumberFormat f;
  f.m_nLead = lead;
  f.m_nTrail = trail;
  f.m_nUnits = units;
  f.m_nZero = zero;
  // The type is fixed at absolute; the type chosen in the dialog is stored in the profile but does
  // not reach the drill file.
  f.m_nType = 0;
  SetDocumentNumberFormat(doc, f);
  // Comes last, once the document holds the export format. Callers must save the old format before
  // this function, since it is overwritten here.
  doc.PrepareExportScale();
}

// Gives each flash D-code of the layer that has no tool a free tool slot, with its size taken from
// the aperture table. The assignments stay in the document after the export.
void BindLayerFlashTools(COrvaneDoc& doc, int nLayer) {
  std::set<int> handled;
  for (const COrvaneBeam* b : doc.m_listBeams) {
    // The set is reached only by flashes of this layer, which have no vertices, so a D-code counts
    // as handled only once such a flash is met. Later flashes with that code are skipped.
    if (b->m_nLayer != nLayer || b->m_nVertices != 0 || !handled.insert(b->m_nDcode).second) continue;
    if (b->m_nDcode == 0) continue;
    const int t = doc.FindToolForDcode(b->m_nDcode);
    if (t >= 1 && t < kDrillToolCount) continue;
    const int n = doc.FindFreeTool();
    // With the table full the D-code stays without a tool, and the loop goes on.
    if (n < 1 || n >= kDrillToolCount) continue;
    // Apertures start at D10, so D10 is slot 0 and D25 is slot 15. A code outside the table gets a
    // tool of size 0.
    const int slot = b->m_nDcode - 10;
    doc.m_pDrillTools[n].m_nDcode = b->m_nDcode;
    doc.m_pDrillTools[n].m_dSize = slot >= 0 && slot < kApertureSlots ? doc.m_pApertureSize[static_cast<size_t>(slot)].x : 0.0;
  }
}

void COrvaneDoc::OnExportDrillAdvanced() {
  bool anyTool = false;
  // Slot 0 is not looked at, since tools are counted from 1; a tool counts as defined once it has
  // a D-code.
  for (int t = 1; t < kDrillToolCount; ++t) anyTool = anyTool || m_pDrillTools[t].m_nDcode != 0;
  if (!anyTool) {
    ui::AfxMessageBox(
        "Export Drill: No Drill Tools have been defined!\n\nPlease Assign Drill Tool(s) before proceeding.\n\nRefer "
        "to Help for more information.",
        ui::MB_OK | ui::MB_ICONINFORMATION);
    return;
  }
  // Order mode 2 follows the user's own list, so an empty list would leave nothing to order by.
  if (m_nNcOrderMode == 2 && m_listUserOrder.IsEmpty()) {
    ui::AfxMessageBox(
        "Export Drill: No objects have been selected for User Sort!\n\nPlease re-select the proper sort/optimize "
        "method and objects if neccessary.",
        ui::MB_OK | ui::MB_ICONINFORMATION);
    return;
  }
  CDrillExport dlg;
  if (dlg.DoModal() != ui::IDOK) return;
  const std::string path = AskNcOutputFile(*this, dlg.m_nLayer, kDrillFilter, "drl");
  if (path.empty()) return;
  // Saved after the last early return, so that each change of the format is matched by the restore
  // below.
  const NumberFormat saved = DocumentNumberFormat(*this);
  SetDrillExportFormat(*this, dlg.m_nLead, dlg.m_nTrail, dlg.m_nUnits, dlg.m_nZero);
  // Passes the header as it stands in the dialog, including what the user typed or loaded from a
  // file.
  WriteDrillFile(dlg.m_nLayer, dlg.m_bStepRepeat, dlg.m_bReport, dlg.m_strHeader, path, false);
  SetDocumentNumberFormat(*this, saved);
}

// Needs no check for defined tools, because the missing ones are bound from the layer's flashes
// before writing.
void COrvaneDoc::OnExportDrillBasic() {
  CDrillEasy dlg;
  if (dlg.DoModal() != ui::IDOK) return;
  const std::string path = AskNcOutputFile(*this, dlg.m_nLayer, kDrillFilter, "drl");
  if (path.empty()) return;
  const NumberFormat saved = DocumentNumberFormat(*this);
  SetDrillExportFormat(*this, dlg.m_nLead, dlg.m_nTrail, dlg.m_nUnits, dlg.m_nZero);
  // Must run before the header is built in the next call, so that the newly bound tools are in the
  // table by then.
  BindLayerFlashTools(*this, dlg.m_nLayer);
  // The choices of the full dialog are fixed here: no step and repeat, and a report.
  WriteDrillFile(dlg.m_nLayer, false, true, BuildDrillHeader(), path, true);
  SetDocumentNumberFormat(*this, saved);
}

// The handlers hold a reference to the document, so it must outlive the command target or at least
// its last command.
void RegisterDrillExportCommands(CommandTarget& target, COrvaneDoc& doc) {
  target.OnCommand(ID_FILE_EXPORT_DRILL_ADVANCED, [&doc] { doc.OnExportDrillAdvanced(); });
  target.OnCommand(ID_FILE_EXPORT_DRILL_BASIC, [&doc] { doc.OnExportDrillBasic(); });
}

}  // namespace vorplex
