/*
 * Runs the Modify/Change dialog and adapts it and the array dialog to the interfaces the view
 * calls. Control values move into the members by data exchange, OnOK passes them to
 * ApplyModifyChoice as a ModifyChoice, and an empty refusal closes the dialog. ModifyFromDialog
 * then copies the input and the resulting numbers out to the caller. InstallEditDialogs has to run
 * before the view can reach either dialog this way.
 */
#include "app/core/modifydialog.h"

#include "dialogs/editarray.h"
#include "dialogs/modifysize.h"
#include "document/orvanedoc.h"
#include "document/targetlayer.h"
#include "platform/format.h"
#include "platform/ui/uihost.h"
#include "resources/resource.h"

namespace vorplex {

const char* const CModify::kShapes[12] = {"Diamond", "Donut",   "Oblong",  "Octagon", "Round",   "RoundRect",
                                          "Rect",    "Square",  "Target",  "Thermal", "Polygon", "Polygon Void"};

CModify::CModify(COrvaneDoc& doc, ui::CWnd* pParent) : CDialog(res::IDD_MODIFY, pParent), m_doc(doc) {
  OnClicked(res::IDC_MODIFY_USEDCODE, [this] { EnableChoice(IsDlgButtonChecked(res::IDC_MODIFY_USEDCODE) != 0); });
  OnControl(res::IDC_MODIFY_SIZE, ui::ControlEvent::kKillFocus, [this] { OnSizeLeft(); });
}

void CModify::DoDataExchange(ui::CDataExchange* pDX) {
  ui::DDX_Check(pDX, res::IDC_MODIFY_USEDCODE, m_bUseDcode);
  ui::DDX_CBString(pDX, res::IDC_MODIFY_APERTURE, m_strAperture);
  ui::DDX_CBString(pDX, res::IDC_MODIFY_SHAPE, m_strShape);
  ui::DDX_Text(pDX, res::IDC_MODIFY_SIZE, m_strSize);
  ui::DDX_CBString(pDX, res::IDC_MODIFY_LAYER, m_strLayer);
}

bool CModify::OnInitDialog() {
  CenterWindow();
  ui::DialogWindow* w = Window();
  // The blank entry lets the user go back to naming no aperture; the layer list starts with one
  // for the same reason.
  w->AddString(res::IDC_MODIFY_APERTURE, "");
  for (const std::string& e : ApertureListEntries(m_doc)) w->AddString(res::IDC_MODIFY_APERTURE, e);
  for (const char* shape : kShapes) w->AddString(res::IDC_MODIFY_SHAPE, shape);
  w->AddString(res::IDC_MODIFY_LAYER, "");
  w->AddString(res::IDC_MODIFY_LAYER, "New Layer");
  for (const std::string& e : NamedLayerEntries(m_doc, "    ")) w->AddString(res::IDC_MODIFY_LAYER, e);
  AttachBitmapButton(ui::IDOK, res::IDB_OK);
  AttachBitmapButton(ui::IDCANCEL, res::IDB_CANCEL);
  // As in MFC, the base call moves the members into the controls, so the lists must be filled by
  // then for a preset string to find its entry.
  const bool result = CDialog::OnInitDialog();
  EnableChoice(m_bUseDcode != 0);
  return result;
}

// The aperture and the shape with its size exclude each other; the layer list is left alone, as it
// applies to both.
void CModify::EnableChoice(bool bUseDcode) {
  EnableDlgItem(res::IDC_MODIFY_APERTURE, bUseDcode);
  EnableDlgItem(res::IDC_MODIFY_SHAPE, !bUseDcode);
  EnableDlgItem(res::IDC_MODIFY_SIZE, !bUseDcode);
}

void CModify::OnSizeLeft() {
  ui::DialogWindow* w = Window();
  const int sel = w->GetCurSel(res::IDC_MODIFY_SHAPE);
  // With no shape chosen the typed size stays as it is, because the normalized form depends on the
  // shape.
  if (sel < 0) return;
  const std::string shape = w->GetItemText(res::IDC_MODIFY_SHAPE, sel);
  SetDlgItemText(res::IDC_MODIFY_SIZE,
                 NormalizeModifySize(GetDlgItemText(res::IDC_MODIFY_SIZE), shape, m_doc.m_nUnits == 1));
}

void CModify::OnOK() {
  if (!UpdateData(true)) return;
  ModifyChoice c;
  c.m_bUseDcode = m_bUseDcode;
  c.m_strAperture = m_strAperture;
  c.m_strShape = m_strShape;
  c.m_strSize = m_strSize;
  c.m_strLayer = m_strLayer;
  const std::string refusal = ApplyModifyChoice(m_doc, c);
  // Copied even when the choice is refused; ModifyFromDialog reads these only after IDOK, and a
  // later OK overwrites them.
  m_nNewDcode = c.m_nNewDcode;
  m_nNewLayer = c.m_nNewLayer;
  if (!refusal.empty()) {
    ui::AfxMessageBox(refusal, ui::MB_ICONINFORMATION);
    return;
  }
  EndDialog(ui::IDOK);
}

namespace {

class ModifyFromDialog : public ModifyDialog {
 public:
  // The caller's choice is left untouched on cancel. On true it has already been through
  // ApplyModifyChoice in OnOK, so the new D-code and layer numbers are final.
  bool Run(COrvaneDoc& doc, ModifyChoice& c) override {
    CModify dlg(doc);
    if (dlg.DoModal() != ui::IDOK) return false;
    c.m_bUseDcode = dlg.m_bUseDcode;
    c.m_strAperture = dlg.m_strAperture;
    c.m_strShape = dlg.m_strShape;
    c.m_strSize = dlg.m_strSize;
    c.m_strLayer = dlg.m_strLayer;
    c.m_nNewDcode = dlg.m_nNewDcode;
    c.m_nNewLayer = dlg.m_nNewLayer;
    return true;
  }
};

class EditArrayFromDialog : public EditArrayDialog {
 public:
  bool Run(ArraySettings& s) override {
    CEditArray dlg;
    // CEditArray derives from ArraySettings, so this assigns just that base part, and the copy
    // back after IDOK does the same in reverse.
    static_cast<ArraySettings&>(dlg) = s;
    if (dlg.DoModal() != ui::IDOK) return false;
    s = dlg;
    return true;
  }
};

}  // namespace

void InstallEditDialogs() {
  // Static, because the setters are handed pointers that must outlive this call.
  static ModifyFromDialog modify;
  static EditArrayFromDialog editArray;
  SetModifyDialog(&modify);
  SetEditArrayDialog(&editArray);
}

}  // namespace vorplex
