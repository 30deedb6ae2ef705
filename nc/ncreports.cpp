// The NC reports of the whole document: Drill.RPT counts the drill hits of
// every layer per tool, Rout.RPT the rout paths per tool with their summed
// length (the chords of the stored points).  Both are written as text with
// CR LF line ends.
#include <string>

#include "document/orvanedoc.h"
#include "nc/ncobjects.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "platform/ui/uihost.h"

namespace vorplex {

namespace {

void WriteReport(const std::string& path, const std::string& text) {
  if (!WriteFileAtomic(PathToNative(path), ToCrLf(text)))
    ui::AfxMessageBox(StrFormat("File Error: %s\nCannot Open file for Writing!", path.c_str()), ui::MB_OK);
}

// The tool 1..99 an object's D-code is bound to, or 0.
int ToolOf(const COrvaneDoc& doc, int dcode) {
  if (dcode == 0) return 0;
  const int t = doc.FindToolForDcode(dcode);
  return t >= 1 && t < kDrillToolCount ? t : 0;
}

std::string Heading(const COrvaneDoc& doc, const char* title, const char* columns, const char* rule) {
  std::string s = std::string("Vorplex 2000  ") + title + "\n";
  s += doc.m_nUnits == 1 ? "Units: Metric (mm.)\n\n" : "Units: English (Inch)\n\n";
  s += std::string(columns) + "\n" + rule + "\n\n";
  return s;
}

double ShownSize(const COrvaneDoc& doc, int t) {
  const double size = doc.m_pDrillTools[t].m_dSize * 0.0001;
  return doc.m_nUnits == 1 ? size * 25.4 : size;
}

}  // namespace

void COrvaneDoc::WriteDrillReport(const std::string& strPath) {
  long counts[kDrillToolCount] = {};
  for (const COrvaneBeam* b : m_listBeams)
    if (b->m_nNcCode == NcDrillHit)
      if (const int t = ToolOf(*this, b->m_nDcode)) ++counts[t];
  std::string text = Heading(*this, "Drill Report", "TOOL\t\tSIZE\t\tCOUNT", "====\t\t======\t\t=====");
  for (int t = 0; t < kDrillToolCount; ++t)
    if (counts[t] > 0) text += StrFormat(" %d \t\t%.4lf\t\t%ld\n", t, ShownSize(*this, t), counts[t]);
  WriteReport(strPath, text);
}

void COrvaneDoc::WriteRoutMillReport(const std::string& strPath) {
  long counts[kDrillToolCount] = {};
  double lengths[kDrillToolCount] = {};
  for (const COrvaneBeam* b : m_listBeams) {
    if (b->m_nVertices == 0 || !b->m_pVertices || b->m_dY == 0.0) continue;
    const int t = ToolOf(*this, b->m_nDcode);
    if (t == 0) continue;
    ++counts[t];
    lengths[t] += PolylineLength(b);
  }
  std::string text =
      Heading(*this, "Rout-Mill Report", "TOOL\t\tSIZE\t\tCOUNT\tDIST", "====\t\t======\t\t=====\t====");
  for (int t = 0; t < kDrillToolCount; ++t) {
    if (counts[t] <= 0) continue;
    double dist = lengths[t] * 0.000001;
    if (m_nUnits == 1) dist *= 25.4;
    text += StrFormat(" %d \t\t%.4lf\t\t%ld\t%.4lf\n", t, ShownSize(*this, t), counts[t], dist);
  }
  WriteReport(strPath, text);
}

}  // namespace vorplex
