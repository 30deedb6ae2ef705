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

class CDxfWizard : public ui::CDialog {
 public:
  explicit CDxfWizard(DxfImporter& importer, ui::CWnd* pParent = nullptr);

  static constexpr int kSkip = 4;

  // The layer row each drawing kind gives every layer (0..3).
  static DxfLayerRow PresetRow(int nType);
  // The selection as the import reads it (after OK with types 0..3).
  DxfImportSelection Selection() const;

  int m_nType = 3;   // radio 2152..2156
  int m_nUnits = 0;  // combo 2159
  int m_bFill = 1;   // check 2160
  std::vector<std::string> m_astrLayerNames;  // drawing table order
  std::vector<std::string> m_astrLayerFlags;
  std::vector<std::string> m_astrLayerRows;
  std::vector<std::string> m_astrBlockNames;
  std::vector<std::string> m_astrApertureBlocks;
  std::vector<std::string> m_astrMergeDefinitions;
  std::vector<std::string> m_astrStyleFonts;

 protected:
  void DoDataExchange(ui::CDataExchange* pDX) override;
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  DxfImporter& m_importer;
};

}  // namespace vorplex
