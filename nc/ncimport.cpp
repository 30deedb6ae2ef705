// The NC import commands and their dialogs: files chosen, the format and
// default size asked, the number format set for the read and restored, the
// report written and shown when something was complained about.
#include "nc/ncimport.h"

#include <cmath>

#include "shell/commandtarget.h"
#include "document/orvanedoc.h"
#include "gerber/gerbsetting.h"
#include "nc/milltabledlg.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/report.h"
#include "platform/profile.h"
#include "platform/strings.h"
#include "platform/ui/uihost.h"
#include "resources/resource.h"

namespace vorplex {

namespace {

// Carries an NC import from the choice of files to the redraw: RunNcImport asks for the files,
// shows the drill or rout dialog and hands the format and default size to ReadNcFiles. Both
// dialogs build on NcImportDialog; each sets its starting format and then calls InitImportDialog,
// which lays the format stated by the files over it. ReadNcFiles lends the chosen format to the
// document for the read, so the document's own format is saved before and put back after.
// Complaints reach the report through the document's m_strImportErrorLog.
constexpr double kMmStep = 0.00254;  // 0.0001 inch in millimetres
constexpr size_t kReportLogChars = 5000;

// A value in whole steps of 0.0001 inch, as millimetres.
double ToMmStep(double v) { return std::trunc(v / kMmStep + 0.0001) * kMmStep; }

// Inches are only rounded to four decimals. Millimetres are snapped twice, the second time from
// the four-decimal text of the first: 1.0 gives 393 steps, "0.9982", then 392 steps, "0.9957",
// while 0.8128 is 320 whole steps and stays as it is.
std::string FormatSize(double v, int units) {
  if (units != 1) return StrFormat("%.4f", v);
  std::string once = StrFormat("%.4f", ToMmStep(v));
  return StrFormat("%.4f", ToMmStep(AsciiToDouble(once.c_str())));
}

struct ImportKind {
  bool rout;
  const char* filter;
  const char* title;
};

constexpr ImportKind kDrillImport{false, "Drill File(*.drl;*.dpt)|*.drl;*.dpt|All Files(*.*)|*.*||",
                                  "Select Drill File(s) - use Shift or Ctrl for multiple files"};
constexpr ImportKind kRoutImport{true, "Mill/Rout Data File(*.rte;*.rou)|*.rte;*.rou|All Files(*.*)|*.*||",
                                 "Select Mill/Rout File(s) - use Shift or Ctrl for multiple files"};

template <class Dialog>
void RunNcImport(COrvaneDoc& doc, const ImportKind& kind) {
  ui::FileDialogRequest request;
  request.open = true;
  request.title = kind.title;
  request.filter = kind.filter;
  request.multiSelect = true;
  request.showReadOnly = false;
  ui::FileDialogResult chosen = ui::Host().FileDialog(request);
  if (!chosen.ok || chosen.paths.empty()) return;
  std::vector<std::string> paths = chosen.paths;
  if (paths.size() > kMaxNcImportFiles) paths.resize(kMaxNcImportFiles);
  // m_stated has to be filled before DoModal, because InitImportDialog applies it while the dialog
  // opens. The search ends at the first file that states anything; for rout files m_stated keeps
  // its initial value.
  Dialog dlg;
  // A drill file that states its number format proposes it.
  if (!kind.rout)
    for (const std::string& path : paths)
      if ((dlg.m_stated = ReadStatedNcFormatOfFile(path)).Any()) break;
  if (dlg.DoModal() != ui::IDOK) return;
  ReadNcFiles(doc, paths, dlg.Format(), dlg.m_dDefaultSize, kind.rout);
}

}  // namespace

NumberFormat DocumentNumberFormat(const COrvaneDoc& doc) {
  NumberFormat f;
  f.m_nLead = doc.m_nIntDigits;
  f.m_nTrail = doc.m_nDecimals;
  f.m_nUnits = doc.m_nUnits;
  f.m_nType = doc.m_nCoordMode;
  f.m_nZero = doc.m_nZeroSuppression;
  return f;
}

// SetNumberFormat comes last, when the units and the other fields already hold their new values;
// it is given only the decimals.
void SetDocumentNumberFormat(COrvaneDoc& doc, const NumberFormat& f) {
  doc.m_nIntDigits = f.m_nLead;
  doc.m_nUnits = f.m_nUnits;
  doc.m_nCoordMode = f.m_nType;
  doc.m_nZeroSuppression = f.m_nZero;
  doc.SetNumberFormat(f.m_nTrail);
}

std::string NcFormatSummary(int lead, int trail, int zero, int type, int units) {
  const char* zeros = zero == 0 ? "Leading " : (zero == 1 ? "Trailing " : "None ");
  return StrFormat("%d.%d ", lead, trail) + zeros + (type == 1 ? "Inc " : "Abs ") + (units == 1 ? "mm" : "Inch");
}

// One character of any kind may separate the numbers: "0.04/0.05" gives "0.0400:0.0500" in inches,
// and a lone "0.04" gives "0.0400:0.0400". Testing with !(x > 0) refuses a NaN as well as zero and
// negative sizes.
std::string NormalizeDrillSizeText(const std::string& text, int units) {
  if (text.empty()) return text;
  double x = 0, y = 0;
  char sep = 0;
  const int n = StrScan(text.c_str(), "%lf%c%lf", &x, &sep, &y);
  if (n < 1) return "";
  if (n < 3) y = x;
  if (!(x > 0) || !(y > 0)) return "";
  return FormatSize(x, units) + ":" + FormatSize(y, units);
}

// Both numbers and the colon are needed: a lone "0.04" scans as one value and gets the fallback,
// so the pair NormalizeDrillSizeText puts in the field matters here. The millimetre fallback is
// the inch one converted, 0.032 * 25.4 = 0.8128.
double DrillDefaultSize(const std::string& text, int units) {
  double x = 0, y = 0;
  if (StrScan(text.c_str(), "%lf:%lf", &x, &y) == 2) return x;
  return units == 1 ? 0.8128 : 0.032;
}

double MillDefaultSize(const std::string& text, int units) {
  double v = 0;
  if (StrScan(text.c_str(), "%lf", &v) == 1) return v;
  return units == 1 ? 2.3622 : 0.093;
}

// ---- The import dialogs ----

NcImportDialog::NcImportDialog(unsigned nIDTemplate, ui::CWnd* pParent, int unitsId, int formatId, int sizeId,
                               int tableId)
    : CDialog(nIDTemplate, pParent), m_nFormatId(formatId), m_nSizeId(sizeId) {
  OnClicked(unitsId, [this] { OnUnits(); });
  OnClicked(tableId, [] {
    CMillTable table;
    table.DoModal();
  });
}

void NcImportDialog::DoDataExchange(ui::CDataExchange* pDX) {
  ui::DDX_Text(pDX, m_nFormatId, m_strFormat);
  ui::DDX_Text(pDX, m_nSizeId, m_strSize);
}

// The derived dialog must set the five format members first, since they are the base that m_stated
// is laid over. m_nType is not copied back from the proposal, so it keeps the value the derived
// dialog gave it.
void NcImportDialog::InitImportDialog() {
  NumberFormat proposal = Format();
  m_stated.ApplyTo(proposal);
  m_nLead = proposal.m_nLead;
  m_nTrail = proposal.m_nTrail;
  m_nUnits = proposal.m_nUnits;
  m_nZero = proposal.m_nZero;
  // Built before the base OnInitDialog, so that the summary is ready when the controls are filled.
  m_strFormat = NcFormatSummary(m_nLead, m_nTrail, m_nZero, m_nType, m_nUnits);
  CDialog::OnInitDialog();
  CenterWindow();
  AttachBitmapButton(ui::IDOK, res::IDB_OK);
  AttachBitmapButton(ui::IDCANCEL, res::IDB_CANCEL);
}

NumberFormat NcImportDialog::Format() const { return FormatMembers(*this); }

void NcImportDialog::OnUnits() {
  // Fetches the size text typed so far; without this the UpdateData(false) below would put the
  // older member value back into the field.
  UpdateData(true);
  if (EditFormatMembers(*this))
    m_strFormat = NcFormatSummary(m_nLead, m_nTrail, m_nZero, m_nType, m_nUnits);
  UpdateData(false);
}

CDrill::CDrill(ui::CWnd* pParent)
    : NcImportDialog(IDD, pParent, res::IDC_DRILL_UNITS, res::IDC_DRILL_FORMAT, res::IDC_DRILL_SIZE,
                     res::IDC_DRILL_TOOLTABLE) {
  m_strSize = "0.0320:0.0320";
  m_dDefaultSize = 0.032;
  OnControl(res::IDC_DRILL_SIZE, ui::ControlEvent::kKillFocus, [this] { OnSizeLeft(); });
}

bool CDrill::OnInitDialog() {
  // No profile keys: the same values every time.
  m_nLead = 2;
  m_nTrail = 3;
  m_nUnits = 0;
  m_nType = 0;
  m_nZero = 1;
  m_strSize = "0.0320:0.0320";
  m_dDefaultSize = 0.032;
  InitImportDialog();
  return true;
}

void CDrill::OnSizeLeft() {
  UpdateData(true);
  if (m_strSize.empty()) return;
  // An unusable entry comes back as an empty text, which DrillDefaultSize turns into the default
  // for the units on OK.
  m_strSize = NormalizeDrillSizeText(m_strSize, m_nUnits);
  UpdateData(false);
}

void CDrill::OnOK() {
  if (!UpdateData(true)) return;
  m_dDefaultSize = DrillDefaultSize(m_strSize, m_nUnits);
  EndDialog(ui::IDOK);
}

CMillImport::CMillImport(ui::CWnd* pParent)
    : NcImportDialog(IDD, pParent, res::IDC_MILL_UNITS, res::IDC_MILL_FORMAT, res::IDC_MILL_SIZE,
                     res::IDC_MILL_TOOLTABLE) {
  m_strSize = "0.093";
  m_dDefaultSize = 0.093;
}

bool CMillImport::OnInitDialog() {
  m_nLead = GetProfileInt("Mill", "Lead", 2);
  m_nTrail = GetProfileInt("Mill", "Trail", 3);
  m_nUnits = GetProfileInt("Mill", "Units", 0);
  m_nType = GetProfileInt("Mill", "Type", 0);
  m_nZero = GetProfileInt("Mill", "Zero", 1);
  m_strSize = GetProfileString("Mill", "Size", "0.093");
  InitImportDialog();
  return true;
}

// The profile is written only here, so a cancelled dialog leaves the saved values alone. The size
// is saved as typed, even when it is not a number; MillDefaultSize then supplies the fallback for
// this import.
void CMillImport::OnOK() {
  if (!UpdateData(true)) return;
  WriteProfileInt("Mill", "Lead", m_nLead);
  WriteProfileInt("Mill", "Trail", m_nTrail);
  WriteProfileInt("Mill", "Units", m_nUnits);
  WriteProfileInt("Mill", "Type", m_nType);
  WriteProfileInt("Mill", "Zero", m_nZero);
  WriteProfileString("Mill", "Size", m_strSize);
  m_dDefaultSize = MillDefaultSize(m_strSize, m_nUnits);
  EndDialog(ui::IDOK);
}

// ---- Reports and commands ----

std::string NcReadReportText(bool rout, const std::string& log) {
  std::string text = rout ? "Excellon Rout/Mill Report\n" + std::string(48, '=') + "\n"
                          : "Excellon Drill Report\n" + std::string(43, '=') + "\n";
  return text + log;
}

bool WriteNcReadReport(COrvaneDoc& doc, bool rout, const std::string& path) {
  std::string& log = doc.m_strImportErrorLog;
  // The search starts at index 1, so a marker at the very start does not count: "@@a" gives no
  // report, "a@@" does. It runs before the cut, so a marker beyond the limit still causes a
  // report.
  if (log.size() < 2 || log.find("@@", 1) == std::string::npos) return false;
  // log refers to the document's member, so the cut shortens m_strImportErrorLog itself.
  if (log.size() > kReportLogChars) log.resize(kReportLogChars);
  return WriteReport(path, NcReadReportText(rout, log));
}

int ReadNcFiles(COrvaneDoc& doc, const std::vector<std::string>& paths, const NumberFormat& format,
                double defaultSize, bool rout) {
  const NumberFormat saved = DocumentNumberFormat(doc);
  SetDocumentNumberFormat(doc, format);
  const int read = doc.ReadExcellonFiles(paths, defaultSize, 0, rout ? 2 : 1);
  if (read > 0) {
    doc.CheckImportExtents();
    doc.m_bZoomAllPending = 1;
  }
  WriteNcReadReport(doc, rout, rout ? "MILLREAD.ERR" : "DRLREAD.ERR");
  // Restored before the views are updated, so they draw with the document's own format again.
  // This, the modified mark and the update also happen when no file was read.
  SetDocumentNumberFormat(doc, saved);
  doc.SetModifiedFlag();
  if (DocumentFrame* f = GetDocumentFrame()) f->UpdateAllViews(&doc);
  return read;
}

void COrvaneDoc::OnImportDrill() { RunNcImport<CDrill>(*this, kDrillImport); }
void COrvaneDoc::OnImportMillRout() { RunNcImport<CMillImport>(*this, kRoutImport); }

// The handlers hold doc by reference, so the document must outlive their registration on the
// target.
void RegisterNcImportCommands(CommandTarget& target, COrvaneDoc& doc) {
  target.OnCommand(ID_FILE_IMPORT_DRILL, [&doc] { doc.OnImportDrill(); });
  target.OnCommand(ID_FILE_IMPORT_MILLROUT, [&doc] { doc.OnImportMillRout(); });
}

}  // namespace vorplex
