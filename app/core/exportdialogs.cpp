/*
 * Runs the Gerber export dialog, its advanced options and the import/export preferences. The
 * export dialog takes its values from a GerberExportOptions, lets the user edit one file name and
 * write flag per layer through a scrolling window of rows, and hands the values back after OK. Row
 * texts are only a working copy of the file names, so handlers that move or rewrite names first
 * save the rows and then load them again. The advanced options are shared by two dialogs through
 * one profile section. The command functions at the end run the dialogs and pass the results to
 * the document and the view.
 */
#include "app/core/exportdialogs.h"

#include <filesystem>
#include <system_error>

#include "app/core/gerbercommands.h"
#include "tabledialogs/layercompos.h"
#include "document/orvanedoc.h"
#include "gerber/gerbinoptions.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "resources/gerberio.h"
#include "resources/resource.h"
#include "shell/viewservices.h"

namespace vorplex {

namespace {

constexpr const char* kAdvanced = "GerbExAdvanced";

// The five advanced export options of a dialog (m_bStepRepeat,
// m_bSeparate, m_bArcs, m_nFireRes, m_bVectorFill) from and to their
// section "GerbExAdvanced".
template <class Dialog>
void LoadAdvanced(Dialog& d) {
  // A template because both dialogs name these members alike but share no base that holds them.
  // The names differ between the two sides: composite goes with m_bSeparate, circular with
  // m_bArcs.
  GerbExAdvancedPrefs adv;
  adv.Load();
  d.m_bStepRepeat = adv.step;
  d.m_bSeparate = adv.composite;
  d.m_bArcs = adv.circular;
  d.m_nFireRes = adv.fireRes;
  d.m_bVectorFill = adv.vector;
}
template <class Dialog>
void SaveAdvanced(const Dialog& d) {
  GerbExAdvancedPrefs adv;
  adv.step = d.m_bStepRepeat;
  adv.composite = d.m_bSeparate;
  adv.circular = d.m_bArcs;
  adv.fireRes = d.m_nFireRes;
  adv.vector = d.m_bVectorFill;
  adv.Save();
}

const char* ExportFormatText(int format) {
  switch (format) {
    case kGerberRs274x: return "RS-274-X";
    case kGerberFire9000: return "Fire9000";
    // Every format other than the two above is labelled RS-274.
    default: return "RS-274";
  }
}

}  // namespace

// ---- Export Gerber ----

CExportGerb::CExportGerb(ui::CWnd* pParent) : CDialog(res::IDD_EXPORTGERB, pParent) {
  m_strFormatLabel = FormatNumberFormatLabel(Format());
  OnClicked(res::IDC_EXPGERB_FORMAT, [this] { OnFormat(); });
  OnClicked(res::IDC_EXPGERB_SETTINGS, [this] { OnSettings(); });
  for (int k = 0; k < kRows; ++k) {
    // The row number is captured by value; a reference to the loop variable would be dead by the
    // time of a click.
    OnClicked(res::IDC_EXPGERB_ROWCHECK[k], [this, k] { OnRowCheck(k); });
    OnClicked(res::IDC_EXPGERB_ROWBUTTON[k], [this, k] { OnRowButton(k); });
    OnControl(res::IDC_EXPGERB_ROWEDIT[k], ui::ControlEvent::kKillFocus, [this, k] { OnRowEdit(k); });
  }
  OnControl(res::IDC_EXPGERB_SCROLL, ui::ControlEvent::kScrolled, [this] { OnVScroll(); });
  OnClicked(res::IDC_EXPGERB_WRITEALL, [this] { OnWriteAll(); });
  OnClicked(res::IDC_EXPGERB_APPLYDIR, [this] { OnApplyDirectory(); });
  OnClicked(res::IDC_EXPGERB_BROWSE, [this] { OnBrowse(); });
  OnClicked(res::IDC_EXPGERB_APPLYEXT, [this] { OnApplyExtension(); });
  OnClicked(res::IDC_EXPGERB_APTPICK, [this] { OnApertureFile(); });
  // These clicks read the controls into the members at once, so the members are current even
  // before OK.
  for (int id : {res::IDC_EXPGERB_ARCS, res::IDC_EXPGERB_STEPREPEAT, res::IDC_EXPGERB_SEPARATE,
                 res::IDC_EXPGERB_VECTORFILL})
    OnClicked(id, [this] { UpdateData(true); });
  for (int id : {res::IDC_EXPGERB_DIRECTORY, res::IDC_EXPGERB_EXTENSION})
    OnControl(id, ui::ControlEvent::kKillFocus, [this] { UpdateData(true); });
}

void CExportGerb::SetOptions(const GerberExportOptions& o) {
  m_nFormat = o.m_nFormat;
  SetFormat(o.m_format);
  m_strFormatLabel = FormatNumberFormatLabel(o.m_format);
  m_strApertureFile = o.m_strApertureFile;
  m_strDirectory = o.m_strDirectory;
  // The two sides may hold different numbers of layers. Layers the options lack become an empty
  // name that is not written, and surplus ones are ignored.
  for (size_t i = 0; i < m_astrFiles.size(); ++i) {
    m_astrFiles[i] = i < o.m_astrFiles.size() ? o.m_astrFiles[i] : std::string();
    m_abWrite[i] = i < o.m_abWrite.size() ? o.m_abWrite[i] : 0;
  }
  m_bArcs = o.m_bArcs;
  m_bStepRepeat = o.m_bStepRepeat;
  m_bSeparate = o.m_bSeparate;
  m_bVectorFill = o.m_bVectorFill;
  m_nFireRes = o.m_nFireRes;
}

void CExportGerb::GetOptions(GerberExportOptions& o) const {
  o.m_nFormat = m_nFormat;
  o.m_format = Format();
  o.m_strApertureFile = m_strApertureFile;
  o.m_strDirectory = m_strDirectory;
  // Runs over the size of the target, so each of its entries is overwritten and none keeps a value
  // from before the dialog.
  for (size_t i = 0; i < o.m_astrFiles.size(); ++i) {
    o.m_astrFiles[i] = i < m_astrFiles.size() ? m_astrFiles[i] : std::string();
    o.m_abWrite[i] = i < m_abWrite.size() ? m_abWrite[i] : 0;
  }
  o.m_bArcs = m_bArcs;
  o.m_bStepRepeat = m_bStepRepeat;
  o.m_bSeparate = m_bSeparate;
  o.m_bVectorFill = m_bVectorFill;
  o.m_nFireRes = m_nFireRes;
}

std::string CExportGerb::ApplyExtension(const std::string& file, const std::string& ext) {
  // The dot is added here, so the extension is kept without one: a base of "top" and "gbr" give
  // "top.gbr".
  return GerberFileBase(file) + "." + ext;
}

void CExportGerb::DoDataExchange(ui::CDataExchange* pDX) {
  ui::DDX_Text(pDX, res::IDC_EXPGERB_FORMATLABEL, m_strFormatLabel);
  ui::DDX_Text(pDX, res::IDC_EXPGERB_APTFILE, m_strApertureFile);
  ui::DDX_Text(pDX, res::IDC_EXPGERB_DIRECTORY, m_strDirectory);
  ui::DDX_Text(pDX, res::IDC_EXPGERB_EXTENSION, m_strExtension);
  ui::DDV_MaxChars(pDX, m_strExtension, 3);
  for (int k = 0; k < kRows; ++k)
    ui::DDX_Text(pDX, res::IDC_EXPGERB_ROWEDIT[k], m_astrRow[static_cast<size_t>(k)]);
  ui::DDX_Check(pDX, res::IDC_EXPGERB_ARCS, m_bArcs);
  ui::DDX_Check(pDX, res::IDC_EXPGERB_STEPREPEAT, m_bStepRepeat);
  ui::DDX_Check(pDX, res::IDC_EXPGERB_SEPARATE, m_bSeparate);
  ui::DDX_Check(pDX, res::IDC_EXPGERB_VECTORFILL, m_bVectorFill);
}

// The row texts and buttons for the rows' layers.
void CExportGerb::LoadRows() {
  for (int k = 0; k < kRows; ++k) {
    // Row k stands for layer m_nTop + k + 1, so layer 0 never appears: with m_nTop at 10 the first
    // row is layer 11. The names go only into m_astrRow; a caller must follow with
    // UpdateData(false) to show them, while the button numbers are set directly.
    const auto layer = static_cast<size_t>(m_nTop + k + 1);
    m_astrRow[static_cast<size_t>(k)] = m_astrFiles[layer];
    SetDlgItemText(res::IDC_EXPGERB_ROWBUTTON[k], std::to_string(layer));
  }
}

// The row texts into the files of their layers.
void CExportGerb::SaveRows() {
  // Must run while m_nTop still has the value the rows were loaded with, or the names land on
  // other layers. It reads m_astrRow, so UpdateData(true) comes first where the user may have
  // typed.
  for (int k = 0; k < kRows; ++k) m_astrFiles[static_cast<size_t>(m_nTop + k + 1)] = m_astrRow[static_cast<size_t>(k)];
}

// The rows' check boxes from the write flags.
void CExportGerb::RefreshRows() {
  // The check boxes are not part of DoDataExchange, so this is needed after each scroll or bulk
  // change of the flags.
  for (int k = 0; k < kRows; ++k)
    CheckDlgButton(res::IDC_EXPGERB_ROWCHECK[k], m_abWrite[static_cast<size_t>(m_nTop + k + 1)] != 0 ? 1 : 0);
}

void CExportGerb::ShowApertureControls() {
  // Only RS-274-D takes its apertures from a separate file; the other formats hide both controls.
  ShowDlgItem(res::IDC_EXPGERB_APTFILE, m_nFormat == kGerberRs274d);
  ShowDlgItem(res::IDC_EXPGERB_APTPICK, m_nFormat == kGerberRs274d);
}

bool CExportGerb::OnInitDialog() {
  CenterWindow();
  m_nTop = 0;
  if (ui::DialogWindow* w = Window()) {
    // m_nTop stays between 0 and kLastTop, which keeps the layer of each row inside the arrays.
    w->SetRange(res::IDC_EXPGERB_SCROLL, 0, kLastTop);
    w->SetPos(res::IDC_EXPGERB_SCROLL, 0);
  }
  SetDlgItemText(res::IDC_EXPGERB_FORMAT, ExportFormatText(m_nFormat));
  LoadRows();
  // A layer starts ticked exactly when it has a file name. This replaces the flags that SetOptions
  // brought in.
  for (size_t i = 0; i < m_astrFiles.size(); ++i) m_abWrite[i] = m_astrFiles[i].empty() ? 0 : 1;
  // 0 means that the next click on the button clears all; the button text names that next action.
  m_bWriteNone = 0;
  SetDlgItemText(res::IDC_EXPGERB_WRITEALL, "Clear All");
  ShowApertureControls();
  // The stored preferences take the place of the five advanced values from SetOptions.
  LoadAdvanced(*this);
  m_strExtension = GetProfileString(kAdvanced, "Extension", "gbr");
  AttachBitmapButton(ui::IDOK, res::IDB_OK);
  AttachBitmapButton(ui::IDCANCEL, res::IDB_CANCEL);
  m_strFormatLabel = FormatNumberFormatLabel(Format());
  CDialog::OnInitDialog();
  // The boxes are set directly, once the base class has initialised the dialog.
  RefreshRows();
  return true;
}

void CExportGerb::OnFormat() {
  m_nFormat = NextGerberFormat(m_nFormat);
  SetDlgItemText(res::IDC_EXPGERB_FORMAT, ExportFormatText(m_nFormat));
  ShowApertureControls();
}

void CExportGerb::OnSettings() {
  // Edited in a copy, so Cancel in the format dialog changes nothing.
  NumberFormat f = Format();
  if (!EditNumberFormat(f)) return;
  // Takes in what the user has typed so far; the UpdateData(false) below rewrites the controls
  // from the members and would otherwise lose it.
  if (!UpdateData(true)) return;
  SetFormat(f);
  m_strFormatLabel = FormatNumberFormatLabel(f);
  UpdateData(false);
}

void CExportGerb::OnRowCheck(int k) {
  // The flag is stored by layer, not by row, so it survives scrolling.
  m_abWrite[static_cast<size_t>(m_nTop + k + 1)] = IsDlgButtonChecked(res::IDC_EXPGERB_ROWCHECK[k]) != 0 ? 1 : 0;
}

void CExportGerb::OnRowEdit(int k) {
  if (!UpdateData(true)) return;
  m_astrFiles[static_cast<size_t>(m_nTop + k + 1)] = m_astrRow[static_cast<size_t>(k)];
}

void CExportGerb::OnRowButton(int k) {
  ui::FileDialogRequest req;
  req.open = false;
  req.overwritePrompt = true;
  req.fileName = m_astrRow[static_cast<size_t>(k)];
  req.filter = "Gerber File (*.GBR) |*.GBR| All Files (*.*) |*.*||";
  ui::FileDialogResult picked = ui::Host().FileDialog(req);
  // Cancel keeps the row's present name.
  if (!picked.ok || picked.paths.empty()) return;
  m_astrRow[static_cast<size_t>(k)] = picked.paths[0];
  // The name goes to three places: the row text, the layer's file and the control. If the row text
  // were missed, the next SaveRows would bring the old name back.
  m_astrFiles[static_cast<size_t>(m_nTop + k + 1)] = picked.paths[0];
  SetDlgItemText(res::IDC_EXPGERB_ROWEDIT[k], picked.paths[0]);
}

void CExportGerb::OnVScroll() {
  ui::DialogWindow* w = Window();
  if (!w) return;
  if (!UpdateData(true)) return;
  // The order matters: typed names are saved under the old m_nTop before it moves, then the new
  // rows are loaded and shown. Going from 0 to 5, the first row is saved as layer 1 and then
  // loaded with layer 6.
  SaveRows();
  m_nTop = CLayerCompos::ScrollTarget(m_nTop, ScrollRequest(), w->GetPos(res::IDC_EXPGERB_SCROLL), kRows, kLastTop);
  LoadRows();
  UpdateData(false);
  RefreshRows();
  // Puts the scroll thumb where the rows really are.
  w->SetPos(res::IDC_EXPGERB_SCROLL, m_nTop);
}

void CExportGerb::OnWriteAll() {
  // Clearing affects all layers, not just the visible rows. Setting them again ticks only layers
  // that have a file name.
  if (m_bWriteNone == 0) {
    m_abWrite.fill(0);
    SetDlgItemText(res::IDC_EXPGERB_WRITEALL, "Write All");
    m_bWriteNone = 1;
  } else {
    for (size_t i = 0; i < m_astrFiles.size(); ++i) m_abWrite[i] = m_astrFiles[i].empty() ? 0 : 1;
    SetDlgItemText(res::IDC_EXPGERB_WRITEALL, "Clear All");
    m_bWriteNone = 0;
  }
  RefreshRows();
}

void CExportGerb::OnApplyDirectory() {
  if (!UpdateData(true)) return;
  SaveRows();
  SetCurrentFolder(m_strDirectory);  // a folder still missing leaves the current one
  // File names are appended directly to the folder, so it has to end in a slash.
  if (m_strDirectory.empty() || m_strDirectory.back() != '/') m_strDirectory += '/';
  std::error_code ec;
  // The error code version reports a failure in ec instead of throwing an exception.
  std::filesystem::create_directories(m_strDirectory, ec);
  if (m_nFormat == kGerberRs274d && !m_strApertureFile.empty())
    m_strApertureFile = m_strDirectory + PathFileName(m_strApertureFile);
  for (size_t layer = 1; layer <= static_cast<size_t>(kMaxLayer); ++layer) {
    // Only ticked layers with a name are moved to the folder; the others keep their path.
    if (m_abWrite[layer] == 0 || m_astrFiles[layer].empty()) continue;
    // The old folder is dropped: "/old/top.gbr" with the folder "/out/" becomes "/out/top.gbr".
    m_astrFiles[layer] = m_strDirectory + PathFileName(m_astrFiles[layer]);
  }
  LoadRows();
  UpdateData(false);
}

void CExportGerb::OnBrowse() {
  // Read first, so that a folder just typed is the one the picker is given.
  if (!UpdateData(true)) return;
  std::string folder = m_strDirectory;
  if (!ui::Host().PickFolder("Select Directory", folder)) return;
  m_strDirectory = folder;
  SetDlgItemText(res::IDC_EXPGERB_DIRECTORY, m_strDirectory);
}

void CExportGerb::OnApplyExtension() {
  if (!UpdateData(true)) return;
  SaveRows();
  for (size_t layer = 1; layer <= static_cast<size_t>(kMaxLayer); ++layer) {
    // The same choice as for the folder: layers that are not ticked, or have no name, keep what
    // they have.
    if (m_abWrite[layer] == 0 || m_astrFiles[layer].empty()) continue;
    m_astrFiles[layer] = ApplyExtension(m_astrFiles[layer], m_strExtension);
  }
  LoadRows();
  UpdateData(false);
}

void CExportGerb::OnApertureFile() {
  ui::FileDialogRequest req;
  req.open = false;
  req.overwritePrompt = true;
  req.defaultExt = "LST";
  req.fileName = "APER.LST";
  req.filter = "Aperture File (*.LST) |*.LST||";
  ui::FileDialogResult picked = ui::Host().FileDialog(req);
  if (!picked.ok || picked.paths.empty()) return;
  m_strApertureFile = picked.paths[0];
  // Sets this one control directly, which leaves text typed in the other controls alone.
  SetDlgItemText(res::IDC_EXPGERB_APTFILE, m_strApertureFile);
}

void CExportGerb::OnOK() {
  if (!UpdateData(true)) return;
  // Names typed in the visible rows reach m_astrFiles here, where GetOptions reads them.
  SaveRows();
  // Checked before anything is stored, so a refused OK leaves the dialog open and the preferences
  // as they were.
  if (m_nFormat == kGerberRs274d && m_strApertureFile.empty()) {
    ui::AfxMessageBox("Gerber RS-274  requires an Aperture file!", ui::MB_OK);
    return;
  }
  SaveAdvanced(*this);
  WriteProfileString(kAdvanced, "Extension", m_strExtension);
  EndDialog(ui::IDOK);
}

// ---- Advanced Gerber Options ----

CGerbAdv::CGerbAdv(ui::CWnd* pParent) : CDialog(res::IDD_GERBADV, pParent) {}

void CGerbAdv::DoDataExchange(ui::CDataExchange* pDX) {
  ui::DDX_Check(pDX, res::IDC_GERBADV_ARCS, m_bArcs);
  ui::DDX_Check(pDX, res::IDC_GERBADV_STEPREPEAT, m_bStepRepeat);
  ui::DDX_Check(pDX, res::IDC_GERBADV_SEPARATE, m_bSeparate);
  ui::DDX_Check(pDX, res::IDC_GERBADV_VECTORFILL, m_bVectorFill);
  // The radio group is exchanged as one index, addressed by its first button.
  ui::DDX_Radio(pDX, res::IDC_GERBADV_RES4, m_nFireRes);
}

bool CGerbAdv::OnInitDialog() {
  CDialog::OnInitDialog();
  CenterWindow();
  // The resolution choice applies to Fire9000 only. The caller sets m_nFormat before DoModal, as
  // this runs once at the start.
  const bool fire = m_nFormat == kGerberFire9000;
  for (int id : {res::IDC_GERBADV_RES4, res::IDC_GERBADV_RES8, res::IDC_GERBADV_RES16, res::IDC_GERBADV_RESGROUP})
    EnableDlgItem(id, fire);
  AttachBitmapButton(ui::IDOK, res::IDB_OK);
  AttachBitmapButton(ui::IDCANCEL, res::IDB_CANCEL);
  return true;
}

// ---- Import/Export Preferences ----

CImportExport::CImportExport(ui::CWnd* pParent) : CDialog(res::IDD_IMPORTEXPORT, pParent) {
  OnClicked(res::IDC_IMPEXP_IMPORTTYPE, [this] { OnImportType(); });
  OnClicked(res::IDC_IMPEXP_EXPORTTYPE, [this] { OnExportType(); });
  OnClicked(res::IDC_IMPEXP_IMPORTSETTINGS, [this] { OnImportSettings(); });
  OnClicked(res::IDC_IMPEXP_EXPORTSETTINGS, [this] { OnExportSettings(); });
  OnClicked(res::IDC_IMPEXP_IMPORTOPTIONS, [this] { OnImportOptions(); });
  OnClicked(res::IDC_IMPEXP_EXPORTOPTIONS, [this] { OnExportOptions(); });
  OnClicked(res::IDC_IMPEXP_HEADER, [] { OpenApertureHeader(); });
}

void CImportExport::DoDataExchange(ui::CDataExchange* pDX) {
  ui::DDX_Text(pDX, res::IDC_IMPEXP_APTEXT, m_strAptExtension);
  ui::DDX_Text(pDX, res::IDC_IMPEXP_GERBEREXT, m_strGerberExtension);
  ui::DDX_Text(pDX, res::IDC_IMPEXP_IMPORTLABEL, m_strImportFormat);
  ui::DDX_Text(pDX, res::IDC_IMPEXP_QUICKSIZE, m_strQuickSize);
  ui::DDX_Text(pDX, res::IDC_IMPEXP_EXPORTLABEL, m_strExportFormat);
  ui::DDX_Check(pDX, res::IDC_IMPEXP_OPTIMIZE, m_bOptimize);
}

void CImportExport::BuildLabels() {
  m_strImportFormat = FormatNumberFormatLabel(m_ImportFormat);
  m_strExportFormat = FormatNumberFormatLabel(m_ExportFormat);
  // The labels are set directly as well as in the members, so text typed in the other fields is
  // not overwritten by a full exchange.
  SetDlgItemText(res::IDC_IMPEXP_IMPORTLABEL, m_strImportFormat);
  SetDlgItemText(res::IDC_IMPEXP_EXPORTLABEL, m_strExportFormat);
}

bool CImportExport::OnInitDialog() {
  CenterWindow();
  ImportExportPrefs p;
  p.Load();
  m_nImportType = p.importType;
  m_ImportFormat = p.importFormat;
  m_strGerberExtension = p.gerberExtension;
  m_strAptExtension = p.aptExtension;
  m_strQuickSize = p.quickSize;
  m_bNewline = p.newline;
  m_strEndString = p.endString;
  m_b360Arc = p.arc360;
  m_nExportType = p.exportType;
  m_ExportFormat = p.exportFormat;
  m_bOptimize = p.optimize;
  // Only the members are set here, not the controls as in BuildLabels, because this runs before
  // the base class call at the end.
  m_strImportFormat = FormatNumberFormatLabel(m_ImportFormat);
  m_strExportFormat = FormatNumberFormatLabel(m_ExportFormat);
  SetDlgItemText(res::IDC_IMPEXP_IMPORTTYPE, PrefsDialectText(m_nImportType));
  SetDlgItemText(res::IDC_IMPEXP_EXPORTTYPE, PrefsDialectText(m_nExportType));
  AttachBitmapButton(ui::IDOK, res::IDB_OK);
  AttachBitmapButton(ui::IDCANCEL, res::IDB_CANCEL);
  return CDialog::OnInitDialog();
}

void CImportExport::OnImportType() {
  // Each click steps to the next format. The choice stays in the member and is stored only by
  // OnOK.
  m_nImportType = NextGerberFormat(m_nImportType);
  SetDlgItemText(res::IDC_IMPEXP_IMPORTTYPE, PrefsDialectText(m_nImportType));
}

void CImportExport::OnExportType() {
  m_nExportType = NextGerberFormat(m_nExportType);
  SetDlgItemText(res::IDC_IMPEXP_EXPORTTYPE, PrefsDialectText(m_nExportType));
}

void CImportExport::OnImportSettings() {
  // The format is edited in place, and the labels are rebuilt only when the format dialog was
  // accepted.
  if (EditNumberFormat(m_ImportFormat)) BuildLabels();
}

void CImportExport::OnExportSettings() {
  if (EditNumberFormat(m_ExportFormat)) BuildLabels();
}

void CImportExport::OnImportOptions() {
  CGerbinOptions dlg;
  dlg.m_b360Arc = m_b360Arc;
  dlg.m_bNewline = m_bNewline;
  dlg.m_strEndOfBlock = m_strEndString;
  // Cancel drops the copies. After OK the values sit in this dialog's members and reach the
  // profile only if this dialog is accepted too.
  if (dlg.DoModal() != ui::IDOK) return;
  m_b360Arc = dlg.m_b360Arc;
  m_bNewline = dlg.m_bNewline;
  m_strEndString = dlg.m_strEndOfBlock;
}

void CImportExport::OnExportOptions() {
  CGerbAdv dlg;
  LoadAdvanced(dlg);
  // Passes on the format chosen here, even one not yet stored, so the resolution buttons match it.
  dlg.m_nFormat = m_nExportType;
  if (dlg.DoModal() != ui::IDOK) return;
  SaveAdvanced(dlg);  // kept whatever this dialog ends with
}

void CImportExport::OnOK() {
  if (!UpdateData(true)) return;
  // A new object, not one loaded from the profile: a field not assigned here would go to Save with
  // its initial value.
  ImportExportPrefs p;
  p.importType = m_nImportType;
  p.importFormat = m_ImportFormat;
  p.gerberExtension = m_strGerberExtension;
  p.aptExtension = m_strAptExtension;
  p.quickSize = m_strQuickSize;
  p.newline = m_bNewline;
  p.endString = m_strEndString;
  p.arc360 = m_b360Arc;
  p.exportType = m_nExportType;
  p.exportFormat = m_ExportFormat;
  p.optimize = m_bOptimize;
  p.Save();
  EndDialog(ui::IDOK);
}

// ---- Commands ----

bool OnExportGerber(COrvaneDoc& doc) {
  // The same object goes through the whole command: the document fills it, the dialog changes it,
  // and the export reads it. False means that the document declined to prepare or the user
  // cancelled, and nothing was exported.
  GerberExportOptions options;
  if (!doc.PrepareGerberExport(options)) return false;
  CExportGerb dlg;
  dlg.SetOptions(options);
  if (dlg.DoModal() != ui::IDOK) return false;
  dlg.GetOptions(options);
  doc.ExportGerber(options);
  if (DocumentFrame* f = GetDocumentFrame()) f->UpdateAllViews(&doc);
  return true;
}

bool RunImportExportPreferences() {
  CImportExport dlg;
  if (dlg.DoModal() != ui::IDOK) return false;
  // OnOK has already stored the preferences, so the active document and view can load them again.
  // Either may be absent, and other open documents are not reloaded here.
  if (COrvaneDoc* doc = GetActiveOrvaneDoc()) doc->LoadPreferences();
  if (OrvaneViewServices* view = GetActiveOrvaneView()) view->LoadDrawSettings();
  return true;
}

void RegisterImportExportCommand(CommandTarget& frame) {
  frame.OnCommand(kImportExportPrefsCommand, [] { RunImportExportPreferences(); });
}

}  // namespace vorplex
