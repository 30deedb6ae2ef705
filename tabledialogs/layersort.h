// The View Layer Order dialog: the named layers of the active document in
// drawing order, reordered by dragging rows; OK stores the order and the
// preferences "Draw" (which end of the list is painted first) and
// "Current" (the current layer painted last).
#pragma once

#include <string>
#include <vector>

#include "platform/ui/dialog.h"

namespace vorplex {

class COrvaneDoc;

class CLayerSort : public ui::CDialog {
 public:
  explicit CLayerSort(ui::CWnd* pParent = nullptr);

  int m_nDrawFrom = 0;     // 0: the top row is painted first, 1: the bottom row
  int m_bCurrentLast = 1;  // the current layer is painted after all others

  // The rows: "L%d: %s" with the layer number and name, and the layer types.
  std::vector<std::string> m_aOrderLabel;
  std::vector<std::string> m_aOrderType;

  void BuildOrderList();
  void FillOrderList();
  // Moves row `dragged` to the row it was let go on (-1: below the last row).
  void DropOrderRow(int dragged, int dropRow);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(ui::CDataExchange* pDX) override;

 private:
  COrvaneDoc* m_pDoc;
};

// View > Layers > View Layer Order: the dialog on the active document.
void ViewLayerOrderCommand();

}  // namespace vorplex
