// The fab drawing of the drill data: COrvaneDoc::CreateFabDrawing draws,
// on a new layer "FabLayer", a frame of a chosen sheet size with its title
// block, the PCB border with its overall dimensions, a drill symbol at
// every hole inside the border and a drill chart (one row per tool with
// holes: size, quantity, symbol, plating, comment).  The sheet size and
// the title block texts come from CCreateFab (286), which keeps them in
// the profile section "BuildFab".
//
// The drawing is laid out in mils; the symbols are the "FabSymbol<n>"
// entries of fabsym.lib in the program folder (a Target where the library
// has none).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/types.h"
#include "platform/ui/dialog.h"

namespace vorplex {

class COrvaneDoc;

// The frame of sheet size n (0 A to 4 E), width x height in mils; false
// for any other n.
bool FabSheetSize(int n, int* pWidth, int* pHeight);

// The local date of the title block (LocalNow).  Tests set a clock of their own; an
// empty function restores the system's.
struct FabDate {
  int month = 1, day = 1, year = 1970;
};
void SetFabDrawingClock(std::function<FabDate()> clock);
FabDate FabDrawingToday();

// The five title block texts, top line first: "Company:  ...",
// "Contact:  ...", "P/N:  ...", "Date:  m/d/y\n" and "Units:  Inches" or
// "Units:  Metric(mm)".
struct FabTitleBlock {
  std::string company, contact, partNumber;
};
std::vector<std::string> FabTitleTexts(const FabTitleBlock& info, const FabDate& date, int nUnits);

// The symbol library's file name in the program folder.
inline constexpr const char* kFabSymbolLibrary = "fabsym.lib";

class CCreateFab : public ui::CDialog {
 public:
  static constexpr unsigned IDD = 286;
  explicit CCreateFab(ui::CWnd* pParent = nullptr);

  int m_nSize = 0;  // 0 A .. 4 E
  std::string m_strXDim, m_strYDim;
  std::string m_strCompany, m_strContact, m_strPartNumber;
  CRect m_rectFrame;         // mils, computed on OK
  int m_nExtentsLayer = 0;   // the extents slot measured on OK (0: all layers)
  COrvaneDoc* m_pDocument = nullptr;  // the document drawn on (null: the active one)

 protected:
  void DoDataExchange(ui::CDataExchange* pDX) override;
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  const COrvaneDoc* Document() const;
};

}  // namespace vorplex
