// The NC tool table lookups that find or make a tool: the first free slot,
// the no-tool test and find-or-add by tool values.
#include "document/orvanedoc.h"

namespace vorplex {

int COrvaneDoc::FindFreeTool() const { return FindToolForDcode(0); }

bool COrvaneDoc::HasNoToolDcodes() const {
  for (int i = 1; i < kDrillToolCount; ++i)
    if (m_pDrillTools[i].m_nDcode != 0) return false;
  return true;
}

int COrvaneDoc::FindOrAddTool(double dComp, double dFeed, double dSize, double dSpeed, double dDepth, bool bCreate) {
  for (int i = 1; i < kDrillToolCount; ++i) {
    const DrillTool& t = m_pDrillTools[i];
    if (t.m_dComp == dComp && t.m_dFeed == dFeed && t.m_dSpeed == dSpeed && t.m_dDepth == dDepth &&
        NearlyEqual(t.m_dSize, dSize, 5.0))
      return i;
  }
  if (!bCreate) return 0;
  const int tool = FindFreeTool();
  const double f = m_nUnits == 1 ? 0.00254 : 0.0001;
  const int slot = FindOrAddAperture(false, 490, "Round", dSize * f, dSize * f, 5);
  const int dcode = slot + 10;
  if (tool == 0 || dcode < 500) return 0;
  DrillTool& t = m_pDrillTools[tool];
  t.m_dComp = dComp;
  t.m_nDcode = dcode;
  t.m_dFeed = dFeed;
  t.m_dSize = dSize;
  t.m_dSpeed = dSpeed;
  t.m_dTab = dSize;
  t.m_dDepth = dDepth;
  return tool;
}

}  // namespace vorplex
