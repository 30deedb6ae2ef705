// Custom aperture library files: the custom aperture library, or the
// custom D-codes of the table, written as RS-274-X aperture macros, and a
// library file of macros read into the custom aperture library.
#include <string>
#include <vector>

#include "document/orvanedoc.h"
#include "gerber/reader/charsource.h"
#include "gerber/docimport.h"
#include "gerber/reader/readstate.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "platform/ui/uihost.h"

namespace vorplex {

namespace {

const char* const kWriteFailed = "FILE ERROR:\nCannot Write Library file for Custom Aperture definitions!\nFile Name: ";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One definition (name, "*", records) as a macro block; values times
// `factor`.
void AppendMacroBlock(std::string& out, const std::string& head, const std::string& definition, double factor) {
  out += head;
  size_t star = definition.find('*');
  std::string rest = star == std::string::npos ? std::string() : definition.substr(star + 1);
  // Every pass drops one record and its "*", so the loop ends with the text.
  for (size_t end = rest.find('*'); end != std::string::npos && end >= 1; end = rest.find('*')) {
    const std::string record = rest.substr(0, end);
    rest.erase(0, end + 1);
    const char code = record[0];
    if (code == '0') {
      // 0,exposure,count,x1,y1,...: the outline primitive with the first
      // point again at its end.
      std::vector<std::string> f;
      size_t p = 0;
      while (p <= record.size()) {
        size_t c = record.find(',', p);
        if (c == std::string::npos) c = record.size();
        f.push_back(record.substr(p, c - p));
        p = c + 1;
      }
      if (f.size() < 3 || f[1].empty() || !IsDigit(f[1][0])) continue;
      std::string line = StrFormat("4,%d,%d,", f[1][0] - '0', AsciiToInt(f[2].c_str()));
      double fx = 0, fy = 0;
      bool first = true;
      for (size_t i = 3; i + 1 < f.size(); i += 2) {
        double x = AsciiToDouble(f[i].c_str()) * factor, y = AsciiToDouble(f[i + 1].c_str()) * factor;
        if (first) {
          fx = x;
          fy = y;
          first = false;
        }
        line += StrFormat("%lf,%lf,", x, y);
      }
      line += StrFormat("%lf,%lf,0.0*\n", fx, fy);
      out += line;
    } else if (code == '1') {
      int c = 0, e = 0;
      double d = 0, x = 0, y = 0;
      if (StrScan(record.c_str(), "%d,%d,%lf,%lf,%lf", &c, &e, &d, &x, &y) != 5) continue;
      out += StrFormat("1,%d,%lf,%lf,%lf*\n", e, d * factor, x * factor, y * factor);
    } else if (code == '3') {
      int c = 0, e = 0;
      double w = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      if (StrScan(record.c_str(), "%d,%d,%lf,%lf,%lf,%lf,%lf", &c, &e, &w, &x1, &y1, &x2, &y2) != 7) continue;
      out += StrFormat("20,%d,%lf,%lf,%lf,%lf,%lf,0.0*\n", e, w * factor, x1 * factor, y1 * factor, x2 * factor,
                       y2 * factor);
    }
  }
  out += "%\n";
}

bool WriteLibrary(const std::string& path, const std::string& text) {
  if (path.empty() || !WriteFileAtomic(PathToNative(path), ToCrLf(text))) {
    ui::AfxMessageBox(kWriteFailed + path, ui::MB_OK);
    return false;
  }
  return true;
}

}  // namespace

void COrvaneDoc::ExportCustomApertureLibrary(const std::string& strFile) {
  std::string text;
  for (const std::string& entry : m_astrCustomLibrary) {
    size_t star = entry.find('*');
    if (star == std::string::npos || star < 1) continue;
    AppendMacroBlock(text, StrFormat("%%AM%s*\n", entry.substr(0, star).c_str()), entry, 1.0);
  }
  WriteLibrary(strFile, text);
}

void COrvaneDoc::WriteApertureMacroLibrary(const std::string& strFile) {
  const double factor = m_nUnits == 1 ? 25.4 : 1.0;
  std::string text;
  for (int slot = 0; slot < kUsedApertureSlots; ++slot) {
    const std::string& def = m_astrApertureDefinition[static_cast<size_t>(slot)];
    if (def.empty() || GetCustomApertureName(slot).empty()) continue;
    AppendMacroBlock(text, StrFormat("%%AMD%d*\n", slot + 10), def, factor);
  }
  WriteLibrary(strFile, text);
}

void COrvaneDoc::ReadCustomApertureLibrary(const std::string& strFile) {
  FileCharSource src;
  if (strFile.empty() || !src.Open(PathToNative(strFile))) {
    ui::AfxMessageBox("FILE ERROR:\nCannot Open Library file!\nFile Name: " + strFile, ui::MB_OK);
    return;
  }
  // Macros are evaluated in inches whatever the document's units are.
  const int units = m_nUnits;
  m_nUnits = 0;
  GerberReadState& st = GetGerberReadState();
  int c = 0;
  // Every collection consumes at least one character, so the loop ends
  // with the file.
  while (c >= 0) {
    std::string block;
    bool tooLong = false;
    for (c = src.Get(); c > 0 && c != '*'; c = src.Get()) {
      if (block.size() >= 198) {
        tooLong = true;
        break;
      }
      block += static_cast<char>(c);
    }
    if (c == 0) c = 1;  // a NUL ends the collection, not the file
    if (tooLong || block.size() < 4) continue;
    size_t lead = 0;
    while (lead < block.size() && static_cast<unsigned char>(block[lead]) <= ' ') ++lead;
    const bool macro = block.compare(lead, 3, "%AM") == 0 && lead + 3 < block.size() &&
                       static_cast<unsigned char>(block[lead + 3]) > ' ';
    if (!macro) {
      // Another parameter block is passed over to its closing "%"; text
      // outside a block is passed over alone, so that the "%" of the
      // block after it is not lost.
      if (block.compare(lead, 1, "%") == 0)
        while (c >= 0 && c != '%') c = src.Get();
      continue;
    }
    st.SetBlock(block.substr(lead));
    m_strMacroText.clear();
    ParseGerberParameterFrom(*this, &src);
    std::string text = m_strMacroText;
    for (char& ch : text)
      if (ch == ' ') ch = ',';
    size_t star = text.find('*');
    if (star != std::string::npos) {
      const std::string statements = text.substr(star + 1);
      m_strMacroText = text.substr(0, star + 1);
      size_t p = 0;
      while (p < statements.size()) {
        size_t e = statements.find('*', p);
        if (e == std::string::npos) e = statements.size();
        if (e - p < 740) MacroToPrimitives(statements.substr(p, e - p));
        p = e + 1;
      }
    } else {
      m_strMacroText = text;
    }
    if (!m_strMacroText.empty() && FindLibraryApertureByName(m_strMacroText) < 0)
      m_astrCustomLibrary.push_back(m_strMacroText);
    c = 1;
  }
  src.Close();
  m_nUnits = units;
}

}  // namespace vorplex
