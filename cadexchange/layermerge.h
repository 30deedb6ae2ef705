// The Merge DXF Layers dialog: up to 50 composite layers, ten rows at a
// time beside a scroll bar.  Each row holds a composite's name; its
// numbered button opens the Composite Merge dialog to choose the drawing
// layers, their polarity and spread.  The definitions are
// DxfMergeDefinition texts.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/ui/dialog.h"

namespace vorplex {

class CLayerMerge : public ui::CDialog {
 public:
  explicit CLayerMerge(ui::CWnd* pParent = nullptr);

  static constexpr int kEntries = 50;
  static constexpr int kRows = 10;
  static constexpr int kLastScroll = kEntries - kRows;  // 40

  // The drawing layers offered: an empty entry first, then the names.
  std::vector<std::string> m_astrDxfLayers;
  // Entries 1..50 (entry 0 unused): the composite names and definitions.
  std::vector<std::string> m_astrNames;
  std::vector<std::string> m_astrDefinitions;
  int m_nScroll = 0;  // the first row shows entry m_nScroll + 1

 protected:
  void DoDataExchange(ui::CDataExchange* pDX) override;
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void RefreshRows();
  void StoreRows();
  void OnVScroll();
  void OnRowKillFocus(int k);
  void OnRowButton(int k);

  std::array<std::string, kRows> m_astrRowText;
  std::array<std::string, kRows> m_astrRowNumber;
};

}  // namespace vorplex
