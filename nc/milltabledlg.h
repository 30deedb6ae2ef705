// The Tool Table dialog (resource 326, "Tool Table..."): the NC tool table
// in a grid of 99 rows, one per tool, with Clear Table, Open... and
// Save... (the *.mts settings file) and OK / Cancel.  The grid's logic is
// MillTableModel (nc/milltable.h); the dialog moves cells between the model
// and the grid window.
//
//   CMillTable dlg;                     // on the active document
//   if (dlg.DoModal() == ui::IDOK) ...  // the tools are stored
//
// Without an active document DoModal returns IDCANCEL at once.
#pragma once

#include <memory>

#include "nc/milltable.h"
#include "platform/ui/dialog.h"

namespace vorplex {

class CMillTable : public ui::CDialog {
 public:
  explicit CMillTable(ui::CWnd* pParent = nullptr);
  ~CMillTable() override;

  int DoModal() override;
  // The model behind the grid (null without an active document).
  MillTableModel* Model() const { return m_pModel.get(); }

  // Column widths in pixels and the header height.
  static constexpr int kNumberWidth = 20;
  static constexpr int kValueWidth = 50;
  static constexpr int kCommentWidth = 75;
  static constexpr int kHeaderHeight = 35;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void OnValidateCell();
  void OnClearTable();
  void OnOpenTable();
  void OnSaveTable();
  // The model's cells into the grid, and the grid's into the model.
  void PutRows();
  void TakeRows();
  void PutChoices();

  std::unique_ptr<MillTableModel> m_pModel;
};

}  // namespace vorplex
