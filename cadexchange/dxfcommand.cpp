// File > Import > DXF/DWG...
#include "cadexchange/dxfcommand.h"

#include "cadexchange/dxfimportdlg.h"
#include "cadexchange/dxfwizard.h"
#include "document/orvanedoc.h"
#include "platform/profile.h"
#include "platform/ui/uihost.h"

namespace vorplex {

namespace {

// Carries the import command from the file dialog to RunDxfImport. The drawing is opened before
// the wizard or the import dialog is built, as both work on the importer that holds it. The wizard
// comes first unless the profile turns it off, and its Skip result leads on to the dialog.
// CommandEnd undoes the open drawing and the suspended painting on each return.
constexpr int kCmdImportDxfDwg = 32788;

// Every way out of the command ends the drawing (and removes a repaired
// copy) and lets the views paint again.
class CommandEnd {
 public:
  explicit CommandEnd(DxfImporter& importer) : importer_(importer) {}
  ~CommandEnd() {
    importer_.CloseDrawing();
    importer_.Doc().m_bPaintSuspended = 0;
  }

 private:
  DxfImporter& importer_;
};

}  // namespace

// Returns kSkip apart from 0, so that the caller can tell "use the other dialog" from a cancel.
int ImportDxfWithWizard(DxfImporter& importer, const std::string& path, DxfImportSelection* pUsed) {
  (void)path;
  CDxfWizard wizard(importer, nullptr);
  if (wizard.DoModal() != ui::IDOK) return 0;
  if (wizard.m_nType == CDxfWizard::kSkip) return CDxfWizard::kSkip;
  const DxfImportSelection sel = wizard.Selection();
  // Stored before the import starts, so the caller has the selection even when the import then
  // stops.
  if (pUsed) *pUsed = sel;
  return importer.RunDxfImport(sel, true) == 1 ? 1 : 0;
}

int OnImportDxfDwg(DxfImporter& importer, DxfImportSelection* pUsed) {
  COrvaneDoc& doc = importer.Doc();
  // Stands before the suspension and the opening, so that each later return passes through its
  // destructor.
  CommandEnd end(importer);
  doc.m_bPaintSuspended = 1;
  ui::FileDialogRequest request;
  request.open = true;
  request.filter = "DXF/DWG File (*.dxf;*.dwg) |*.dxf;*.dwg||";
  request.showReadOnly = false;
  const ui::FileDialogResult chosen = ui::Host().FileDialog(request);
  if (!chosen.ok || chosen.paths.empty()) return 0;
  const std::string path = chosen.paths.front();
  if (!importer.OpenDrawing(path)) return 0;

  // A missing entry reads as 0, which means the wizard is shown.
  if (GetProfileInt("DXFIn", "Wizard", 0) == 0) {
    const int road = ImportDxfWithWizard(importer, path, pUsed);
    // Only Skip falls through to the dialog; a cancelled wizard ends the whole command.
    if (road != CDxfWizard::kSkip) return road;
  }
  COpenDXF dlg(importer, nullptr);
  dlg.m_strPath = path;
  if (dlg.DoModal() != ui::IDOK) return 0;
  const DxfImportSelection sel = dlg.Selection();
  if (pUsed) *pUsed = sel;
  return importer.RunDxfImport(sel, false) == 1 ? 1 : 0;
}

void OnImportDxfDwg(COrvaneDoc& doc) {
  DxfImporter importer(doc);
  OnImportDxfDwg(importer);
}

void RegisterDxfImportCommands(CommandTarget& target, COrvaneDoc& doc) {
  // The handler keeps a reference to the document, which must therefore outlive the registration.
  target.OnCommand(kCmdImportDxfDwg, [&doc] { OnImportDxfDwg(doc); });
}

}  // namespace vorplex
