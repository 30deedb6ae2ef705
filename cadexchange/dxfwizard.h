// The DXF/DWG import wizard: the kind of drawing and its units.  For the
// four drawing kinds OK presets every layer's conversion and the DXFIn
// options and the import runs without the import dialog; "Skip Wizard"
// hands over to the import dialog.
#pragma once

#include <string>
#include <vector>

#include "cadexchange/dxfimport.h"
#include "platform/ui/dialog.h"

namespace vorplex {

class CDxfWizard : public ui::CDialog, public DxfSelectionMembers {
 public:
  explicit CDxfWizard(DxfImporter& importer, ui::CWnd* pParent = nullptr);

  static constexpr int kSkip = 4;

  // The layer row each drawing kind gives every layer (0..3).
  static DxfLayerRow PresetRow(int nType);
  // Selection(): the members as the import reads them after OK with types
  // 0..3: layers in the drawing's table order, the unit index of combo
  // 2159, scale "1.0", no merge and no aperture blocks.
  int m_nType = 3;  // radio 2152..2156
  int m_bFill = 1;  // check 2160

 protected:
  void DoDataExchange(ui::CDataExchange* pDX) override;
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  DxfImporter& m_importer;
};

}  // namespace vorplex
