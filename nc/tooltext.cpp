// Tool length units and the tool choice texts.
#include "nc/tooltext.h"

#include "document/orvanedoc.h"
#include "platform/format.h"
#include "platform/ui/uihost.h"

namespace vorplex {

// Converts stored tool lengths to and from the document's units, builds the tool lines offered for
// choice and reads the slot back from such a line. The two line formats share the start that
// ParseToolChoice expects, so one parser serves both; changing that start means changing the
// parser too.
const char* const kInvalidToolMessage = "Invalid Tool Selected!\n\nPlease Try Again.";

// Stored lengths are ten-thousandths of an inch: 393.7 is one millimetre for units 1, and 10000 is
// one inch otherwise.
double ToolLengthFactor(int nUnits) { return nUnits == 1 ? 393.7 : 10000.0; }

double ToolLengthToUnits(double dStored, int nUnits) { return nUnits == 1 ? dStored / 393.7 : dStored * 0.0001; }

double ToolLengthFromUnits(double dValue, int nUnits) { return dValue * ToolLengthFactor(nUnits); }

std::string FormatToolLength(double dStored, int nUnits) {
  return StrFormat("%.4lf", ToolLengthToUnits(dStored, nUnits));
}

namespace {
bool ValidSlot(int nTool) { return nTool >= 1 && nTool < kDrillToolCount; }
}  // namespace

std::string ToolChoiceText(const COrvaneDoc& doc, int nTool) {
  if (!ValidSlot(nTool)) return std::string();
  const DrillTool& t = doc.m_pDrillTools[nTool];
  const int u = doc.m_nUnits;
  return StrFormat("Tool# %d: %.4lf  C:%.4lf  Z:%.4lf", nTool, ToolLengthToUnits(t.m_dSize, u),
                   ToolLengthToUnits(t.m_dComp, u), ToolLengthToUnits(t.m_dDepth, u));
}

std::string RoutToolChoiceText(const COrvaneDoc& doc, int nTool) {
  if (!ValidSlot(nTool)) return std::string();
  const DrillTool& t = doc.m_pDrillTools[nTool];
  const int u = doc.m_nUnits;
  return StrFormat("Tool# %d: %.4lf C: %.4lf", nTool, ToolLengthToUnits(t.m_dSize, u), ToolLengthToUnits(t.m_dComp, u));
}

std::vector<std::string> ToolChoiceList(const COrvaneDoc& doc, bool bRout) {
  std::vector<std::string> out;
  for (int i = 1; i < kDrillToolCount; ++i) {
    // Unbound slots are skipped, so a position in this list is not the slot number; that has to be
    // read from the text.
    if (doc.m_pDrillTools[i].m_nDcode == 0) continue;
    out.push_back(bRout ? RoutToolChoiceText(doc, i) : ToolChoiceText(doc, i));
  }
  return out;
}

bool ParseToolChoice(const std::string& strChoice, int* pTool, double* pSize) {
  // The slot as digits first, so that no number out of the int range
  // reaches the scan.
  const char* p = strChoice.c_str();
  if (strChoice.compare(0, 6, "Tool# ") != 0) return false;
  const char* end = nullptr;
  long tool = StrToLong(p + 6, &end);
  if (end == p + 6 || tool < 1 || tool >= kDrillToolCount) return false;
  double size = 0.0;
  // The scan stops after the size, so the C and Z parts are not checked.
  int n = StrScan(end, ": %lf", &size);
  // Written this way round, the test rejects NaN as well as zero and negative sizes. The outputs
  // are set only after it, so a failed parse leaves them unchanged.
  if (n != 1 || !(size > 0.0)) return false;
  if (pTool) *pTool = static_cast<int>(tool);
  if (pSize) *pSize = size;
  return true;
}

bool ReadToolChoice(const std::string& strChoice, int* pTool) {
  if (ParseToolChoice(strChoice, pTool, nullptr)) return true;
  ui::AfxMessageBox(kInvalidToolMessage, ui::MB_OK | ui::MB_ICONINFORMATION);
  return false;
}

}  // namespace vorplex
