// The Tool Table dialog over the tool table model.
#include "nc/milltabledlg.h"

#include "document/orvanedoc.h"
#include "platform/format.h"
#include "resources/resource.h"

namespace vorplex {

namespace {

// Moves cell texts between the grid window and a MillTableModel on the active document. Opening
// the dialog fills the model from the document and copies it to the grid; each edited cell then
// goes through the model's validation, and the result is written back. Open, Save and OK first
// pull the grid's texts into the model with TakeRows, because the model is what reads, writes and
// stores. Only OnOK calls Store, so the tool records stay as they were until then.
constexpr int kGrid = res::IDC_MILLTABLE_GRID;
constexpr const char* kMtsFilter = "Mill/Route Table Settings (*.mts) |*.mts||";

// The document's path without its extension.
std::string WithoutExtension(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  size_t dot = path.rfind('.');
  // A dot in a folder name or at the start of the file name is not an extension: "jobs.v2/board"
  // and "jobs/.board" stay whole, while "jobs/board.x" becomes "jobs/board".
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash + 1)) return path.substr(0, dot);
  return path;
}

}  // namespace

CMillTable::CMillTable(ui::CWnd* pParent) : CDialog(res::IDD_MILLTABLE, pParent) {
  // Without an active document the model stays null, which is why each handler tests it before
  // use.
  if (COrvaneDoc* doc = GetActiveOrvaneDoc()) m_pModel = std::make_unique<MillTableModel>(*doc);
  OnControl(kGrid, ui::ControlEvent::kCellValidate, [this] { OnValidateCell(); });
  OnClicked(res::IDC_MILLTABLE_CLEAR, [this] { OnClearTable(); });
  OnClicked(res::IDC_MILLTABLE_OPEN, [this] { OnOpenTable(); });
  OnClicked(res::IDC_MILLTABLE_SAVE, [this] { OnSaveTable(); });
}

CMillTable::~CMillTable() = default;

int CMillTable::DoModal() {
  if (!m_pModel) return ui::IDCANCEL;
  return CDialog::DoModal();
}

bool CMillTable::OnInitDialog() {
  CenterWindow();
  if (!m_pModel) return CDialog::OnInitDialog();
  // Has to run before PutChoices below, which sends whatever list the model holds.
  m_pModel->BuildDcodeChoices(4);
  if (ui::DialogWindow* w = Window()) {
    using ui::GridCellKind;
    std::vector<ui::GridColumn> columns;
    for (int c = 0; c < kMillColumnCount; ++c) {
      ui::GridColumn col;
      col.header = m_pModel->HeaderText(c);
      col.width = c == kMillNumber ? kNumberWidth : c == kMillComment ? kCommentWidth : kValueWidth;
      col.kind = c == kMillNumber   ? GridCellKind::kReadOnly
                 : c == kMillPlated ? GridCellKind::kCheck
                 : c == kMillDcode  ? GridCellKind::kChoice
                                    : GridCellKind::kText;
      col.defaultValue = c == kMillPlated ? "1" : "";
      col.centered = c != kMillComment;
      columns.push_back(col);
    }
    w->SetGridColumns(kGrid, columns, kHeaderHeight);
    w->SetGridRowCount(kGrid, MillTableModel::kRows);
    for (int c = 0; c < kMillColumnCount; ++c)
      w->SetGridColumnTips(kGrid, c, MillTableModel::HeaderTip(c), MillTableModel::CellTip(c));
    PutChoices();
  }
  m_pModel->Fill();
  PutRows();
  AttachBitmapButton(ui::IDOK, res::IDB_OK);
  AttachBitmapButton(ui::IDCANCEL, res::IDB_CANCEL);
  return CDialog::OnInitDialog();
}

void CMillTable::PutRows() {
  ui::DialogWindow* w = Window();
  if (!w || !m_pModel) return;
  for (int r = 0; r < MillTableModel::kRows; ++r)
    for (int c = 0; c < kMillColumnCount; ++c) w->SetCellText(kGrid, r, c, m_pModel->Cell(r, c));
}

// Takes the texts as the grid shows them, without validating again. The number column is left out
// because SetCell ignores it.
void CMillTable::TakeRows() {
  ui::DialogWindow* w = Window();
  if (!w || !m_pModel) return;
  for (int r = 0; r < MillTableModel::kRows; ++r)
    for (int c = kMillNumber + 1; c < kMillColumnCount; ++c) m_pModel->SetCell(r, c, w->GetCellText(kGrid, r, c));
}

void CMillTable::PutChoices() {
  if (ui::DialogWindow* w = Window())
    w->SetGridChoices(kGrid, kMillDcode, MillTableModel::kDcodeChoiceTitle, m_pModel->DcodeChoices());
}

void CMillTable::OnValidateCell() {
  if (!m_pModel) return;
  const GridEventInfo& e = GridEvent();
  MillTableModel::CellCheck check = m_pModel->ValidateCell(e.row, e.col, e.text);
  // On refusal the model has stored nothing, so no other cell needs redrawing.
  if (!check.accepted) {
    RefuseGridEdit(check.message);
    return;
  }
  SetGridEditText(check.text);
  ui::DialogWindow* w = Window();
  if (!w) return;
  // A size can also rewrite the compensation and D-code. If the grid kept their old texts, the
  // next TakeRows would copy those back over the model's new ones.
  for (int c : check.changed) w->SetCellText(kGrid, e.row, c, m_pModel->Cell(e.row, c));
  if (check.choicesRebuilt) PutChoices();
}

void CMillTable::OnClearTable() {
  if (!m_pModel) return;
  m_pModel->Clear();
  // Without this the grid would still hold the old texts, and the next TakeRows would undo the
  // clearing.
  PutRows();
}

void CMillTable::OnOpenTable() {
  if (!m_pModel) return;
  ui::FileDialogRequest request;
  request.open = true;
  request.filter = kMtsFilter;
  request.defaultExt = "mts";
  ui::FileDialogResult result = ui::Host().FileDialog(request);
  if (!result.ok || result.paths.empty()) return;
  // The file replaces just the rows it names. Taking the grid first keeps the edits in the other
  // rows, which PutRows would otherwise overwrite with older model texts.
  TakeRows();
  ui::Host().BeginWaitCursor();
  bool opened = m_pModel->Open(result.paths.front());
  ui::Host().EndWaitCursor();
  if (opened) PutRows();
}

void CMillTable::OnSaveTable() {
  if (!m_pModel) return;
  // Brings the text still being typed into its cell, so that TakeRows can pick it up.
  if (ui::DialogWindow* w = Window()) w->CommitGridEdit(kGrid);
  ui::FileDialogRequest request;
  request.open = false;
  request.filter = kMtsFilter;
  request.defaultExt = "mts";
  request.overwritePrompt = true;
  request.showReadOnly = false;
  // Suggests the document's own name and folder: "jobs/board.x" gives "jobs/board.mts".
  request.fileName = WithoutExtension(m_pModel->Document().GetPathName()) + ".mts";
  ui::FileDialogResult result = ui::Host().FileDialog(request);
  if (!result.ok || result.paths.empty()) return;
  TakeRows();
  ui::Host().BeginWaitCursor();
  m_pModel->Save(result.paths.front());
  ui::Host().EndWaitCursor();
}

void CMillTable::OnOK() {
  if (!m_pModel) {
    EndDialog(ui::IDCANCEL);
    return;
  }
  ui::DialogWindow* w = Window();
  // If the open edit cannot be committed, for example because its D-code is refused, the dialog
  // stays up and nothing is stored.
  if (w && !w->CommitGridEdit(kGrid)) return;
  TakeRows();
  m_pModel->Store();
  EndDialog(ui::IDOK);
}

}  // namespace vorplex
