// The Layer Control dialog: one grid row per named layer of the active
// document (number, name, type, draw and flash colour, on, lock, delete).
// The grid is the only working copy: Apply, OK and View Layer Order write
// it into the document; Cancel keeps what an earlier Apply wrote.
#pragma once

#include <string>

#include "platform/types.h"
#include "platform/ui/dialog.h"

namespace vorplex {

class COrvaneDoc;

class CLayerControl : public ui::CDialog {
 public:
  explicit CLayerControl(ui::CWnd* pParent = nullptr);

  // Grid columns (0-based; the row numbers of the layers are in kNumber).
  enum Column { kNumber, kName, kType, kDraw, kFlash, kOn, kLock, kDelete, kColumnCount };
  // " " (no type) and the layer type names, in the order the Type column offers them.
  static const char* const kLayerTypeChoices;

  // Palette numbers "1" to "14" of the colour swatches; any other text
  // gives red, any other colour "1".
  static COLORREF PaletteIndexToColor(const std::string& strIndex);
  static std::string ColorToPaletteIndex(COLORREF color);

  void FillLayerGrid();
  void ApplyLayerControl();

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void OnCellClicked();
  void OnHeaderRightClicked();
  void OnViewLayerOrder();
  void SetColorCell(int row, int col, COLORREF color, const std::string& index);

  COrvaneDoc* m_pDoc;
};

// Tables > Layers...: the dialog on the active document.
void LayerTableCommand();

}  // namespace vorplex
