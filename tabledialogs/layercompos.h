// The Composite Merge dialog: the name of the layer to build, whether the
// composite is negative, and up to 50 rows of source layer, dark or clear
// and spread, eight rows visible at a time.  The dialog edits and checks
// the definition only; its caller builds the layer.
#pragma once

#include <array>
#include <string>

#include "platform/ui/dialog.h"

namespace vorplex {

class CLayerCompos : public ui::CDialog {
 public:
  explicit CLayerCompos(ui::CWnd* pParent = nullptr);

  static constexpr int kRows = 50;
  static constexpr int kVisible = 8;
  static constexpr int kLastScroll = kRows - kVisible;  // 42
  static constexpr int kNegative = 51;                  // m_anClear entry of the composite's polarity

  std::string m_strNewLayer;
  int m_nScrollPos = 0;  // first visible row - 1
  // Entries 1..50: 1 clear, 0 dark; entry 51: 1 negative composite.
  std::array<int, 52> m_anClear{};
  // Entries 1..50 after OK: growth of the full width, 0.0001 inch.
  std::array<int, 51> m_anSpread{};
  // 0 Build Composite, 1 layer merge of the drawing import, 2 Modify Composite.
  int m_nMode = 1;
  // The choices of every row (entry 0 always offered, the others when set).
  std::array<std::string, 51> m_aLayerList;
  std::array<std::string, 51> m_aRowSpread;
  std::array<std::string, 51> m_aRowLayer;
  // Mode 0 after OK: the layer number of the "L%d: " entry a row chose,
  // 0 for a row whose text is no list entry.
  std::array<int, 51> m_anRowLayerNumber{};

  // Line and page steps, or the thumb's place, from scroll position `pos`.
  static int ScrollTarget(int pos, ui::ScrollCode code, int thumb, int page, int last);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(ui::CDataExchange* pDX) override;

 private:
  void SaveRows();
  void RefreshRows();
  void OnClearRow(int k);
  void OnNegative();
  void OnRowLayerChange(int k);
  void OnVScroll();
  int CountUsedRows(std::array<std::string, 51>& rows, std::array<int, 51>& numbers) const;

  std::array<std::string, kVisible> m_astrNumber;
  std::array<std::string, kVisible> m_astrSpread;
  std::array<std::string, kVisible> m_astrLayer;
};

}  // namespace vorplex
