// The Special Aperture Definition dialog: opening a row (and a "CM_" name
// again), the set-up per shape, the test for standard parameters on OK and
// the definition it stores.
#include "tabledialogs/aperturecustomshape.h"

#include <algorithm>
#include <cmath>

#include "document/orvanedoc.h"
#include "gerber/customaperturename.h"
#include "platform/format.h"
#include "resources/resource.h"

namespace vorplex {

namespace {

constexpr const char* kNoSpecialMessage = "Custom Aperture: %s \n\nDoesn't contain any Special Aperture Definitions!";

// A text read as a number; 0 when it does not start with one.
double NumberOf(const std::string& text) { return AsciiToDouble(text.c_str()); }

// Infinities and NaN become 0 before the clamp, and the limits fit a 32-bit long, so the cast is
// defined for every input.
long TruncToLong(double v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<long>(std::clamp(v, -2e9, 2e9));
}

// Shape choices whose only setting here is the rotation; at 0 degrees they are plain standard
// apertures.
bool HasNoParameters(int shape) { return shape == 1 || shape == 3 || shape == 4 || shape == 9 || shape == 10; }

}  // namespace

CApertureSpecial::CApertureSpecial(ui::CWnd* pParent) : CDialog(res::IDD_APERTURESPECIAL, pParent) {
  OnControl(res::IDC_SPECIAL_ROTATION, ui::ControlEvent::kKillFocus, [this] { OnKillFocusRotation(); });
}

int CApertureSpecial::Unit() const { return m_bMetric ? 2 : (m_bMils ? 1 : 0); }

// OnInitDialog offers this value and OnOK compares against it. It has at most four decimals in
// each unit, so the "%.4f" text shown in the field loses no digits.
double CApertureSpecial::StandardRingWidth() const {
  const int unit = Unit();
  return unit == 2 ? 0.19 : (unit == 1 ? 7.5 : 0.0075);
}

void CApertureSpecial::DoDataExchange(ui::CDataExchange* pDX) {
  ui::DDX_Text(pDX, res::IDC_SPECIAL_ROTATION, m_nRotation);
  ui::DDV_MinMaxInt(pDX, m_nRotation, 0, 360);
  ui::DDX_CBString(pDX, res::IDC_SPECIAL_COUNT, m_strCount);
  ui::DDX_Text(pDX, res::IDC_SPECIAL_WIDTH, m_strWidth);
  ui::DDX_Text(pDX, res::IDC_SPECIAL_COUNTLABEL, m_strCountLabel);
  ui::DDX_Text(pDX, res::IDC_SPECIAL_WIDTHLABEL, m_strWidthLabel);
  ui::DDX_Text(pDX, res::IDC_SPECIAL_HEADING, m_strHeading);
}

// Works in two stages: a Custom row is first turned back into a shape choice with its parameters,
// then the fields are set up by that choice, the same way as for a new row.
bool CApertureSpecial::OnInitDialog() {
  CenterWindow();
  if (m_nShape == 0) {
    // A Custom row opens again only from a complete name of a known shape.
    SpecialApertureName parts;
    // Stays null both when the name cannot be parsed and when its code is unknown, so one message
    // covers both cases.
    const SpecialApertureShape* shape = nullptr;
    if (ParseSpecialApertureName(m_strName, parts)) shape = SpecialShapeByCode(parts.m_strCode);
    if (!shape) {
      ui::AfxMessageBox(StrFormat(kNoSpecialMessage, m_strName.c_str()));
      EndDialog(ui::IDCANCEL);
      return false;
    }
    m_nRotation = parts.m_nRotation;
    m_strCount = StrFormat("%d", parts.m_nCount);
    // The name holds ten-thousandths of an inch.
    const double w = static_cast<double>(parts.m_nWidth);
    // A stored width of 75 is shown as 0.0075 inch, 7.5 mils or 0.1905 mm. The sizes are converted
    // the same way, since the defaults below and BuildSpecialAperture expect them in the display
    // unit.
    switch (Unit()) {
      case 0:
        m_strWidth = StrFormat("%.4f", w / 10000);
        m_dSizeX = parts.m_dX / 10000;
        m_dSizeY = parts.m_dY / 10000;
        m_strSize = StrFormat("%.4lf:%.4lf", m_dSizeX, m_dSizeY);
        break;
      case 1:
        m_strWidth = StrFormat("%.1f", w / 10);
        m_dSizeX = parts.m_dX / 10;
        m_dSizeY = parts.m_dY / 10;
        m_strSize = StrFormat("%.1lf:%.1lf", m_dSizeX, m_dSizeY);
        break;
      default:
        m_strWidth = StrFormat("%.4f", w * 0.00254);
        m_dSizeX = parts.m_dX * 0.00254;
        m_dSizeY = parts.m_dY * 0.00254;
        m_strSize = StrFormat("%.4lf:%.4lf", m_dSizeX, m_dSizeY);
        break;
    }
    // Must be set before the lookup and the switch below, which both go by the choice number.
    m_nShape = shape->m_nChoice;
  }

  // The heading names the shape as the aperture table does.
  const SpecialApertureShape* shape = SpecialShapeByChoice(m_nShape);
  m_strHeading = StrFormat("DCode %d  %s  %s", m_nSlot + 10, shape ? shape->m_pszShape : "", m_strSize.c_str());
  ui::DialogWindow* w = Window();
  bool showWidth = true, showCount = true;
  switch (m_nShape) {
    case 8:
      showCount = false;
      m_strCountLabel.clear();
      m_strWidthLabel = "Corner Radius:";
      m_strCount = "0";
      // The exact text "0" is the initial value and marks a width not yet given. A width read from
      // a name carries decimals, such as "0.0000", and is therefore kept.
      if (m_strWidth == "0") m_strWidth = StrFormat("%.4f", std::min(m_dSizeX, m_dSizeY) / 4);
      break;
    case 11:
      for (const char* item : {"1", "2", "3", "4"})
        if (w) w->AddString(res::IDC_SPECIAL_COUNT, item);
      m_strCountLabel = "# of Rings:";
      m_strWidthLabel = "Ring/Cross Width:";
      if (m_strCount == "0") m_strCount = "1";
      if (m_strWidth == "0") m_strWidth = StrFormat("%.4f", StandardRingWidth());
      break;
    case 12:
      for (const char* item : {"2", "4"})
        if (w) w->AddString(res::IDC_SPECIAL_COUNT, item);
      m_strCountLabel = "# of Spokes:";
      m_strWidthLabel = "Width of Spokes:";
      if (m_strCount == "0") m_strCount = "4";
      // Half the difference of the two sizes: 0.1 and 0.07 give spokes 0.015 wide.
      if (m_strWidth == "0") m_strWidth = StrFormat("%.4f", std::fabs(m_dSizeX - m_dSizeY) / 2);
      break;
    default:
      // Diamond, Oblong, Octagon, Rect, Square: a rotation only.
      showWidth = showCount = false;
      m_strCountLabel.clear();
      m_strWidthLabel.clear();
      m_strCount = "0";
      m_strWidth = "0";
      break;
  }
  ShowDlgItem(res::IDC_SPECIAL_WIDTH, showWidth);
  ShowDlgItem(res::IDC_SPECIAL_COUNT, showCount);
  AttachBitmapButton(ui::IDOK, res::IDB_OK);
  AttachBitmapButton(ui::IDCANCEL, res::IDB_CANCEL);
  return CDialog::OnInitDialog();
}

void CApertureSpecial::OnKillFocusRotation() {
  // The prompt of a bad rotation moves the focus again: one check at a time.
  if (m_bBusy || IsEnded()) return;
  m_bBusy = true;
  UpdateData(true);
  m_bBusy = false;
}

// Sorts the result into two outcomes. Standard parameters leave m_nShape as it is and empty the
// name; anything else goes through BuildSpecialAperture, which sets a name and turns the row into
// a Custom one.
void CApertureSpecial::OnOK() {
  if (m_bBusy) return;
  // A message shown during validation can move the focus; the flag keeps OnKillFocusRotation from
  // starting a second check meanwhile.
  m_bBusy = true;
  const bool valid = UpdateData(true);
  m_bBusy = false;
  if (!valid) return;
  bool standard = false;
  // Any rotation makes the aperture special, whatever the other fields hold.
  if (m_nRotation == 0) {
    const double width = NumberOf(m_strWidth);
    switch (m_nShape) {
      // A 0.1 by 0.06 inch shape counts as standard with a radius of 0.015, a quarter of the
      // shorter side.
      case 8: standard = width == std::min(m_dSizeX, m_dSizeY) / 4; break;
      case 11: standard = width == StandardRingWidth() && m_strCount == "1"; break;
      case 12: standard = width == std::fabs(m_dSizeX - m_dSizeY) / 2 && m_strCount == "4"; break;
      default: standard = HasNoParameters(m_nShape); break;
    }
  }
  if (standard) m_strName.clear();
  else BuildSpecialAperture();
  EndDialog(ui::IDOK);
}

void CApertureSpecial::BuildSpecialAperture() {
  const SpecialApertureShape* shape = SpecialShapeByChoice(m_nShape);
  // With an unknown choice the name is emptied, the document is not touched and m_nShape keeps its
  // value.
  if (!shape) {
    m_strName.clear();
    return;
  }
  const double count = std::trunc(NumberOf(m_strCount));
  const double width = NumberOf(m_strWidth);
  // The name holds ten-thousandths of an inch in every display unit;
  // millimetres are rounded, as their conversion is not exact.
  auto nameUnits = [this](double v) -> long {
    switch (Unit()) {
      case 0: return TruncToLong(v * 10000);
      case 1: return TruncToLong(v * 10);
      default: return TruncToLong(std::round(v / 25.4 * 10000));
    }
  };
  SpecialApertureName parts;
  parts.m_strCode = shape->m_pszCode;
  parts.m_nRotation = m_nRotation;
  parts.m_nCount = static_cast<int>(std::clamp(count, -1e9, 1e9));
  parts.m_nWidth = nameUnits(width);
  parts.m_dX = static_cast<double>(nameUnits(m_dSizeX));
  parts.m_dY = static_cast<double>(nameUnits(m_dSizeY));
  m_strName = FormatSpecialApertureName(parts);
  // From here on the row is a Custom one, which OnInitDialog reopens by parsing the name just
  // built.
  m_nShape = 0;
  // The macro takes inches.
  const double toInch = Unit() == 0 ? 1.0 : (Unit() == 1 ? 0.001 : 1.0 / 25.4);
  // The order is rotation, count, width. The width comes from the entered text and not from the
  // whole units in the name: 0.19 mm goes in as about 0.00748 inch although the name holds 75.
  const double params[3] = {static_cast<double>(m_nRotation), count, width * toInch};
  // Without an active document the name is still set, but no definition is stored.
  if (COrvaneDoc* doc = GetActiveOrvaneDoc())
    doc->ShapeToMacro(m_strName, m_nSlot, parts.m_strCode, m_dSizeX * toInch, m_dSizeY * toInch, params, 0);
}

}  // namespace vorplex
