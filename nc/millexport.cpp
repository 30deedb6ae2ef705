// The rout/mill export dialog and command, and the tool table commands.
#include "nc/millexport.h"

#include "shell/commandtarget.h"
#include "document/orvanedoc.h"
#include "nc/drillorder.h"
#include "nc/millwrite.h"
#include "nc/milltabledlg.h"
#include "nc/ncimport.h"
#include "platform/profile.h"
#include "platform/ui/uihost.h"
#include "resources/resource.h"
#include "resources/routres.h"

namespace vorplex {

namespace {

// Exports rout data in a chain that stops at the first refusal: tool and sort checks, the dialog,
// the output path, then the writer. The dialog adds a header text and a step-and-repeat choice to
// the shared drill export dialog, and both are handed to the writer. The document's number format
// is switched only around the write. The tool table commands share one handler.
constexpr const char* kSection = "MillExport";

}  // namespace

CMillExport::CMillExport(ui::CWnd* pParent)
    : DrillExportDialog(IDD, pParent, res::IDC_MILLEXP_LAYER, res::IDC_MILLEXP_FORMAT, res::IDC_MILLEXP_UNITS) {
  m_pszSection = kSection;
  m_strAllLayers = "All Layer(s)";
  m_pszWhat = "Mill";
  OnClicked(res::IDC_MILLEXP_TOOLTABLE, [this] { OnToolTable(); });
  OnClicked(res::IDM_HEADERFILE_OPEN, [this] { OpenHeaderFile(m_strHeader, false); });
}

void CMillExport::DoDataExchange(ui::CDataExchange* pDX) {
  DrillExportDialog::DoDataExchange(pDX);
  ui::DDX_Text(pDX, res::IDC_MILLEXP_HEADER, m_strHeader);
  ui::DDX_Check(pDX, res::IDC_MILLEXP_STEP, m_bStepRepeat);
}

std::string CMillExport::BuildFormatText() const {
  return NcFormatSummary(m_nLead, m_nTrail, m_nZero, m_nType, m_nUnits);
}

void CMillExport::BuildRoutHeaderText() {
  const COrvaneDoc* doc = GetActiveOrvaneDoc();
  // Replaces the whole header, so edits made by hand are lost when the format changes. Without an
  // active document it becomes empty.
  m_strHeader = doc ? RoutHeaderText(*doc, m_nLead, m_nTrail, m_nUnits, m_nZero) : std::string();
}

bool CMillExport::OnInitDialog() {
  // Read before InitExportDialog, so that the value is in place when the controls are filled.
  m_bStepRepeat = GetProfileInt(kSection, "Step", 0) != 0;
  InitExportDialog();
  return true;
}

void CMillExport::OnOK() {
  // When no layer can be taken, the dialog stays open and nothing is stored.
  if (!TakeLayer()) return;
  WriteProfileInt(kSection, "Step", m_bStepRepeat ? 1 : 0);
  EndDialog(ui::IDOK);
}

void OnExportMillRout(COrvaneDoc& doc) {
  if (doc.HasNoToolDcodes()) {
    ui::AfxMessageBox(
        "Export Mill/Route: No Tools have been defined!\n\nPlease Assign Tool(s) and Create proper Tool Paths "
        "before proceeding.",
        ui::MB_OK | ui::MB_ICONINFORMATION);
    return;
  }
  // A user sort takes its order from the picked objects, so an empty list leaves nothing to order
  // by.
  if (doc.m_nNcOrderMode == kNcSortUser && doc.m_listUserOrder.IsEmpty()) {
    ui::AfxMessageBox(
        "Export Mill/Rout: No objects have been selected for User Sort!\n\nPlease re-select the proper "
        "sort/optimize method and objects if neccessary.",
        ui::MB_OK | ui::MB_ICONINFORMATION);
    return;
  }
  CMillExport dlg;
  if (dlg.DoModal() != ui::IDOK) return;
  const std::string path = AskNcOutputFile(doc, dlg.m_nLayer, "Mill/Rout Data File(*.rte)|*.rte||", "rte");
  if (path.empty()) return;
  // The path is settled first, so cancelling leaves the format alone. The writer works with the
  // document's format, so the dialog's one is put in for the write and the saved one restored
  // afterwards.
  const NumberFormat saved = DocumentNumberFormat(doc);
  SetDrillExportFormat(doc, dlg.m_nLead, dlg.m_nTrail, dlg.m_nUnits, dlg.m_nZero);
  WriteMillFile(doc, dlg.m_nLayer, dlg.m_bStepRepeat, dlg.m_strHeader, path);
  SetDocumentNumberFormat(doc, saved);
}

void OnNcTools(COrvaneDoc& doc) {
  CMillTable table;
  if (table.DoModal() != ui::IDOK) return;
  doc.SetModifiedFlag();
  if (DocumentFrame* f = GetDocumentFrame()) f->UpdateAllViews(&doc);
}

void OnDrillTable(COrvaneDoc& doc) { OnNcTools(doc); }

void RegisterMillExportCommands(CommandTarget& target, COrvaneDoc& doc) {
  // The handlers hold the document by reference, so it must live as long as the target can run
  // them.
  target.OnCommand(ID_FILE_EXPORT_MILL_ROUT, [&doc] { OnExportMillRout(doc); });
  target.OnCommand(ID_TABLES_NC_TOOLS, [&doc] { OnNcTools(doc); });
  target.OnCommand(ID_DRILL_TABLE, [&doc] { OnDrillTable(doc); });
}

}  // namespace vorplex
