// The aperture list writer: the document's aperture table as the text list
// that goes with an RS-274-D file.
#include <string>

#include "document/orvanedoc.h"
#include "gerber/aptlist.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/strings.h"
#include "platform/ui/uihost.h"

namespace vorplex {

// Builds the aperture list as one string with plain line feeds, then turns them into CR LF and
// writes the file in a single call. An optional header text goes first, then the format and units
// lines, then a row for each slot that has a shape or serves a polygon fill. The flag here is set
// to 1 when a "Custom" row is added, and nothing in this code sets it back to 0.
int g_bCustomApertureListed = 0;

namespace {

// The header text of the program folder's APTHEAD.TXT (any case of the
// name), as a text-mode read gives it; false when there is none.
bool ReadHeaderText(std::string& text) {
  std::string path = FindFileNoCase(PathToNative(GetProfileString("PrefGeneral", "Path", "")), "APTHEAD.TXT");
  if (path.empty()) return false;
  std::string raw;
  if (!ReadFileBytes(path, raw)) return false;
  text.clear();
  text.reserve(raw.size());
  for (size_t i = 0; i < raw.size(); ++i) {
    // Only the CR of a CR LF pair is dropped, so the header has the same line ends as the rest of
    // the text before ToCrLf runs.
    if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
    text += raw[i];
  }
  return true;
}

}  // namespace

void COrvaneDoc::WriteApertureList(const std::string& strFile) {
  std::string t;
  std::string header;
  if (ReadHeaderText(header)) t += header + "\n\n";
  t += "Vorplex 2000   Aperture List\n";
  t += StrFormat("\nFormat:  %d.%d", m_nIntDigits, m_nDecimals);
  if (m_nZeroSuppression == 0) t += "\nZero Suppression:  Leading";
  if (m_nZeroSuppression == 1) t += "\nZero Suppression:  Trailing";
  if (m_nZeroSuppression == 2) t += "\nZero Suppression:  None (Explicit Decimal)";
  if (m_nCoordMode == 0) t += "\nType:  Absolute";
  if (m_nCoordMode == 1) t += "\nType:  Incremental";
  // Turns stored sizes into list units: a stored 600 prints as 0.0600 in inches, or as 1.5240 in
  // mm with the factor 0.00254.
  double factor = 0.0001;
  // The built-in wizard templates search for this units text and then pass over three lines, so
  // the wording and the lines up to the hyphens must stay in step with MakeBuiltInText.
  if (m_nUnits == 0) {
    t += "\nUNITS: English (In.)\n     ";
  } else {
    t += "\nUNITS: Metric (mm)\n     ";
    factor = 0.00254;
  }
  t += "\nDCODE:\t\tTYPE:\t\t   X  :  Y\tBLOCK/CUSTOM:";
  t += "\n" + std::string(56, '-');
  for (int slot = 0; slot < kUsedApertureSlots; ++slot) {
    const std::string& shape = m_astrApertureShape[static_cast<size_t>(slot)];
    const int dcode = slot + 10;
    if (shape == "Custom") {
      t += StrFormat("\n%d\t\t%s\t\t0.0000:0.0000\t%s", dcode, shape.c_str(), GetCustomApertureName(slot).c_str());
      g_bCustomApertureListed = 1;
    } else if (!shape.empty()) {
      t += StrFormat("\n%d\t\t%s\t\t%.4f:%.4f\t%s", dcode, shape.c_str(), m_pApertureSize[slot].x * factor,
                     m_pApertureSize[slot].y * factor, GetCustomApertureName(slot).c_str());
    } else if ((m_nPolygonFillState == 1 || m_nPolygonFillState == 2) &&
               (dcode == m_anPolygonFillDcode[0] || dcode == m_anPolygonFillDcode[1])) {
      // Only a slot without a shape gets here; the size is a fixed 0.001 in either unit.
      t += StrFormat("\n%d\t\t%s\t\t%.4f:%.4f", dcode, "Poex", 0.001, 0.001);
    } else if (m_nPolygonFillState == 2 && (dcode == m_anPolygonVoidDcode[0] || dcode == m_anPolygonVoidDcode[1])) {
      t += StrFormat("\n%d\t\t%s\t\t%.4f:%.4f", dcode, "Poin", 0.001, 0.001);
    }
  }
  // An empty name goes straight to the message, which is the only sign of failure, as the method
  // returns nothing.
  if (strFile.empty() || !WriteFileAtomic(PathToNative(strFile), ToCrLf(t)))
    ui::AfxMessageBox("PLEASE NOTE:\nCannot Write to Aperture File!\nFile Name: " + strFile, ui::MB_OK);
}

}  // namespace vorplex
