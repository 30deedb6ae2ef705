// The keyboard-map dialog over the commands of the document menu: pick a
// command, press the new key in the key box, Assign; Remove takes every
// key from the command.  OK hands the edited table back.
#pragma once

#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include "shell/keymap.h"

namespace vorplex {

class KeyMapDialog : public wxDialog {
 public:
  KeyMapDialog(wxWindow* parent, const std::vector<res::Accelerator>& table);
  const KeyMapEditor& Editor() const { return m_editor; }

 private:
  void FillList();
  int SelectedCommand() const;
  void OnKey(wxKeyEvent& event);
  void OnAssign();
  void OnRemove();

  KeyMapEditor m_editor;
  wxListCtrl* m_pList = nullptr;
  wxTextCtrl* m_pKey = nullptr;
  int m_nKey = 0;
  unsigned m_nModifiers = 0;
};

}  // namespace vorplex
