// The settings dialogs of the fill, outline, spread and epoxy tools: each
// loads its defaults from the profile when it opens, checks the values on
// OK, writes the profile and leaves its results in public members for the
// tool's worker.
#pragma once

#include <string>
#include <vector>

#include "document/targetlayer.h"
#include "platform/ui/dialog.h"

namespace vorplex {

class COrvaneDoc;

// The outline D-code of a Vector to Outline choice (index into the D-code
// list, the entry's text): "Polygon" a "Poex" aperture, an aperture entry
// its D-code when it lies in 10..1000, everything else a Round aperture of
// 0.005 in (0.127 mm); apertures are found or added.  0 when none can be.
int OutlineDcodeOf(COrvaneDoc& doc, int nIndex, const std::string& strEntry);

// Fill Boundaries... (profile "VectFill").
class CVectorFill : public ui::CDialog {
 public:
  explicit CVectorFill(ui::CWnd* pParent = nullptr);
  int m_nTargetLayer = 0;
  int m_nToolDcode = 0;
  int m_bDeleteOld = 1;
  int m_nLayerChoice = 0;
  int m_bSingleOffset = 1;
  int m_bSingleTool = 1;
  int m_bSnake = 0;
  std::string m_strToolSize = "0.005";  // document units

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(ui::CDataExchange* pDX) override;
  void OnOK() override;
};

// Vector to Outline... (profile "Vect2Out").
class CVect2Out : public ui::CDialog {
 public:
  explicit CVect2Out(ui::CWnd* pParent = nullptr);
  int m_nTargetLayer = 0;
  int m_nOutlineDcode = 0;
  int m_bDeleteOld = 0;
  int m_nMode = 2;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(ui::CDataExchange* pDX) override;
  void OnOK() override;
};

// Spread / Reduce Sizes... (profile "Spread").
class CSpread : public ui::CDialog {
 public:
  explicit CSpread(ui::CWnd* pParent = nullptr);
  std::string m_strSize = "0.000";  // per side, document units, negative to reduce
  int m_bDeleteOld = 1;
  std::string m_strLayerChoice;
  std::string m_strSizeLabel;
  int m_nTargetLayer = 0;
  double m_dSizeDelta = 0.0;  // growth of every size, ten-thousandths of an inch

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(ui::CDataExchange* pDX) override;
  void OnOK() override;
};

// Add Epoxy Bars... (profile "Epoxy"; the worker reads the profile).
class CEpoxy : public ui::CDialog {
 public:
  explicit CEpoxy(ui::CWnd* pParent = nullptr);
  int m_nTargetLayer = 0;
  int m_bDeleteOld = 0;
  std::string m_strLengthFactor;  // percent
  std::string m_strWidthFactor;   // percent
  std::string m_strTolerance;     // inches
  std::string m_strLayerChoice;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(ui::CDataExchange* pDX) override;
  void OnOK() override;
};

}  // namespace vorplex
