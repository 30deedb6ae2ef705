// The small layer choice dialogs: Select Layers to Merge (a list of layers
// to pick, with the merged layer's name in merge mode), Scale Layer X,Y
// (X and Y percentages per layer, ten rows at a time) and Set Layers
// ON/OFF (a typed list of layer numbers and ranges).
#pragma once

#include <array>
#include <string>

#include "platform/ui/dialog.h"

namespace vorplex {

class CMultiSelect : public ui::CDialog {
 public:
  explicit CMultiSelect(ui::CWnd* pParent = nullptr);

  // The caller's text for layer n at index n; an empty entry is not listed.
  std::array<std::string, 51> m_astrLayerNames;
  // After OK: the chosen layer numbers in list order (-1 for a line that
  // gives none) and how many lines were chosen.
  std::array<int, 51> m_anSelected{};
  int m_nSelected = 0;
  int m_bMergeMode = 1;  // 1: the merged layer's name is asked too
  std::string m_strNewLayer;
  std::string m_strNewLayerLabel;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(ui::CDataExchange* pDX) override;
};

class CScaleLayer : public ui::CDialog {
 public:
  explicit CScaleLayer(ui::CWnd* pParent = nullptr);

  static constexpr int kRows = 10;
  static constexpr int kLastTop = 40;

  // Row label of layer n at index n; an empty label is not offered.
  std::array<std::string, 51> m_astrLayer;
  std::array<std::string, 51> m_astrScaleX;  // percent, as typed
  std::array<std::string, 51> m_astrScaleY;
  // After OK: the factors (percent / 100).
  std::array<double, 51> m_adScaleX;
  std::array<double, 51> m_adScaleY;
  int m_nTopLayer = 0;  // row k (1..10) shows layer m_nTopLayer + k

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void FillRows();
  void StoreRow(int k);
  void OnVScroll();
};

class CKillLayers : public ui::CDialog {
 public:
  explicit CKillLayers(ui::CWnd* pParent = nullptr);

  int m_bOn = 0;  // 1: the layers are switched on
  // Numbers and ranges separated by commas, "!" excluding; blank = all.
  std::string m_strLayers;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(ui::CDataExchange* pDX) override;
};

}  // namespace vorplex
