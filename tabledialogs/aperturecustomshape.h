// The Special Aperture Definition dialog of one row of the Apertures
// dialog: a standard aperture turned by whole degrees, or a RoundRect with
// its own corner radius, a Target with its rings and ring width, a Thermal
// with its spokes and spoke width.  OK with anything but the standard
// parameters stores the shape as the slot's custom definition in the
// active document, under a "CM_" name that holds the parameters.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

namespace vorplex {

class CApertureSpecial : public ui::CDialog {
 public:
  explicit CApertureSpecial(ui::CWnd* pParent = nullptr);

  // Set by the caller.
  int m_nShape = 0;  // shape choice of the row; 0 Custom (may hold a "CM_" name)
  int m_nSlot = 0;
  int m_bMetric = 0;
  int m_bMils = 0;
  std::string m_strName;  // after OK: the new name, empty when nothing was made
  std::string m_strSize;
  double m_dSizeX = 0.0;  // display unit
  double m_dSizeY = 0.0;

  // Exchanged with the controls.
  int m_nRotation = 0;
  std::string m_strCount = "0";
  std::string m_strWidth = "0";
  std::string m_strCountLabel;
  std::string m_strWidthLabel;
  std::string m_strHeading;

  // Stores the slot's definition and sets m_strName (and m_nShape to 0).
  void BuildSpecialAperture();

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(ui::CDataExchange* pDX) override;

 private:
  void OnKillFocusRotation();
  // The display unit of the sizes: 0 inch, 1 mils, 2 millimetres.
  int Unit() const;
  // The Target's standard ring width in the display unit.
  double StandardRingWidth() const;
  bool m_bBusy = false;
};

}  // namespace vorplex
