// CModify: the Modify/Change dialog of the Edit menu (a new D-code, or a
// shape and size made into one, and a new layer for the selection).
#pragma once

#include <string>

#include "platform/ui/dialog.h"
#include "view/orvaneview.h"

namespace vorplex {

class COrvaneDoc;

class CModify : public ui::CDialog {
 public:
  explicit CModify(COrvaneDoc& doc, ui::CWnd* pParent = nullptr);

  int m_nNewDcode = 0;  // results: 0 keep
  int m_nNewLayer = 0;
  int m_bUseDcode = 1;
  std::string m_strAperture;
  std::string m_strShape;
  std::string m_strSize;
  std::string m_strLayer;

  // The shapes the shape list offers, in order.
  static const char* const kShapes[12];

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(ui::CDataExchange* pDX) override;
  void OnOK() override;

 private:
  void EnableChoice(bool bUseDcode);
  void OnSizeLeft();

  COrvaneDoc& m_doc;
};

// Installs CModify and CEditArray as the view's Modify/Change and Array
// dialogs.
void InstallEditDialogs();

}  // namespace vorplex
