/*
 * Connects dialogs and file commands to the command targets that start them. InstallViewDialogs
 * runs once and gives the view its dialog adapters, which copy values into a dialog, run it and
 * copy them back only on OK. The three Register functions then bind handlers per document, per
 * view and for the main frame. Those handlers hold references to the document or view, so neither
 * may go away while its command target can still run a command.
 */
#include "app/core/dialogwiring.h"

#include <string>
#include <vector>

#include "app/core/exportbitmap.h"
#include "app/core/exportdialogs.h"
#include "app/core/modifydialog.h"
#include "app/core/viewprint.h"
#include "tabledialogs/aperturefiles.h"
#include "tabledialogs/aptwiz.h"
#include "tabledialogs/layerdialogs.h"
#include "tabledialogs/layerselect.h"
#include "tabledialogs/preferences.h"
#include "tabledialogs/selectfilter.h"
#include "cadexchange/dxfcommand.h"
#include "cadexchange/dxfexport.h"
#include "cadexchange/hpglimport.h"
#include "nc/drillexport.h"
#include "nc/millexport.h"
#include "nc/ncimport.h"
#include "view/functionregistry.h"
#include "view/orvaneview.h"

namespace vorplex {

namespace {

constexpr int kCmdDrawingModes = 32860;
constexpr int kCmdCuttingBox = 33226;

// Set Layers ON/OFF... as the view asks for it.
class KillLayersFromDialog : public KillLayersDialog {
 public:
  bool Run(int nMode, std::string* pText) override {
    CKillLayers dlg(nullptr);
    // Only mode 1 opens the dialog set to switch layers on; other modes open it set to off.
    dlg.m_bOn = nMode == 1 ? 1 : 0;
    if (dlg.DoModal() != ui::IDOK) return false;
    *pText = dlg.m_strLayers;
    return true;
  }
};

// Dcode, Layer Filter as the view asks for it.
class SelectFilterFromDialog : public SelectFilterDialog {
 public:
  // The three pointers carry values both ways: they seed the dialog, and Cancel leaves the
  // caller's values as they were. The histories are only read.
  bool Run(std::string* pDcode, std::string* pLayer, int* pKind, const std::vector<std::string>& dcodeHistory,
           const std::vector<std::string>& layerHistory) override {
    CSelectFilter dlg(nullptr);
    dlg.m_strDcode = *pDcode;
    dlg.m_strLayer = *pLayer;
    dlg.m_nKind = *pKind;
    dlg.m_astrDcodeHistory = dcodeHistory;
    dlg.m_astrLayerHistory = layerHistory;
    if (dlg.DoModal() != ui::IDOK) return false;
    *pDcode = dlg.m_strDcode;
    *pLayer = dlg.m_strLayer;
    *pKind = dlg.m_nKind;
    return true;
  }
};

}  // namespace

void InstallViewDialogs() {
  // Static, because the setters below are given the addresses and these must stay valid after this
  // function returns.
  static KillLayersFromDialog killLayers;
  static SelectFilterFromDialog selectFilter;
  SetSelectFilterDialog(&selectFilter);
  InstallLayerDialogs();
  SetKillLayersDialog(&killLayers);
  RegisterExportBitmapWork(GetFunctionRegistry());
  InstallEditDialogs();
}

void RegisterDocumentDialogCommands(CommandTarget& documentTarget, COrvaneView& view, COrvaneDoc& doc) {
  RegisterLayerCommands(documentTarget, view, doc);
  // Scale Layers (X/Y)... goes through the view: its handler first ends the
  // view's record of the last worker's objects.
  view.RegisterLayerEditCommands();
  RegisterApertureFileCommands(documentTarget, doc);
  RegisterNcImportCommands(documentTarget, doc);
  documentTarget.OnCommand(ID_FILE_IMPORT_HPGL, [&doc] { OnImportHpgl(doc); });
  RegisterDxfExportCommand(documentTarget, doc);
  RegisterDrillExportCommands(documentTarget, doc);
  RegisterMillExportCommands(documentTarget, doc);
  RegisterDxfImportCommands(documentTarget, doc);
}

void RegisterViewDialogCommands(COrvaneView& view) {
  // The handler is stored in the view it refers to, so the reference lives as long as the handler
  // does.
  view.OnCommand(kCmdDrawingModes, [&view] { DrawingModesViewCommand(view); });
  RegisterViewPrintCommands(view);
  view.OnCommand(kCopyToClipboardCommand, [&view] { CopyViewToClipboard(view); });
}

void RegisterFrameDialogCommands(CommandTarget& frame, std::function<CommandRoute()> route) {
  // The active view is looked up when a command runs, not now, because it changes as the user
  // moves between windows.
  RegisterPreferenceCommands(frame, [] { return GetActiveOrvaneView(); }, std::move(route));
  RegisterApertureWizardCommand(frame);
  // File > Preferences > Cutting Box sets the film box of the active view.
  frame.OnCommand(kCmdCuttingBox, [] { RunCuttingBoxPreferences(); });
  // Greyed while no view is active, as there would be no film box to set.
  frame.OnUpdate(kCmdCuttingBox, [](CommandState& state) { state.Enable(GetActiveOrvaneView() != nullptr); });
  RegisterImportExportCommand(frame);
}

}  // namespace vorplex
