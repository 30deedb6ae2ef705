// The Apertures dialog: the slot rows and their scrolling, size and shape
// edits, custom and library names, the slot searches, Cancel's restore and
// the Tables > Apertures... command.
#include "tabledialogs/apertures.h"

#include <algorithm>

#include "tabledialogs/aperturecustomshape.h"
#include "document/orvanedoc.h"
#include "platform/format.h"
#include "platform/profile.h"
#include "platform/strings.h"
#include "resources/resource.h"

namespace vorplex {

namespace {

// The dialog shows ten rows as a window onto 990 slots, with row r standing for slot m_nTopSlot +
// r. ShowRows copies the slot arrays into the row arrays and on to the controls, and the control
// events run their handlers through Guarded, which write changes back to the slot arrays.
// Definitions are the exception: they go straight into the document, so Remember has to run before
// such a write for OnCancel to undo it. The table command fills the slot arrays from the document
// first and hands shapes and sizes back only after OK.
constexpr const char* kNotCustomMessage =
    "Block/Custom Name pulldown may Not be Used,\nUntil you have Selected the Shape to be a Custom!";
constexpr const char* kNoSizeMessage = "X & Y Sizes must be Defined before any Special Apertures can be created!";

}  // namespace

// The position in this table is the shape number used throughout the dialog, and kChoiceShape must
// keep the same order. Tests such as shape == 2 (Donut) or shape == 13 (Undefined) depend on it,
// so a new entry in the middle would shift their meaning.
const char* const CApertures::kChoiceText[kChoices] = {
    "Custom", "Diamond",   "Donut", "Oblong", "Octagon", "Polygon", "Polygon Void",
    "Round",  "RoundRect", "Rect",  "Square", "Target",  "Thermal", "Undefined"};
const char* const CApertures::kChoiceShape[kChoices] = {
    "Custom", "Diamond",   "Donut", "Oblong", "Octagon", "Poex",    "Poin",
    "Round",  "RoundRect", "Rect",  "Square", "Target",  "Thermal", "Undefined"};

// What a slot held in the document before the dialog first changed it. The two regions are copies
// owned here, so they stay intact when the document rebuilds its own.
struct CApertures::Saved {
  std::string definition;
  CRgn coarse, fine;
  // Tell whether the slot had a region at all. OnCancel deletes the document's region where the
  // flag is false instead of copying an empty one.
  bool coarseMade = false, fineMade = false;
};

// Binds ten equal sets of row controls, each handler capturing its row number by value. Slots the
// caller never fills stay Round without a size, and a row shape of -1 means no selection until
// ShowRows runs.
CApertures::CApertures(ui::CWnd* pParent) : CDialog(res::IDD_APERTURES, pParent), m_pDoc(GetActiveOrvaneDoc()) {
  m_aShape.fill(7);
  m_anRowShape.fill(-1);
  for (int r = 0; r < kRows; ++r) {
    m_astrRowDcode[static_cast<size_t>(r)] = StrFormat("%d", 10 + r);
    OnControl(res::IDC_APT_SIZE[r], ui::ControlEvent::kKillFocus, [this, r] { Guarded([&] { OnKillFocusSize(r); }); });
    OnControl(res::IDC_APT_SHAPE[r], ui::ControlEvent::kSelChange, [this, r] { Guarded([&] { OnSelChangeShape(r); }); });
    OnControl(res::IDC_APT_NAME[r], ui::ControlEvent::kKillFocus, [this, r] { Guarded([&] { OnKillFocusName(r); }); });
    OnControl(res::IDC_APT_NAME[r], ui::ControlEvent::kSelChange, [this, r] { Guarded([&] { OnSelChangeName(r); }); });
    OnClicked(res::IDC_APT_SPECIAL[r], [this, r] { Guarded([&] { OnSpecial(r); }); });
  }
  OnControl(res::IDC_APT_SCROLL, ui::ControlEvent::kScrolled, [this] { Guarded([&] { OnVScroll(); }); });
  OnClicked(res::IDC_APT_NEXTUNDEF, [this] { Guarded([&] { OnNextUndefined(); }); });
  OnClicked(res::IDC_APT_DELUNUSED, [this] { Guarded([&] { OnDeleteUnused(); }); });
  OnClicked(res::IDC_APT_GOTO, [this] { Guarded([&] { OnGotoDcode(); }); });
}

// Defined here, where Saved is a complete type, because the map's unique_ptr members need that to
// delete their objects.
CApertures::~CApertures() = default;

// Drops an event that arrives while another handler runs or after the dialog has ended. Without
// this, the focus change made by a message box could store half-edited rows. A dropped event is
// not repeated later, so a handler must itself store whatever its own control changes would have
// stored.
template <typename F>
void CApertures::Guarded(F&& f) {
  if (m_bBusy || IsEnded()) return;
  m_bBusy = true;
  f();
  m_bBusy = false;
}

bool CApertures::IsSingleSizeShape(int nShape) {
  return nShape == 5 || nShape == 6 || nShape == 7 || nShape == 10 || nShape == 11;
}

// Only formats: x and y must already be in the display unit. Metric wins over mils, so 60 and 40
// give "60.0:40.0" in mils, but "60.0000:40.0000" when m_bMetric is set.
std::string CApertures::FormatSizePair(double x, double y) const {
  const char* f = (m_bMils && !m_bMetric) ? "%.1lf" : "%.4lf";
  return StrFormat(f, x) + ":" + StrFormat(f, y);
}

// Turns a stored size into the text the slot keeps. For example, 600 ten-thousandths of an inch
// becomes "1.5240" in millimetres, "60.0" in mils or "0.0600" in inches. A slot number outside 0
// to 989 is ignored.
void CApertures::SetApertureRow(ApertureRow row) {
  if (row.m_nSlot < 0 || row.m_nSlot >= kSlots) return;
  const size_t s = static_cast<size_t>(row.m_nSlot);
  int choice = 0;  // a name not in the list shows as Custom
  for (int i = 0; i < kChoices; ++i)
    if (row.m_strShape == kChoiceShape[i]) choice = i;
  m_aShape[s] = choice;
  if (m_bMetric)
    m_astrSize[s] = StrFormat("%.4f", row.m_dX * 0.00254) + ":" + StrFormat("%.4f", row.m_dY * 0.00254);
  else if (m_bMils)
    m_astrSize[s] = StrFormat("%.1lf", row.m_dX / 10) + ":" + StrFormat("%.1lf", row.m_dY / 10);
  else
    m_astrSize[s] = StrFormat("%.4lf", row.m_dX / 10000) + ":" + StrFormat("%.4lf", row.m_dY / 10000);
  m_astrName[s] = row.m_strName;
}

void CApertures::DoDataExchange(ui::CDataExchange* pDX) {
  for (int r = 0; r < kRows; ++r) {
    const size_t i = static_cast<size_t>(r);
    ui::DDX_Text(pDX, res::IDC_APT_DCODE[r], m_astrRowDcode[i]);
    ui::DDX_CBIndex(pDX, res::IDC_APT_SHAPE[r], m_anRowShape[i]);
    ui::DDX_Text(pDX, res::IDC_APT_SIZE[r], m_astrRowSize[i]);
    ui::DDX_CBString(pDX, res::IDC_APT_NAME[r], m_astrRowName[i]);
  }
  if (pDX->m_bFailed) return;
  if (ui::DialogWindow* w = Window()) {
    // On saving, the scroll bar decides which slot the first row stands for, and on loading it is
    // moved to match m_nTopSlot. Handlers therefore work out their slot after UpdateData, not
    // before.
    if (pDX->m_bSaveAndValidate) m_nTopSlot = std::clamp(w->GetPos(res::IDC_APT_SCROLL), 0, kLastTop);
    else w->SetPos(res::IDC_APT_SCROLL, m_nTopSlot);
  }
  ui::DDX_Text(pDX, res::IDC_APT_GOTOVALUE, m_nGotoDcode);
  // D-codes start at 10, so 10 to 999 covers slots 0 to 989.
  ui::DDV_MinMaxUInt(pDX, m_nGotoDcode, 10, 999);
}

bool CApertures::OnInitDialog() {
  ui::DialogWindow* w = Window();
  for (int r = 0; r < kRows && w; ++r) {
    for (const char* text : kChoiceText) w->AddString(res::IDC_APT_SHAPE[r], text);
    for (const std::string& name : m_astrNameList) w->AddString(res::IDC_APT_NAME[r], name);
  }
  // In block mode the rows name blocks, so the buttons for special, unused and undefined apertures
  // are hidden and their state is not worked out.
  if (m_bBlockMode) {
    for (int id : res::IDC_APT_SPECIAL) ShowDlgItem(id, false);
    for (int id : {res::IDC_APT_DELUNUSED, res::IDC_APT_NEXTUNDEF, res::IDC_APT_COMPRESS, res::IDC_APT_ASSIGN})
      ShowDlgItem(id, false);
  } else {
    bool undefined = false, unused = false;
    for (int s = 0; s < kSlots; ++s) {
      undefined |= m_aShape[static_cast<size_t>(s)] == 13;
      // A slot counts as unused only when it has a size. An empty slot has nothing to delete and
      // does not enable the button.
      unused |= !m_astrSize[static_cast<size_t>(s)].empty() && m_aUsed[static_cast<size_t>(s)] == 0;
    }
    EnableDlgItem(res::IDC_APT_NEXTUNDEF, undefined);
    EnableDlgItem(res::IDC_APT_DELUNUSED, unused);
  }
  if (w) w->SetRange(res::IDC_APT_SCROLL, 0, kLastTop);
  const int current = m_pDoc ? m_pDoc->m_nCurrentAperture : 0;
  // The current aperture becomes the first row unless it lies within the last ten slots. Slot 985
  // opens with slot 980 on top and appears in the sixth row, while the go-to box still shows 995.
  m_nTopSlot = std::clamp(current, 0, kLastTop);
  m_nGotoDcode = static_cast<unsigned>(std::max(current + 10, 0));
  AttachBitmapButton(ui::IDOK, res::IDB_OK);
  AttachBitmapButton(ui::IDCANCEL, res::IDB_CANCEL);
  ShowRows();
  // Enter ends nothing: a typed size is taken when its field is left.
  SetDefID(res::IDC_APT_SCROLL);
  return true;
}

// Reads the slot array, not the list control, so a new shape must be stored in m_aShape before
// this is called.
void CApertures::EnableSpecial(int r) {
  // Donut, Polygon, Polygon Void, Round and Undefined have no special form.
  const int shape = m_aShape[static_cast<size_t>(m_nTopSlot + r)];
  EnableDlgItem(res::IDC_APT_SPECIAL[r], !(shape == 2 || shape == 5 || shape == 6 || shape == 7 || shape == 13));
}

// Runs the special aperture dialog on the slot's stored values and takes its result only after OK
// with a name. The size text must hold both numbers, as in "60.0:40.0", so an empty size stops
// here with a message.
void CApertures::OnSpecial(int r) {
  if (m_bBlockMode) return;
  const int s = m_nTopSlot + r;
  const size_t si = static_cast<size_t>(s);
  CApertureSpecial dlg(this);
  dlg.m_nShape = m_aShape[si];
  dlg.m_strName = m_astrName[si];
  dlg.m_nSlot = s;
  dlg.m_strSize = m_astrSize[si];
  dlg.m_bMetric = m_bMetric;
  dlg.m_bMils = m_bMils;
  if (StrScan(m_astrSize[si].c_str(), "%lf:%lf", &dlg.m_dSizeX, &dlg.m_dSizeY) != 2) {
    ui::AfxMessageBox(kNoSizeMessage);
    return;
  }
  // The definition is stored when the special dialog's OK is pressed;
  // Cancel of this dialog gives the slot's old one back.
  Remember(s);
  if (dlg.DoModal() != ui::IDOK || dlg.m_strName.empty()) return;
  m_nLastSlot = s;
  m_aShape[si] = dlg.m_nShape;
  m_astrName[si] = dlg.m_strName;
  // The size shown is measured from the definition text in the document, not taken from the size
  // typed before. Without a document it becomes empty.
  m_astrSize[si] = m_pDoc ? FormatCustomSize(s, m_pDoc->m_strMacroText) : std::string();
  ShowRows();
}

// Refreshes all ten rows from the slot arrays. Text still in a control that has not been stored in
// its slot is overwritten, so handlers save first and call this last.
void CApertures::ShowRows() {
  for (int r = 0; r < kRows; ++r) {
    const size_t i = static_cast<size_t>(r);
    const size_t s = static_cast<size_t>(m_nTopSlot + r);
    // A star after the D-code marks a slot that objects use: slot 5 in use shows as "15*".
    m_astrRowDcode[i] = StrFormat("%d", static_cast<int>(s) + 10) + (m_aUsed[s] == 1 ? "*" : "");
    m_astrRowSize[i] = m_astrSize[s];
    m_astrRowName[i] = m_astrName[s];
    m_anRowShape[i] = m_aShape[s];
    if (!m_bBlockMode) EnableSpecial(r);
  }
  UpdateData(false);
  // The name box shows the first list entry that begins with the name,
  // else the name itself.
  ui::DialogWindow* w = Window();
  // Runs after UpdateData, which would otherwise put the plain name back over the selection. The
  // match ignores case and needs only the beginning, so "pad" selects "PAD1" if that is the first
  // such entry.
  for (int r = 0; r < kRows && w; ++r) {
    const std::string& name = m_astrRowName[static_cast<size_t>(r)];
    if (name.empty()) continue;
    const int id = res::IDC_APT_NAME[r];
    for (int k = 0; k < w->GetCount(id); ++k) {
      std::string item = w->GetItemText(id, k);
      if (item.size() >= name.size() && EqualsNoCase(std::string_view(item).substr(0, name.size()), name)) {
        w->SetCurSel(id, k);
        break;
      }
    }
  }
}

// Turns the typed size into the slot's normal "X:Y" text, or clears it when no positive size can
// be read. For a Custom slot the typed text is discarded and the stored size shown again.
void CApertures::OnKillFocusSize(int r) {
  if (!UpdateData(true)) return;
  const size_t i = static_cast<size_t>(r);
  const int s = m_nTopSlot + r;
  const size_t si = static_cast<size_t>(s);
  const std::string text = m_astrRowSize[i];
  if (text.empty()) return;  // the stored size stays
  const int shape = m_aShape[si];
  if (shape != 0) {  // a Custom size comes from its definition only
    double x = 0.0, y = 0.0;
    char separator = 0;
    int got = StrScan(text.c_str(), "%lf%c%lf", &x, &separator, &y);
    // One number serves for both sides, and shapes with a single size ignore a second one: Round
    // with "60:40" becomes 60 by 60, while Rect keeps 60 by 40.
    if (got < 3 || IsSingleSizeShape(shape)) y = x;
    // Donut and Thermal need two different sizes, so equal ones get a second size of three
    // quarters. Typing "60" for a Donut in mils gives "60.0:45.0", and "60:60" gives the same.
    if ((shape == 2 || shape == 12) && y == x) y = 0.75 * x;
    if (got < 1 || !(x > 0.0) || !(y > 0.0)) m_astrSize[si].clear();
    else m_astrSize[si] = FormatSizePair(x, y);
  }
  m_astrRowSize[i] = m_astrSize[si];
  m_nLastSlot = s;
  UpdateData(false);
  // At the last top slot, 980, there is no further slot to bring in, so the rows stay as they are.
  if (r == kRows - 1 && m_nTopSlot < kLastTop) {
    // Typing a table row by row: Tab out of the last row shows the next slot
    // in that row, with the focus on its shape list.
    ++m_nTopSlot;
    ShowRows();
    GotoDlgCtrl(res::IDC_APT_SHAPE[kRows - 1]);
  }
}

// Stores the choice before calling EnableSpecial and ClearCustomName, since both read the slot's
// new shape. An invalid list position leaves the slot unchanged.
void CApertures::OnSelChangeShape(int r) {
  const size_t i = static_cast<size_t>(r);
  const int s = m_nTopSlot + r;
  ui::DialogWindow* w = Window();
  if (!w) return;
  int choice = w->GetCurSel(res::IDC_APT_SHAPE[r]);
  if (choice < 0 || choice >= kChoices) return;
  m_aShape[static_cast<size_t>(s)] = choice;
  m_anRowShape[i] = choice;
  if (!m_bBlockMode) EnableSpecial(r);
  if (ClearCustomName(s) == 1) {
    m_astrRowName[i].clear();
    w->SetText(res::IDC_APT_NAME[r], "");
  }
  m_nLastSlot = s;
}

// Returns 1 when a name and its definition were removed, 0 when nothing changed. A slot that is
// now Custom keeps both, and the size text stays in either case.
int CApertures::ClearCustomName(int s) {
  const size_t si = static_cast<size_t>(s);
  if (m_bBlockMode || m_aShape[si] == 0 || m_astrName[si].empty() || !m_pDoc) return 0;
  Remember(s);
  m_pDoc->m_astrApertureDefinition[si].clear();
  m_astrName[si].clear();
  return 1;
}

void CApertures::OnKillFocusName(int r) {
  if (!UpdateData(true)) return;
  const int s = m_nTopSlot + r;
  m_astrName[static_cast<size_t>(s)] = m_astrRowName[static_cast<size_t>(r)];
  m_nLastSlot = s;
}

// A library name may only be given to a Custom slot. When the name is refused or ApplyLibraryName
// changes nothing, the slot keeps its values.
void CApertures::OnSelChangeName(int r) {
  if (m_bBlockMode) return;
  ui::DialogWindow* w = Window();
  if (!w) return;
  const int id = res::IDC_APT_NAME[r];
  const size_t i = static_cast<size_t>(r);
  const int s = m_nTopSlot + r;
  const size_t si = static_cast<size_t>(s);
  const int picked = w->GetCurSel(id);
  if (picked < 0) return;
  if (m_aShape[si] != 0) {
    ui::AfxMessageBox(kNotCustomMessage);
    // The box loses its selection and shows the slot's name again.
    w->SetCurSel(id, -1);
    w->SetText(id, m_astrName[si]);
    m_astrRowName[i] = m_astrName[si];
    return;
  }
  if (ApplyLibraryName(s, w->GetItemText(id, picked)) != 1) return;
  m_nLastSlot = s;
  m_astrRowSize[i] = m_astrSize[si];
  m_astrRowName[i] = m_astrName[si];
  w->SetText(res::IDC_APT_SIZE[r], m_astrRowSize[i]);
  w->SetText(id, m_astrRowName[i]);
}

// Binds a library definition to the slot and returns 1, or 0 when the name is already the slot's
// own or is not in the library. Remember comes before the write so that Cancel can return the old
// definition.
int CApertures::ApplyLibraryName(int s, const std::string& name) {
  if (!m_pDoc) return 0;
  if (EqualsNoCase(name, m_pDoc->GetCustomApertureName(s))) return 0;
  // The star is put back because the name list was made by cutting library entries at their first
  // star.
  int entry = m_pDoc->FindLibraryApertureByName(name + "*");
  if (entry < 0) return 0;
  Remember(s);
  const std::string def = m_pDoc->m_astrCustomLibrary[static_cast<size_t>(entry)];
  m_pDoc->m_astrApertureDefinition[static_cast<size_t>(s)] = def;
  m_astrName[static_cast<size_t>(s)] = name;
  m_astrSize[static_cast<size_t>(s)] = FormatCustomSize(s, def);
  return 1;
}

// Measures the region built from the definition and converts its box from mils. A box of 60 by 40
// gives "1.5240:1.0160" in metric, "60.0:40.0" in mils and "0.0600:0.0400" in inches.
std::string CApertures::FormatCustomSize(int s, const std::string& def) {
  if (!m_pDoc) return std::string();
  CRect box = m_pDoc->BuildCustomApertureRegion(def, s);
  const double w = box.Width(), h = box.Height();  // mils
  if (m_bMetric) return StrFormat("%.4lf", w * 0.0254) + ":" + StrFormat("%.4lf", h * 0.0254);
  if (m_bMils) return StrFormat("%.1lf", w) + ":" + StrFormat("%.1lf", h);
  return StrFormat("%.4lf", w / 1000) + ":" + StrFormat("%.4f", h / 1000);
}

void CApertures::OnVScroll() {
  // The row names are kept; a size is kept only when its field is left.
  ui::DialogWindow* w = Window();
  if (!w) return;
  for (int r = 0; r < kRows; ++r)
    m_astrName[static_cast<size_t>(m_nTopSlot + r)] = w->GetText(res::IDC_APT_NAME[r]);
  m_nTopSlot = std::clamp(w->GetPos(res::IDC_APT_SCROLL), 0, kLastTop);
  ShowRows();
}

// The search starts at slot 0 on each click, so the lowest undefined slot is shown until its shape
// is changed. The button is disabled once none is found.
void CApertures::OnNextUndefined() {
  for (int s = 0; s < kSlots; ++s) {
    if (m_aShape[static_cast<size_t>(s)] != 13) continue;
    m_nTopSlot = std::min(s, kLastTop);
    ShowRows();
    GotoDlgCtrl(res::IDC_APT_SHAPE[0]);
    return;
  }
  EnableDlgItem(res::IDC_APT_NEXTUNDEF, false);
}

// Puts each slot that no object uses back to its starting state. Only the dialog's arrays change
// here, so Cancel needs nothing from Remember.
void CApertures::OnDeleteUnused() {
  for (int s = 0; s < kSlots; ++s) {
    const size_t si = static_cast<size_t>(s);
    if (m_aUsed[si] != 0) continue;
    m_aShape[si] = 7;
    m_astrSize[si].clear();
    m_astrName[si].clear();
  }
  ShowRows();
  EnableDlgItem(res::IDC_APT_DELUNUSED, false);
}

void CApertures::OnGotoDcode() {
  if (!UpdateData(true)) return;
  if (m_nGotoDcode < 10 || m_nGotoDcode > 999) return;
  // D25 puts slot 15 in the first row. D999 is slot 989, which is limited to a top slot of 980 and
  // so appears in the last row.
  m_nTopSlot = std::min(static_cast<int>(m_nGotoDcode) - 10, kLastTop);
  ShowRows();
}

void CApertures::Remember(int s) {
  // The first call for a slot wins. A later one would save a definition the dialog has already
  // changed, and Cancel would then return the wrong one.
  if (!m_pDoc || m_saved.count(s)) return;
  auto saved = std::make_unique<Saved>();
  const size_t si = static_cast<size_t>(s);
  saved->definition = m_pDoc->m_astrApertureDefinition[si];
  if (si < m_pDoc->m_argnAperture1.size() && m_pDoc->m_argnAperture1[si].IsCreated())
    saved->coarseMade = saved->coarse.CopyRgn(&m_pDoc->m_argnAperture1[si]) != RGN_ERROR;
  if (si < m_pDoc->m_argnAperture2.size() && m_pDoc->m_argnAperture2[si].IsCreated())
    saved->fineMade = saved->fine.CopyRgn(&m_pDoc->m_argnAperture2[si]) != RGN_ERROR;
  m_saved.emplace(s, std::move(saved));
}

// Restores definition and both regions together, so that the images match the text again. Slots
// that were never passed to Remember are not touched.
void CApertures::OnCancel() {
  // The definitions written while the dialog was open are taken back.
  if (m_pDoc) {
    for (auto& [s, saved] : m_saved) {
      const size_t si = static_cast<size_t>(s);
      m_pDoc->m_astrApertureDefinition[si] = saved->definition;
      if (si < m_pDoc->m_argnAperture1.size()) {
        if (saved->coarseMade) m_pDoc->m_argnAperture1[si].CopyRgn(&saved->coarse);
        else m_pDoc->m_argnAperture1[si].DeleteObject();
      }
      if (si < m_pDoc->m_argnAperture2.size()) {
        if (saved->fineMade) m_pDoc->m_argnAperture2[si].CopyRgn(&saved->fine);
        else m_pDoc->m_argnAperture2[si].DeleteObject();
      }
    }
  }
  m_saved.clear();
  CDialog::OnCancel();
}

// Tables > Apertures...: shapes and sizes of the dialog's rows go back into
// the table after OK.
void ApertureTableCommand(COrvaneDoc& doc) {
  doc.m_bPaintSuspended = 1;
  const int aptUnit = GetProfileInt("PrefGeneral", "Apt", 1);
  CApertures dlg(nullptr);
  dlg.m_bMetric = doc.m_nUnits == 1 ? 1 : 0;
  dlg.m_bMils = aptUnit;
  dlg.m_bBlockMode = 0;
  dlg.m_nLastSlot = doc.m_nCurrentAperture;
  for (int slot = 0; slot < CApertures::kSlots; ++slot) {
    const size_t s = static_cast<size_t>(slot);
    // A slot without a shape in the document keeps the constructor's Round with an empty size.
    if (doc.m_astrApertureShape[s].empty()) continue;
    dlg.SetApertureRow(ApertureRow{doc.m_astrApertureShape[s], doc.GetCustomApertureName(slot),
                                   doc.m_pApertureSize[slot].x, doc.m_pApertureSize[slot].y, slot});
  }
  for (POSITION pos = doc.GetFirstBeamPosition(); pos;) {
    const int slot = ApertureSlotOfDcode(doc.GetNextBeam(pos)->m_nDcode);
    if (slot >= 0) dlg.m_aUsed[static_cast<size_t>(slot)] = 1;
  }
  for (const std::string& entry : doc.m_astrCustomLibrary) {
    size_t star = entry.find('*');
    // The name is the part before the first star. An entry without a star, or with nothing before
    // it, is not offered.
    if (star != std::string::npos && star >= 1) dlg.m_astrNameList.push_back(entry.substr(0, star));
  }
  if (dlg.DoModal() == ui::IDOK) {
    // All 990 slots are handed back, changed or not, and the row index is the slot number. The
    // sizes are text in the display unit, so the unit setting goes along with them.
    std::vector<COrvaneDoc::ApertureTableRow> rows(CApertures::kSlots);
    for (int slot = 0; slot < CApertures::kSlots; ++slot) {
      rows[static_cast<size_t>(slot)].m_nChoice = dlg.m_aShape[static_cast<size_t>(slot)];
      rows[static_cast<size_t>(slot)].m_strSize = dlg.m_astrSize[static_cast<size_t>(slot)];
    }
    doc.ApplyApertureTableRows(rows, aptUnit, dlg.m_nLastSlot);
  }
  doc.m_bPaintSuspended = 0;
}

}  // namespace vorplex
