// The DXF/DWG import dialog: the drawing's layers in a grid (switched on
// or off, with their conversions), the units and scale, the binding of
// blocks to apertures, the advanced options, the layer merge and the
// settings files.  It reads the open drawing of its importer; after OK its
// members are the selection the import runs with.
#pragma once

#include <string>
#include <vector>

#include "cadexchange/dxfimport.h"
#include "platform/ui/dialog.h"

namespace vorplex {

class COrvaneDoc;
class CApertures;

// The layer grid: column 0 a check box captioned with the layer name, then
// FCB, OWP, FRD and FRS; one row per drawing layer.
class CGridDxf {
 public:
  static constexpr int kColumns = 5;
  // Sets the columns, their tooltips and `rows` empty rows.
  static void Initialise(ui::DialogWindow& w, int id, int rows);
  // One row per layer: the name switched on, FCB, OWP and FRD as given,
  // FRS 0.
  static void SetLayers(ui::DialogWindow& w, int id, const std::vector<std::string>& names, int nFillClosed,
                        int nOutPoly, int nFlashRound);
  // Appends one row: the name switched on and the four conversions.
  static void AppendLayer(ui::DialogWindow& w, int id, const std::string& name, int nFillClosed, int nOutPoly,
                          int nFlashRound, int nFrs);
  // The right button on the header of column `col`: every row takes the
  // negation of row 0's value.
  static void HeaderRightClick(ui::DialogWindow& w, int id, int col);
  // The DxfLayerRow of a row: FCB, OWP, "0" for Pec, FRD and FRS as the
  // cells hold them.
  static std::string LayerRow(const ui::DialogWindow& w, int id, int row);
};

// The DxfLayerRow text "%s,%s,0,%s,%s" of four cell texts.
std::string FormatGridLayerRow(const std::string& fcb, const std::string& owp, const std::string& frd,
                               const std::string& frs);

// A size text "X:Y" of the Apertures dialog in ten-thousandths of an inch
// (x 393.7 for unit indices 1, 2 and 4, x 10000 otherwise, cut to whole
// numbers), with Y = X for Round, Square, Target and Octagon and the
// larger first for Donut and Thermal.  False when the text does not hold
// two numbers or a size is out of what an int keeps.
bool ParseDxfApertureSize(const std::string& text, int nUnits, const std::string& shape, int* pX, int* pY);

// Fills a combo box with the drawing units "Inches" .. "microinch" (the
// unit index order).
void FillDxfUnitsCombo(ui::DialogWindow& w, int id);

// Unit indices whose drawings are metric (mm., cm., microns).
inline bool IsMetricDxfUnits(int nUnits) { return nUnits == 1 || nUnits == 2 || nUnits == 4; }

class COpenDXF : public ui::CDialog, public DxfSelectionMembers {
 public:
  explicit COpenDXF(DxfImporter& importer, ui::CWnd* pParent = nullptr);

  static constexpr int kMaxLayersOn = 50;

  // Selection(): the members as the import reads them (after OK); the
  // layer rows are built at OK, the unit index is combo 1566, the scale
  // edit 1567.
  int m_bHideWizard = 0;          // check 2161
  std::string m_strTotal;          // static 1647
  std::string m_strPath;
  std::string m_strFileName;
  int m_nWriteMergeOnly = 1;  // WRITE_MERGE_ONLY of the settings file

  // Takes the controls, sets each layer's flag from its grid row ("ON"
  // unless the box reads "0") and returns how many are on.
  int CountLayersOn();
  // The layer rows from the grid.
  void BuildLayerRows();
  // File > Save DXF/DWG Settings... and File > Open DXF/DWG Settings...
  // (a *.vds file through the file dialogs).
  void SaveDxfSettings();
  void OpenDxfSettings();

 protected:
  void DoDataExchange(ui::CDataExchange* pDX) override;
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void OnApertures();
  void OnOptions();
  void OnMergeLayers();
  void OnOpenApertureFile();
  void OnTakeControls();
  void OnHeaderRightClick();
  // The D-code slots as the Apertures dialog left them, into the
  // document's table and the block bindings.
  void TakeApertures(const CApertures& dlg);

  DxfImporter& m_importer;
  COrvaneDoc& m_doc;
};

}  // namespace vorplex
