// Group:  Join & Fix Polylines...: the tolerance, the join method and the
// marker and fill options of Edit > Join > Group, kept in the profile
// section "Tresk".
#pragma once

#include <string>

#include "platform/ui/dialog.h"

namespace vorplex {

class COrvaneDoc;

class CTresk : public ui::CDialog {
 public:
  // pDoc: the document whose units read the tolerance and whose free
  // layer takes the markers.
  explicit CTresk(COrvaneDoc* pDoc, ui::CWnd* pParent = nullptr);

  std::string m_strTolerance = "0.002";  // as typed, inches (millimetres in a metric document)
  int m_nJoinMethod = 0;                 // 0 fuzzy, 1 intersection
  int m_bDisplayMarkers = 1;
  int m_bFillClosed = 0;
  // After OK: the tolerance in thousandths of the unit and in
  // micro-inches, and the layer for the open-boundary markers (0: none free).
  int m_nTolerance = 2;
  double m_dTolerance = 2000.0;
  int m_nMarkerLayer = 0;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(ui::CDataExchange* pDX) override;
  void OnOK() override;

 private:
  COrvaneDoc* m_pDoc;
};

}  // namespace vorplex
