// The text tool's dialog CText, the Dimension Settings dialog and the
// document's command that opens it.
#include "cadexchange/texttool.h"

#include <cstdio>

#include "cadexchange/ttfglyphs.h"
#include "document/orvanedoc.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/strings.h"
#include "platform/ui/uihost.h"
#include "resources/resource.h"

namespace vorplex {

namespace {

// Runs two modal dialogs that collect text and dimension settings, check them and keep them in the
// profile. On opening, values go from the profile into member fields and on to the controls
// through UpdateData(false); each button handler pulls the controls back with UpdateData(true)
// before it changes a field. OnOK is the gate: a refused value returns before the first profile
// write and before EndDialog, so the dialog stays open with the stored settings untouched. Numbers
// are held and stored as the typed strings and are parsed just for the range checks and for the
// m_d fields of CText.
constexpr char kText[] = "Text";
constexpr char kDimension[] = "Dimension";
// Applied to the message as read from the control, before CleanMessage trims it, so outer blanks
// count towards it.
constexpr int kMaxMessage = 30000;

constexpr char kBadTrueType[] = "Invalid TrueType Font Chosen!\nPlease re-select proper TrueType font";
constexpr char kBadStandard[] =
    "Invalid Standard (*.shx) Font Chosen!\nPlease re-select proper Standard (*.shx) font";
constexpr char kBadHeight[] = "The value for Text Height is Invalid!\n\nIt must be a value larger than 0.";
constexpr char kBadRotate[] = "The value for Text Rotation is Invalid!\n\nIt must be a value between 0 - 360 degrees.";
constexpr char kBadXScale[] = "The value for Text X Scale is Invalid!\n\nIt must be a value between 0 - 100.";
constexpr char kBadQuality[] = "The value for Text Quality is Invalid!\n\nIt must be a value between 100 - 20000.";

double Parsed(const std::string& s) { return AsciiToDouble(s.c_str()); }

// Returns void so that a handler can show the message and leave in one return statement.
void Refuse(const char* message) { ui::AfxMessageBox(message); }

}  // namespace

std::string PickShxFontFile() {
  // The fonts' own folder; the process's current folder stays as it is.
  const COrvaneDoc* doc = GetActiveOrvaneDoc();
  // Without an active document the folder comes from the profile, so the picker also works before
  // one is opened.
  const std::string program = doc ? doc->m_strProgramFolder : GetProfileString("PrefGeneral", "Path", "");
  ui::FileDialogRequest request;
  request.open = true;
  request.defaultExt = "shx";
  request.filter = "SHX Text/Shape File (*.shx) |*.shx||";
  // No separator is put in, so the program folder has to end with one: "C:\App\" gives
  // "C:\App\SHXFONT".
  request.initialFolder = StrFormat("%sSHXFONT", program.c_str());
  request.showReadOnly = false;
  ui::FileDialogResult result = ui::Host().FileDialog(request);
  if (!result.ok || result.paths.empty()) return std::string();
  // The extension stays on the name, because IsStandardFontName tells the two kinds of font apart
  // by the dot.
  return PathFileName(result.paths.front());
}

std::string PickTrueTypeFace(const std::string& strCurrent) {
  ui::FontPickRequest request;
  request.title = "Font";
  // Taken from the provider in use, so an installed replacement also decides which faces are
  // offered.
  request.faces = GetGlyphProvider().FaceNames();
  request.face = strCurrent;
  std::string face;
  if (!ui::Host().PickFont(request, face)) return std::string();
  return face;
}

// ---- CText ----

CText::CText(ui::CWnd* pParent) : CDialog(res::IDD_TEXT, pParent) {
  OnClicked(res::IDC_TEXT_SELECT, [this] { OnSelectFont(); });
  OnClicked(res::IDC_TEXT_IMPORT, [this] { OnImportText(); });
  OnClicked(res::IDC_TEXT_STANDARD, [this] { OnUseStandard(); });
  OnClicked(res::IDC_TEXT_TRUETYPE, [this] { OnUseTrueType(); });
}

bool CText::IsStandardFontName(const std::string& strFont) {
  const size_t dot = strFont.find('.');
  // npos is the largest size_t and would pass the second test, so it is ruled out first.
  // "Romans.shx" has its dot at 6 and counts as standard; "Arial" and ".abc" do not.
  return dot != std::string::npos && dot >= 1;
}

std::string CText::ShowableText(const std::string& strText, bool bBlankOthers) {
  std::string out;
  // A lower bound only: line feeds and tabs grow, so the string may still reallocate.
  out.reserve(strText.size());
  for (size_t i = 0; i < strText.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(strText[i]);
    if (c == '\n') {
      // A return that is already in the input is below 32 and takes the last branch. With blanks
      // asked for, "a\r\nb" would thus come out as "a", a blank, "\r\n", "b", which is why
      // OnImportText removes such returns first.
      out += "\r\n";
    } else if (c == '\t') {
      out += "     ";
    } else if (c >= 32 && c <= 127) {
      out += static_cast<char>(c);
    } else if (bBlankOthers) {
      // Works byte by byte, so a character stored as two bytes becomes two blanks.
      out += ' ';
    }
  }
  return out;
}

// Splits at line feeds only. Trim has to take the return that stands before each one, or the join
// would double it. Empty lines inside the message survive: "A\n\nB" becomes "A\r\n\r\nB".
std::string CText::CleanMessage(const std::string& strMessage) {
  std::string message = Trim(strMessage);
  if (message.find('\n') == std::string::npos) return message;
  std::string out;
  size_t start = 0;
  while (true) {
    const size_t lf = message.find('\n', start);
    // On the last line lf is npos, and substr with that count takes the rest of the message.
    const std::string line = Trim(std::string_view(message).substr(start, lf == std::string::npos ? lf : lf - start));
    // After the first pass start is at least 1, so 0 marks the first line, which gets no separator
    // before it.
    if (start != 0) out += "\r\n";
    out += line;
    if (lf == std::string::npos) break;
    start = lf + 1;
  }
  return out;
}

// Serves both directions: UpdateData(true) fills the fields from the controls, UpdateData(false)
// the reverse. A new control needs its line here or its value is never carried.
void CText::DoDataExchange(ui::CDataExchange* pDX) {
  ui::DDX_Text(pDX, res::IDC_TEXT_HEIGHT, m_strHeight);
  ui::DDX_Check(pDX, res::IDC_TEXT_BOLD, m_bBold);
  ui::DDX_Text(pDX, res::IDC_TEXT_MESSAGE, m_strMessage);
  // Stands after the exchange of the same field, so that it tests the text just read.
  ui::DDV_MaxChars(pDX, m_strMessage, kMaxMessage);
  ui::DDX_Check(pDX, res::IDC_TEXT_ITALIC, m_bItalic);
  ui::DDX_Check(pDX, res::IDC_TEXT_MIRROR, m_bMirror);
  ui::DDX_Text(pDX, res::IDC_TEXT_QUALITY, m_strQuality);
  ui::DDX_Text(pDX, res::IDC_TEXT_ROTATE, m_strRotate);
  ui::DDX_Text(pDX, res::IDC_TEXT_XSCALE, m_strXScale);
  ui::DDX_CBIndex(pDX, res::IDC_TEXT_JUSTIFY, m_nJustify);
  ui::DDX_Check(pDX, res::IDC_TEXT_FILL, m_bFill);
  // Names the first button of the radio pair; the index 0 or 1 is what the handlers test in
  // m_nFontKind.
  ui::DDX_Radio(pDX, res::IDC_TEXT_STANDARD, m_nFontKind);
  ui::DDX_Text(pDX, res::IDC_TEXT_FONT, m_strFont);
}

bool CText::OnInitDialog() {
  if (ui::DialogWindow* w = Window()) {
    // The items must be in the combo before an exchange selects one by index.
    w->ResetContent(res::IDC_TEXT_JUSTIFY);
    for (const char* name : kTextJustifyNames) w->AddString(res::IDC_TEXT_JUSTIFY, name);
  }
  CDialog::OnInitDialog();
  CenterWindow();
  // In edit mode the profile is not read: the caller's fields, set before DoModal, are what the
  // dialog shows.
  if (m_nMode == 0) {
    const TextSettingsSnapshot s = TextSettingsSnapshot::Read("Romans.shx", 0);
    m_strHeight = s.strHeight;
    m_strFont = s.strStyle;
    m_strRotate = s.strRotate;
    m_strXScale = s.strXScale;
    m_strQuality = s.strQuality;
    m_bBold = s.nBold;
    m_bFill = s.nFill;
    m_bItalic = s.nItalic;
    m_bMirror = s.nMirror;
    m_nJustify = s.nJustify;
  }
  // Derived from the name in both modes, so it has to follow the loading of m_strFont and precede
  // the exchange that sets the radio buttons.
  m_nFontKind = IsStandardFontName(m_strFont) ? 0 : 1;
  if (ui::DialogWindow* w = Window()) w->SetCaption(m_nMode == 0 ? "Draw Text..." : "Edit Text...");
  AttachBitmapButton(ui::IDOK, res::IDB_OK);
  AttachBitmapButton(ui::IDCANCEL, res::IDB_CANCEL);
  UpdateData(false);
  UpdateFontKindControls();
  return true;
}

// Goes by m_nFontKind and not by the radio buttons, so a caller reacting to a click must run
// UpdateData(true) first. Italic and Mirror are left out of the list and stay usable for both
// kinds.
void CText::UpdateFontKindControls() {
  ui::DialogWindow* w = Window();
  if (!w) return;
  const bool trueType = m_nFontKind == 1;
  for (int id : {res::IDC_TEXT_TTGROUP, res::IDC_TEXT_BOLD, res::IDC_TEXT_FILL, res::IDC_TEXT_QUALITY,
                 res::IDC_TEXT_QUALITYLABEL})
    w->Enable(id, trueType);
}

// Handles both radio buttons, since the exchange itself reveals which one is set. The font name is
// not touched; if it belongs to the other kind, OnOK checks it against the new one.
void CText::OnUseStandard() {
  UpdateData(true);
  UpdateFontKindControls();
  UpdateData(false);
}

void CText::OnUseTrueType() { OnUseStandard(); }

void CText::OnSelectFont() {
  // Brings in what the user has typed so far; otherwise the exchange at the end would put the old
  // field values back over it.
  UpdateData(true);
  if (m_nFontKind == 1) {
    const std::string face = PickTrueTypeFace(m_strFont);
    // An empty name means Cancel, and the former font stays.
    if (!face.empty()) m_strFont = face;
  } else {
    const std::string file = PickShxFontFile();
    if (!file.empty()) m_strFont = file;
  }
  UpdateData(false);
}

void CText::OnImportText() {
  UpdateData(true);
  ui::FileDialogRequest request;
  request.open = true;
  request.defaultExt = "txt";
  request.filter = "Text File (*.txt) |*.txt|All Files(*.*)|*.*||";
  request.showReadOnly = false;
  const ui::FileDialogResult result = ui::Host().FileDialog(request);
  if (!result.ok || result.paths.empty()) return;
  const std::string& path = result.paths.front();
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    ui::AfxMessageBox("PLEASE NOTE:\nCannot Open File for Reading!\nFile: " + path);
    return;
  }
  {
    // No return may stand between this call and EndWaitCursor, or the wait cursor would stay on.
    ui::Host().BeginWaitCursor();
    std::string bytes;
    char buf[4096];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
      // Read as text: a return that ends a line goes with its line feed.
      for (size_t i = 0; i < n; ++i) {
        // Looks at the end of bytes instead of the previous place in buf, so a return and line
        // feed split between two 4096-byte reads are still joined.
        if (buf[i] == '\n' && !bytes.empty() && bytes.back() == '\r') bytes.pop_back();
        bytes += buf[i];
      }
    }
    std::fclose(f);
    // Replaces the message as a whole; nothing is inserted at the caret.
    m_strMessage = ShowableText(bytes, true);
    ui::Host().EndWaitCursor();
  }
  UpdateData(false);
}

void CText::OnOK() {
  if (!UpdateData(true)) return;
  const bool trueType = m_nFontKind == 1;
  // The search starts at index 1, so a leading dot is let through: ".abc" passes, "Romans.shx" is
  // refused.
  if (trueType && m_strFont.find('.', 1) != std::string::npos) return Refuse(kBadTrueType);
  if (!trueType && m_strFont.find('.') == std::string::npos) return Refuse(kBadStandard);
  m_dHeight = Parsed(m_strHeight);
  // The tests are written as negated conditions so that a NaN, for which every comparison is
  // false, is refused too.
  if (!(m_dHeight > 0.0)) return Refuse(kBadHeight);
  m_dRotate = Parsed(m_strRotate);
  if (!(m_dRotate >= 0.0 && m_dRotate <= 360.0)) return Refuse(kBadRotate);
  m_dXScale = Parsed(m_strXScale);
  if (!(m_dXScale >= 0.0 && m_dXScale <= 100.0)) return Refuse(kBadXScale);
  m_dQuality = Parsed(m_strQuality);
  // Checked for TrueType only: for a standard font the Quality control is disabled, and a leftover
  // value there must not block OK.
  if (trueType && !(m_dQuality >= 100.0 && m_dQuality <= 20000.0)) return Refuse(kBadQuality);
  if (m_strMessage.empty()) return Refuse("Missing Text!");
  m_strMessage = CleanMessage(m_strMessage);
  // Written in edit mode as well; a caller that wants to keep the user's defaults reads a snapshot
  // before the dialog and writes it back afterwards. The values follow the member order of the
  // struct, and two swapped strings or integers would still compile.
  TextSettingsSnapshot{m_strHeight, m_strFont, m_strRotate, m_strXScale, m_strQuality,
                       m_bBold,     m_bFill,   m_bItalic,  m_bMirror,  m_nJustify}
      .Write();
  EndDialog(ui::IDOK);
}

// ---- The snapshot of the Text section ----

TextSettingsSnapshot TextSettingsSnapshot::Read(const char* pszStyle, int nFill) {
  TextSettingsSnapshot s;
  s.strHeight = GetProfileString(kText, "Height", "0.200");
  // The style and fill defaults are the caller's and apply only when the key is absent.
  s.strStyle = GetProfileString(kText, "Style", pszStyle);
  s.strRotate = GetProfileString(kText, "Rotate", "0.000");
  s.strXScale = GetProfileString(kText, "XScale", "1.000");
  s.strQuality = GetProfileString(kText, "Quality", "5000");
  s.nBold = GetProfileInt(kText, "Bold", 0);
  s.nFill = GetProfileInt(kText, "Fill", nFill);
  s.nItalic = GetProfileInt(kText, "Italic", 0);
  s.nMirror = GetProfileInt(kText, "Mirror", 0);
  s.nJustify = GetProfileInt(kText, "Justify", 0);
  return s;
}

// Uses the same keys as Read, so that a Read followed by a Write puts the values back.
void TextSettingsSnapshot::Write() const {
  WriteProfileString(kText, "Height", strHeight);
  WriteProfileString(kText, "Style", strStyle);
  WriteProfileString(kText, "Rotate", strRotate);
  WriteProfileString(kText, "XScale", strXScale);
  WriteProfileString(kText, "Quality", strQuality);
  WriteProfileInt(kText, "Bold", nBold);
  WriteProfileInt(kText, "Fill", nFill);
  WriteProfileInt(kText, "Italic", nItalic);
  WriteProfileInt(kText, "Mirror", nMirror);
  WriteProfileInt(kText, "Justify", nJustify);
}

// ---- CDimension ----

CDimension::CDimension(ui::CWnd* pParent) : CDialog(res::IDD_DIMENSION, pParent) {
  OnClicked(res::IDC_DIMENSION_SELECT, [this] { OnSelectFont(); });
}

void CDimension::DoDataExchange(ui::CDataExchange* pDX) {
  ui::DDX_CBIndex(pDX, res::IDC_DIMENSION_ACCURACY, m_nAccuracy);
  ui::DDX_Check(pDX, res::IDC_DIMENSION_BOLD, m_bBold);
  ui::DDX_Check(pDX, res::IDC_DIMENSION_FILL, m_bFill);
  ui::DDX_Text(pDX, res::IDC_DIMENSION_HEIGHT, m_strHeight);
  ui::DDX_Check(pDX, res::IDC_DIMENSION_ITALIC, m_bItalic);
  ui::DDX_Check(pDX, res::IDC_DIMENSION_MIRROR, m_bMirror);
  ui::DDX_Text(pDX, res::IDC_DIMENSION_QUALITY, m_strQuality);
  ui::DDX_Text(pDX, res::IDC_DIMENSION_FONT, m_strFont);
  ui::DDX_Check(pDX, res::IDC_DIMENSION_UPSIDE, m_bUpside);
  ui::DDX_Text(pDX, res::IDC_DIMENSION_XSCALE, m_strXScale);
  ui::DDX_Text(pDX, res::IDC_DIMENSION_OFFSET, m_strOffset);
}

bool CDimension::OnInitDialog() {
  if (ui::DialogWindow* w = Window()) {
    w->ResetContent(res::IDC_DIMENSION_ACCURACY);
    // Each item's index equals its number of decimals, so m_nAccuracy serves as both.
    for (int i = 0; i <= 6; ++i) w->AddString(res::IDC_DIMENSION_ACCURACY, std::to_string(i));
  }
  CDialog::OnInitDialog();
  CenterWindow();
  // Read at each opening, so field values set before DoModal are overwritten, unlike in the edit
  // mode of CText.
  m_strHeight = GetProfileString(kDimension, "Height", "0.200");
  m_strFont = GetProfileString(kDimension, "Style", "txt.shx");
  m_strXScale = GetProfileString(kDimension, "XScale", "1.000");
  m_strQuality = GetProfileString(kDimension, "Quality", "5000");
  m_bBold = GetProfileInt(kDimension, "Bold", 0);
  m_bFill = GetProfileInt(kDimension, "Fill", 0);
  m_bItalic = GetProfileInt(kDimension, "Italic", 0);
  m_bMirror = GetProfileInt(kDimension, "Mirror", 0);
  m_bUpside = GetProfileInt(kDimension, "Upside", 0);
  m_strOffset = GetProfileString(kDimension, "Offset", "0.100");
  m_nAccuracy = GetProfileInt(kDimension, "Accuracy", 3);
  AttachBitmapButton(ui::IDOK, res::IDB_OK);
  AttachBitmapButton(ui::IDCANCEL, res::IDB_CANCEL);
  UpdateData(false);
  return true;
}

void CDimension::OnSelectFont() {
  UpdateData(true);
  // Offers SHX fonts only; this dialog has no choice of font kind.
  const std::string file = PickShxFontFile();
  if (!file.empty()) m_strFont = file;
  UpdateData(false);
}

void CDimension::OnOK() {
  if (!UpdateData(true)) return;
  if (!(Parsed(m_strHeight) > 0.0)) return Refuse(kBadHeight);
  const double xscale = Parsed(m_strXScale);
  if (!(xscale >= 0.0 && xscale <= 100.0)) return Refuse(kBadXScale);
  const double quality = Parsed(m_strQuality);
  if (!(quality >= 100.0 && quality <= 20000.0)) return Refuse(kBadQuality);
  // All writes come after all checks, so a refusal cannot leave the section half updated.
  WriteProfileString(kDimension, "Height", m_strHeight);
  WriteProfileString(kDimension, "Style", m_strFont);
  WriteProfileString(kDimension, "XScale", m_strXScale);
  WriteProfileString(kDimension, "Quality", m_strQuality);
  WriteProfileInt(kDimension, "Bold", m_bBold);
  WriteProfileInt(kDimension, "Fill", m_bFill);
  WriteProfileInt(kDimension, "Italic", m_bItalic);
  WriteProfileInt(kDimension, "Mirror", m_bMirror);
  WriteProfileInt(kDimension, "Upside", m_bUpside);
  WriteProfileString(kDimension, "Offset", m_strOffset);
  WriteProfileInt(kDimension, "Accuracy", m_nAccuracy);
  EndDialog(ui::IDOK);
}

// ---- The document's command ----

void COrvaneDoc::OnDimensionSettings() {
  CDimension dlg;
  // The result needs no look, because OnOK has already stored the settings by the time DoModal
  // returns.
  dlg.DoModal();
}

}  // namespace vorplex
