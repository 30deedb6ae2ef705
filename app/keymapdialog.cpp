/*
 * Lets the user change which keys run which commands, working on an editor built from the table
 * passed in. Each list row carries its command id as item data, which is how the buttons learn
 * what they act on. A key pressed in the key box is only remembered until Assign gives it to the
 * selected command. Both buttons refill the list from the editor, and the caller reads the result
 * from the editor after OK.
 */
#include "app/keymapdialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "app/childframe.h"
#include "app/wx/wxhost.h"

namespace vorplex {

KeyMapDialog::KeyMapDialog(wxWindow* parent, const std::vector<res::Accelerator>& table)
    : wxDialog(parent, wxID_ANY, "Keyboard Map", wxDefaultPosition, wxSize(560, 480),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_editor(table) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  m_pList = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_SINGLE_SEL);
  m_pList->AppendColumn("Command", wxLIST_FORMAT_LEFT, 360);
  m_pList->AppendColumn("Keys", wxLIST_FORMAT_LEFT, 150);
  top->Add(m_pList, 1, wxEXPAND | wxALL, 8);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(new wxStaticText(this, wxID_ANY, "Press new key:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
  // The box is read-only because its text comes from OnKey(), which writes the name of the key
  // instead of letting a character be typed.
  m_pKey = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxSize(150, -1), wxTE_READONLY | wxWANTS_CHARS);
  m_pKey->Bind(wxEVT_KEY_DOWN, &KeyMapDialog::OnKey, this);
  row->Add(m_pKey, 0, wxRIGHT, 6);
  auto* assign = new wxButton(this, wxID_ANY, "&Assign");
  auto* remove = new wxButton(this, wxID_ANY, "&Remove");
  assign->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAssign(); });
  remove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRemove(); });
  row->Add(assign, 0, wxRIGHT, 6);
  row->Add(remove, 0);
  top->Add(row, 0, wxLEFT | wxRIGHT, 8);
  top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
  SetSizer(top);
  FillList();
  CentreOnParent();
}

void KeyMapDialog::FillList() {
  // The selection is kept as a row index across the rebuild, so Assign and Remove can be used
  // again on the same row. Minus one means that nothing was selected.
  long keep = m_pList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
  m_pList->DeleteAllItems();
  long row = 0;
  for (const KeyMapEditor::Command& c : m_editor.Commands()) {
    std::string keys;
    // The separator goes in front of every key but the first, so two keys read "A, B".
    for (const std::string& k : m_editor.KeysOf(c.id)) keys += (keys.empty() ? "" : ", ") + k;
    long i = m_pList->InsertItem(row++, wx::ToWx(c.text));
    m_pList->SetItem(i, 1, wx::ToWx(keys));
    m_pList->SetItemData(i, c.id);
  }
  if (keep >= 0 && keep < m_pList->GetItemCount()) m_pList->SetItemState(keep, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

// Returns 0 when no row is selected, which both button handlers take as nothing to do.
int KeyMapDialog::SelectedCommand() const {
  long sel = m_pList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
  return sel < 0 ? 0 : static_cast<int>(m_pList->GetItemData(sel));
}

void KeyMapDialog::OnKey(wxKeyEvent& event) {
  int vk = VirtualKeyOf(event);
  if (vk == 0) {
    event.Skip();  // Tab and the other keys without a code move on
    return;
  }
  // Not skipping the event keeps the key from the toolkit. The pair stays set after Assign, so the
  // same key can be given to another command.
  m_nKey = vk;
  m_nModifiers = ModifiersOf(event);
  m_pKey->SetValue(wx::ToWx(res::AcceleratorText({m_nKey, m_nModifiers, 0})));
}

void KeyMapDialog::OnAssign() {
  int command = SelectedCommand();
  if (command == 0 || m_nKey == 0) return;
  m_editor.Assign(command, m_nKey, m_nModifiers);
  FillList();
}

void KeyMapDialog::OnRemove() {
  int command = SelectedCommand();
  if (command == 0) return;
  m_editor.RemoveKeys(command);
  FillList();
}

}  // namespace vorplex
