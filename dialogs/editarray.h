// CEditArray: the Array dialog (columns and rows of copies of the
// selection, or one step-and-repeat definition); the step-and-repeat tools
// open it in modify mode to edit an existing definition.
#pragma once

#include "dialogs/arraysteps.h"
#include "platform/ui/dialog.h"

namespace vorplex {

// The panel a preview paints, in the document's units.
struct PanelLayout {
  double m_dSheetX = 0.0, m_dSheetY = 0.0;
  double m_dImageX = 0.0, m_dImageY = 0.0;
  double m_dMarginX = 0.0, m_dMarginY = 0.0;
  double m_dGapX = 0.0, m_dGapY = 0.0;
  double m_dPitchX = 0.0, m_dPitchY = 0.0;
  int m_nCountX = 0, m_nCountY = 0;
  int m_bNoSheet = 0;  // 1: the sheet outline in the background colour
};

// The panel preview as the Array dialog opens it (the fabrication tools
// install it); with none installed "&PreView..." is disabled.
class PanelPreviewDialog {
 public:
  virtual ~PanelPreviewDialog() = default;
  virtual void Run(const PanelLayout& layout) = 0;
};
PanelPreviewDialog* GetPanelPreviewDialog();
void SetPanelPreviewDialog(PanelPreviewDialog* pDialog);

// The layout "&PreView..." shows for the dialog's values: Gap spacing
// takes the typed gaps and pitches of gap + image, Distance spacing the
// typed distances as pitches and pitch - image as gaps.
PanelLayout ArrayPanelLayout(const ArraySettings& s);

class CEditArray : public ui::CDialog, public ArraySettings {
 public:
  explicit CEditArray(ui::CWnd* pParent = nullptr);

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(ui::CDataExchange* pDX) override;
  void OnOK() override;

 private:
  void EnableSpacing(int nSpacing);
  void OnPreview();
};

}  // namespace vorplex
