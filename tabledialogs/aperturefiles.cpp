// The aperture file commands: Import Aperture File with its dialog, the
// emptying question, the report of unread lines and the refit of every
// object; the custom library import and export and the aperture list
// export; their binding on a command target.
#include "tabledialogs/aperturefiles.h"

#include <algorithm>

#include "shell/commandtarget.h"
#include "tabledialogs/aptwiz.h"
#include "document/orvanedoc.h"
#include "gerber/aptwizard.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/report.h"
#include "platform/strings.h"
#include "resources/resource.h"

namespace vorplex {

namespace {

constexpr const char* kNotSelectedMessage = "Aperture File Name or Wizard Format has not yet been selected!";
constexpr const char* kEmptyQuestion = "Do you wish to empty existing Apertures?";
constexpr const char* kNoLibraryMessage =
    "There are no Custom Aperture definitions currently present!\nA Custom Library file (*.LIB) cannot be created!";

// Toward zero, kept within the int range.
int Trunc(double v) {
  // Only NaN differs from itself; it has to be caught here because clamp would pass it on to the
  // cast.
  if (!(v == v)) return 0;
  return static_cast<int>(std::clamp(v, -2e9, 2e9));
}

// A file dialog; "" after Cancel.
std::string AskFile(bool open, const std::string& filter, const std::string& defaultExt, const std::string& name) {
  ui::FileDialogRequest request;
  request.open = open;
  request.filter = filter;
  request.defaultExt = defaultExt;
  request.fileName = name;
  request.overwritePrompt = !open;
  request.showReadOnly = false;
  ui::FileDialogResult result = ui::Host().FileDialog(request);
  if (!result.ok || result.paths.empty()) return std::string();
  return result.paths.front();
}

}  // namespace

// ---- COpenApt ---------------------------------------------------------------

COpenApt::COpenApt(ui::CWnd* pParent) : CDialog(res::IDD_OPENAPT, pParent) {
  OnClicked(res::IDC_OPENAPT_BROWSE, [this] { OnBrowse(); });
}

void COpenApt::DoDataExchange(ui::CDataExchange* pDX) {
  ui::DDX_CBString(pDX, res::IDC_OPENAPT_TEMPLATE, m_strTemplate);
  ui::DDX_Text(pDX, res::IDC_OPENAPT_FILE, m_strFile);
}

bool COpenApt::OnInitDialog() {
  CenterWindow();
  if (ui::DialogWindow* w = Window()) {
    // The list is filled from the templates found in the program folder, so what can be chosen
    // depends on the files there.
    for (const std::string& name : ListWizardTemplateNames(WizardProgramFolder()))
      w->AddString(res::IDC_OPENAPT_TEMPLATE, name);
  }
  AttachBitmapButton(ui::IDOK, res::IDB_OK);
  AttachBitmapButton(ui::IDCANCEL, res::IDB_CANCEL);
  return CDialog::OnInitDialog();
}

void COpenApt::OnBrowse() {
  // Reads the controls first: the chosen template decides the file filter, and the
  // UpdateData(false) at the end would otherwise overwrite what the user has typed.
  UpdateData(true);
  WizardTemplateKeys keys;
  keys.Load(WizardProgramFolder(), m_strTemplate);
  // A template without an "Extension" key falls back to "*.LST".
  const std::string pattern = "*." + keys.GetString("Extension", "LST");
  const std::string filter =
      StrFormat("Aperture File (%s) |%s| All Files (*.*) |*.*||", pattern.c_str(), pattern.c_str());
  const std::string path = AskFile(true, filter, "", "");
  // After Cancel the file name entered earlier stays.
  if (!path.empty()) m_strFile = path;
  UpdateData(false);
}

void COpenApt::OnOK() {
  if (!UpdateData(true)) return;
  // Both fields are required. With either one empty the message appears and the dialog stays open,
  // so OnImportApertureFile can rely on having both.
  if (!m_strFile.empty() && !m_strTemplate.empty()) {
    EndDialog(ui::IDOK);
    return;
  }
  ui::AfxMessageBox(kNotSelectedMessage);
}

// ---- the document's commands -----------------------------------------------

void COrvaneDoc::OnImportApertureFile() {
  COpenApt dlg(nullptr);
  if (dlg.DoModal() != ui::IDOK) return;
  if (ui::AfxMessageBox(kEmptyQuestion, ui::MB_YESNO) == ui::IDYES) {
    for (int slot = 0; slot < kApertureSlots; ++slot) {
      const size_t s = static_cast<size_t>(slot);
      // Rows marked "Undefined" keep that mark; for the others shape, definition and size are
      // reset together so that no row is left half filled.
      if (m_astrApertureShape[s] == "Undefined") continue;
      m_astrApertureShape[s].clear();
      m_astrApertureDefinition[s].clear();
      m_pApertureSize[slot] = ApertureSize();
    }
  }
  // Set before the read, because the call below is passed the template name but not the file.
  // OnExportApertureList later offers the same name as its default.
  m_strApertureListFile = dlg.m_strFile;
  ReadApertureFile(dlg.m_strTemplate, 0);
  // The report is written only when the import logged something; a report from an earlier import
  // is not removed here.
  if (!m_strImportErrorLog.empty()) {
    const std::string report = "Aperture Wizard Could Not Determine these Apertures!\nWizard Template:  " +
                               dlg.m_strTemplate + "\n\n" + m_strImportErrorLog;
    const std::string path = PathJoin(GetCurrentFolder(), kApertureImportReportFile);
    WriteReport(path, report);
  }
  ui::Host().BeginWaitCursor();
  // Objects without a D-code of the table (flashes of drill symbols, text)
  // keep their shape.
  for (POSITION pos = GetFirstBeamPosition(); pos;) {
    COrvaneBeam* beam = GetNextBeam(pos);
    const int slot = ApertureSlotOfDcode(beam->m_nDcode);
    if (slot < 0) continue;
    // Every object with a table slot is refitted, including those whose aperture did not change.
    // Sizes are cut to whole numbers, so 12.7 is passed as 12.
    ApplyApertureShape(beam, m_astrApertureShape[static_cast<size_t>(slot)], Trunc(m_pApertureSize[slot].x),
                       Trunc(m_pApertureSize[slot].y));
  }
  ui::Host().EndWaitCursor();
  SetModifiedFlag();
  if (DocumentFrame* frame = GetDocumentFrame()) frame->UpdateAllViews(this);
}

void COrvaneDoc::OnImportCustomApertureLibrary() {
  const std::string path = AskFile(true, "Custom Apt. Library File (*.LIB) |*.LIB||", "", "");
  // Cancel leaves before the document is marked as modified.
  if (path.empty()) return;
  ui::Host().BeginWaitCursor();
  ReadCustomApertureLibrary(path);
  ui::Host().EndWaitCursor();
  SetModifiedFlag();
}

void COrvaneDoc::OnExportApertureList() {
  const std::string path = AskFile(false, "Aperture File (*.LST) |*.LST||", "LST", m_strApertureListFile);
  if (path.empty()) return;
  // Remembered so that the next export proposes the same file; this replaces a name left by an
  // import.
  m_strApertureListFile = path;
  WriteApertureList(path);
}

void COrvaneDoc::OnExportCustomApertureLibrary() {
  // Checked before the file dialog, so the user is not asked for a name when there is nothing to
  // write.
  if (m_astrCustomLibrary.empty()) {
    ui::AfxMessageBox(kNoLibraryMessage, ui::MB_OK);
    return;
  }
  const std::string path = AskFile(false, "Library File (*.LIB) |*.LIB||", "LIB", "APER.LIB");
  if (path.empty()) return;
  ExportCustomApertureLibrary(path);
}

void RegisterApertureFileCommands(CommandTarget& target, COrvaneDoc& doc) {
  // The handlers capture a bare pointer, so the document has to outlive their registration on the
  // target.
  COrvaneDoc* d = &doc;
  target.OnCommand(kCmdImportApertureFile, [d] { d->OnImportApertureFile(); });
  target.OnCommand(kCmdImportCustomApertureLibrary, [d] { d->OnImportCustomApertureLibrary(); });
  target.OnCommand(kCmdExportApertureList, [d] { d->OnExportApertureList(); });
  target.OnCommand(kCmdExportCustomApertureLibrary, [d] { d->OnExportCustomApertureLibrary(); });
}

}  // namespace vorplex
