// The aperture list reader: a foreign aperture list read line by line
// through a wizard template into the aperture table, special apertures
// made from a shape with a rotation or a third size, and the search for
// the template that reads a list.
#include <algorithm>
#include <cmath>
#include <vector>

#include "document/orvanedoc.h"
#include "gerber/aptwizard.h"
#include "gerber/reader/macro.h"
#include "gerber/customaperturename.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "platform/ui/uihost.h"

namespace vorplex {

namespace {

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Truncation toward zero that stays defined for any double.
long SafeTrunc(double v) {
  // NaN is the one value unequal to itself. Converting it, or a value beyond the range of long, is
  // undefined, so NaN gives 0 and the limits stay below 2147483647, which fits even a 32-bit long.
  if (!(v == v)) return 0;
  if (v > 2e9) return 2000000000L;
  if (v < -2e9) return -2000000000L;
  return static_cast<long>(v);
}

// The D-code of an aperture number (tag A).
long DcodeOfApertureNumber(double v) {
  // Whole numbers from 1 up map one to one: 1-10 give 10-19, 13-22 give 20-29, 25-64 give 30-69,
  // the four left out (11, 12, 23, 24) give 70-73, and 65 goes on at 74. A 0 comes back as 0,
  // which the caller turns into slot -10 and rejects.
  if (v >= 1 && v <= 10) return SafeTrunc(v + 9);
  if (v == 11) return 70;
  if (v == 12) return 71;
  if (v >= 13 && v <= 22) return SafeTrunc(v + 7);
  if (v == 23) return 72;
  if (v == 24) return 73;
  if (v >= 25 && v <= 64) return SafeTrunc(v + 5);
  if (v >= 65) return SafeTrunc(v + 9);
  return SafeTrunc(v);
}

// Leading white space removed, then only the codes 9 to 126 kept.
std::string CleanLine(const std::string& raw) {
  size_t i = 0;
  while (i < raw.size() && IsSpace(raw[i])) ++i;
  std::string out;
  out.reserve(raw.size() - i);
  for (; i < raw.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(raw[i]);
    if (c >= 9 && c <= 126) out += static_cast<char>(c);
  }
  return out;
}

// A run of white space counts as one separator, so no word is empty and a blank line gives an
// empty list.
std::vector<std::string> SplitWords(const std::string& s) {
  std::vector<std::string> w;
  size_t p = 0;
  while (p < s.size()) {
    while (p < s.size() && IsSpace(s[p])) ++p;
    size_t b = p;
    while (p < s.size() && !IsSpace(s[p])) ++p;
    if (p > b) w.push_back(s.substr(b, p - b));
  }
  return w;
}

bool IsBuiltInTemplate(const std::string& name) {
  return name == kBuiltInWizardInch || name == kBuiltInWizardMetric;
}

}  // namespace

// Sizes and dParam are in ten-thousandths of an inch, dRotation in degrees, and a dParam of 0
// means "not given". For a shape with a special code the macro text is left in m_strMacroText,
// where FindTransformedAperture looks for it after the call.
void COrvaneDoc::DefineSpecialAperture(int nSlot, const std::string& strShape, int nX, int nY, double dRotation,
                                       double dParam) {
  const SpecialApertureShape* special = SpecialShapeByName(strShape);
  if (!special) {
    // A shape without a special code becomes a plain aperture; rotation and parameter are dropped.
    SetAperture(nSlot, strShape, nX, nY, "");
    return;
  }
  const std::string code = special->m_pszCode;
  if (!std::isfinite(dRotation)) dRotation = 0;
  if (!std::isfinite(dParam)) dParam = 0;
  double count = 0;
  // Defaults for a missing parameter: sizes 400 and 200 give 50 here, a quarter of the smaller.
  // For TH below, sizes 800 and 600 give 100, half their difference.
  if (code == "RR" && dParam == 0) dParam = (nX < nY ? nX : nY) / 4.0;
  if (code == "TA" && dParam == 0) dParam = 75;
  if (code == "TH") {
    if (dParam == 0) dParam = std::fabs(static_cast<double>(nX) - nY) / 2.0;
    dRotation += 45;
    count = 4;
  }
  SpecialApertureName parts;
  parts.m_strCode = code;
  // The name takes whole numbers only, so 30.7 degrees is named as 30, while params passes on the
  // full value.
  parts.m_nRotation = static_cast<int>(SafeTrunc(dRotation));
  parts.m_nCount = 0;
  parts.m_nWidth = SafeTrunc(dParam);
  parts.m_dX = nX;
  parts.m_dY = nY;
  const std::string name = FormatSpecialApertureName(parts);
  const double params[3] = {dRotation, count, dParam * 0.0001};
  ShapeToMacro(name, nSlot, code, nX * 0.0001, nY * 0.0001, params, 1);
  SetAperture(nSlot, "Custom", nX, nY, m_strMacroText);
}

// Returns the error count, or 10 when the list can't be opened, the start text is not found or the
// user stops, and 12 when no aperture was read. The count is negative if the user chose to go on
// after ten errors. DetectWizardTemplate takes any result below 10 as success.
int COrvaneDoc::ReadApertureFile(const std::string& strTemplate, int nQuiet) {
  m_strImportErrorLog.clear();
  std::vector<char> defined(kApertureSlots, 0);
  if (m_strApertureListFile.empty()) return 10;
  TextPieceReader in;
  if (!in.Open(PathToNative(m_strApertureListFile))) return 10;

  LoadWizardTemplate(strTemplate);
  // Brings list values to ten-thousandths of an inch: 1 inch gives 10000, 50 thousandths give 500,
  // and 1 mm gives 393.7.
  double factor = m_nWizardUnits == 0 ? 10000.0 : (m_nWizardUnits == 1 ? 10.0 : 393.7);
  factor *= m_dWizardScale;

  std::string line;
  if (!m_strWizardText1.empty()) {
    bool found = false;
    while (in.Next(119, line)) {
      if (line.find(m_strWizardText1) != std::string::npos) {
        found = true;
        break;
      }
    }
    if (!found) return 10;
  }
  for (int i = 0; i < m_nWizardMoveToAdditional; ++i)
    if (!in.Next(119, line)) break;

  // The rules in matching order, with their compiled scans.
  const int ruleCount = std::max(0, std::min(m_nWizardTotalShapes, kWizardRules));
  std::vector<WizardScanMatcher> scans(static_cast<size_t>(ruleCount));
  for (int r = 0; r < ruleCount; ++r) scans[static_cast<size_t>(r)].Compile(m_astrWizardRules[2][static_cast<size_t>(r)]);

  int errors = 0, apertures = 0;
  bool stop = false;
  std::vector<double> values;
  // Ten errors end the read only while no aperture has been found; after the first one, errors are
  // just counted.
  while (errors < 10 || apertures > 0) {
    if (!in.Next(239, line) || stop) break;
    const std::string clean = CleanLine(line);
    // The line with the end text is still tried against the rules; the loop stops at the next
    // pass. It is not counted as an error if nothing matches.
    if (!m_strWizardText2.empty() && clean.compare(0, m_strWizardText2.size(), m_strWizardText2) == 0) stop = true;
    bool definedHere = false;
    for (int r = 0; r < ruleCount; ++r) {
      const size_t ri = static_cast<size_t>(r);
      const std::string& shape = m_astrWizardRules[0][ri];
      const std::string& ident = m_astrWizardRules[1][ri];
      if (ident.empty() || shape == "Custom" || clean.find(ident) == std::string::npos) continue;
      const int count = m_anWizardRules[ri];
      const WizardScanMatcher& scan = scans[ri];
      if (count < 2 || count > 7 || scan.NumberCount() != count || !scan.Match(clean, values)) continue;

      // The value -10 marks "not given" and lets the code below tell a missing size from a size of
      // 0.
      long slot = -10;
      double x = -10.0, y = -10.0, rotation = 0.0, param = 0.0;
      const std::string& edit = m_astrWizardRules[3][ri];
      size_t next = 0;
      // Each known tag takes the next scanned number in order. With <D><X><Y>, a factor of 10 and
      // the numbers 12, 50, 30, the result is slot 2, x 500, y 300. An unknown tag takes none.
      for (size_t i = 0; i < edit.size() && next < values.size(); ++i) {
        if (edit[i] != '<') continue;
        if (i + 1 >= edit.size()) break;
        const char tag = edit[i + 1];
        i += 2;
        switch (tag) {
          case 'A': slot = DcodeOfApertureNumber(values[next++]) - 10; break;
          case 'D': slot = SafeTrunc(values[next++]) - 10; break;
          case 'X':
          case 'O': x = factor * values[next++]; break;
          case 'Y':
          case 'I': y = factor * values[next++]; break;
          case 'T': param = factor * values[next++]; break;
          case 'M':
            // A shape that has no use for the value must still consume it, or the later tags would
            // read the wrong numbers.
            if (shape == "Thermal" || shape == "Target" || shape == "RoundRect") param = factor * values[next];
            ++next;
            break;
          case 'R':
            if (shape != "Round" && shape != "Donut" && shape != "Poex" && shape != "Poin") rotation = values[next];
            ++next;
            break;
          default: break;
        }
      }
      // Slots 0 to 989 are D10 to D999. The first definition of a slot in a read wins.
      if (slot < 0 || slot > 989 || defined[static_cast<size_t>(slot)]) continue;
      const bool donutLike = shape == "Donut" || shape == "Thermal";
      // A missing second size is derived: x 800 gives y 600, and y 600 gives x 750. A y of 0
      // stated in the list is kept.
      if (x > 0 && y < 0 && donutLike) {
        y = 0.75 * x;
      } else if (x < 0 && y > 0 && donutLike) {
        x = 1.25 * y;
      } else if ((x <= 0 || y <= 0) && (shape == "Oblong" || shape == "Square" || shape == "Rect")) {
        // Here 0 counts as missing too: 500 by 0 becomes 500 by 500.
        x = y = std::max(x, y);
      } else if (x < 0 && y >= 0) {
        x = y;
      } else if (x >= 0 && y < 0) {
        y = x;
      }
      // Sizes above one inch are refused. The negated form also refuses NaN, which fails every
      // comparison.
      if (!(x >= 0 && x <= 10000 && y >= 0 && y <= 10000)) continue;
      std::string definition;
      if (IsBuiltInTemplate(strTemplate)) {
        std::vector<std::string> words = SplitWords(clean);
        if (words.size() >= 4) {
          definition = words[3] + "*";
          m_astrApertureDefinition[static_cast<size_t>(slot)] = definition;
        }
      }
      // The 0.1 makes up for rounding in the factor: 2.54 mm times 393.7 is 999.998, which would
      // otherwise truncate to 999.
      const int xi = static_cast<int>(x + 0.1), yi = static_cast<int>(y + 0.1);
      if (rotation != 0 || param != 0) {
        // DefineSpecialAperture adds 45 to this angle, so a listed 0 ends at 90, a listed 1 at 45
        // and a listed 30 at 75.
        if (shape == "Thermal") {
          if (rotation == 0) rotation = 45;
          else if (rotation == 1) rotation = 0;
        }
        DefineSpecialAperture(static_cast<int>(slot), shape, xi, yi, rotation, param);
      } else {
        SetAperture(static_cast<int>(slot), shape, xi, yi, definition);
      }
      defined[static_cast<size_t>(slot)] = 1;
      ++apertures;
      definedHere = true;
      // Without the multiple setting, the first rule that defines an aperture ends the line;
      // otherwise one line may define several.
      if (m_nWizardMultiple == 0) break;
    }
    // A line that only repeats a slot already defined counts as an error too.
    if (!stop && !definedHere) {
      ++errors;
      m_strImportErrorLog += clean;
    }
    if (errors >= 10 && nQuiet == 0) {
      std::string q = "NOTE: 10 Errors have occured while reading this aperture file\nContinue Reading?";
      if (!strTemplate.empty()) q += "\n\nWizard Template Used: " + strTemplate;
      if (ui::AfxMessageBox(q, ui::MB_YESNO) != ui::IDYES) return 10;
      // From here, 1010 more errors must come before the question is asked again.
      errors = -1000;
    }
  }
  in.Close();
  if (apertures == 0) return 12;
  // A list with many unread lines still passes if there is at least one aperture to four errors:
  // 20 apertures with 60 errors return 1.
  if (errors >= 10 && static_cast<double>(apertures) / errors >= 0.25) return 1;
  return errors;
}

// A template already chosen is used directly, with no rollback. Otherwise the templates are tried
// in turn, and the first that succeeds leaves its apertures in the table and its name in
// m_strApertureListFormat.
void COrvaneDoc::DetectWizardTemplate(const std::string& strListFile) {
  if (!m_strWizardTemplate.empty()) {
    ReadApertureFile(m_strWizardTemplate, 1);
    return;
  }
  std::vector<std::string> names;
  if (ListWizardTemplates(names) == 0) return;

  // What a rejected template may have changed: the table, the import
  // remap and the custom library.
  const std::vector<std::string> shapes = m_astrApertureShape;
  const std::vector<std::string> definitions = m_astrApertureDefinition;
  std::vector<ApertureSize> sizes(m_pApertureSize.get(), m_pApertureSize.get() + kApertureSlots);
  const std::array<int, kApertureSlots> remap = m_anApertureRemap;
  const std::vector<std::string> library = m_astrCustomLibrary;
  const std::string macroText = m_strMacroText;

  std::string fileName = PathFileName(strListFile);
  size_t dot = fileName.rfind('.');
  // A name without a dot is compared whole as the extension.
  const std::string ext = dot == std::string::npos ? fileName : fileName.substr(dot + 1);

  for (const std::string& name : names) {
    if (name.empty()) continue;
    WizardTemplateKeys keys;
    keys.Load(m_strProgramFolder, name);
    if (!EqualsNoCase(keys.GetString("Extension", ""), ext)) continue;
    const int units = keys.GetInt("Units", 0);
    // A metric document accepts only templates with units 2, any other document only those below
    // 2.
    if (m_nUnits == 1 ? units != 2 : units >= 2) continue;
    if (ReadApertureFile(name, 1) < 10) {
      m_strApertureListFormat = name;
      return;
    }
    for (int i = 0; i < kApertureSlots; ++i) {
      const size_t s = static_cast<size_t>(i);
      // This must be worked out before the old values are copied back, since afterwards both sides
      // are equal.
      const bool changed = m_astrApertureDefinition[s] != definitions[s] || m_astrApertureShape[s] != shapes[s];
      m_astrApertureShape[s] = shapes[s];
      m_astrApertureDefinition[s] = definitions[s];
      m_pApertureSize[i] = sizes[s];
      // A custom image the rejected read replaced is built again.
      if (changed && shapes[s] == "Custom" && !definitions[s].empty()) {
        std::string log = m_strImportErrorLog;
        BuildCustomApertureRegion(definitions[s], i);
        m_strImportErrorLog = log;
      }
    }
    // These are put back after the loop, so the rebuilds above can't leave changes in them for the
    // next template.
    m_anApertureRemap = remap;
    m_astrCustomLibrary = library;
    m_strMacroText = macroText;
  }
}

}  // namespace vorplex
