// The tests and rules of NC objects and the rout attributes of paths.
#include "nc/ncobjects.h"

#include "document/beam.h"
#include "document/orvanedoc.h"

namespace vorplex {

// Classifies objects by NC code, vertex count and rout mark, and works out the rout attributes
// when a path is reversed or gains a lead. The lead functions first pass their input through
// KnownFlags, so an unknown value such as 7 becomes 0 before any bit is set or swapped.
bool IsNcObjectCode(int nCode) {
  switch (nCode) {
    case NcNone:
    case NcDrillHit:
    case NcCircleG32:
    case NcCircleG33:
    case NcDrillCircleG84:
    case NcDrillSlotG85:
    case NcDrillTextM97:
    case NcDrillTextM98:
      return true;
    default:
      return false;
  }
}

bool IsDrillHit(const COrvaneBeam& beam) { return beam.m_nNcCode == NcDrillHit && beam.m_nVertices == 0; }

bool IsRoutPath(const COrvaneBeam& beam) { return beam.m_nVertices >= 1 && beam.m_dY != 0.0; }

int ToolOfObject(const COrvaneDoc& doc, const COrvaneBeam& beam) { return doc.FindToolForDcode(beam.m_nDcode); }

int CompensationSide(const COrvaneBeam& beam) {
  if (beam.m_dX > 0.0) return 1;
  if (beam.m_dX < 0.0) return -1;
  return 0;
}

namespace {
int KnownFlags(int nFlags) { return nFlags >= kLeadNone && nFlags <= kLeadBoth ? nFlags : kLeadNone; }
}  // namespace

int ReversedLeadFlags(int nFlags) {
  switch (KnownFlags(nFlags)) {
    case kLeadIn:
      return kLeadOut;
    case kLeadOut:
      return kLeadIn;
    default:
      return KnownFlags(nFlags);
  }
}

int LeadFlagsWithLeadIn(int nFlags) { return KnownFlags(nFlags) | kLeadIn; }

int LeadFlagsWithLeadOut(int nFlags) { return KnownFlags(nFlags) | kLeadOut; }

// Compensation of 0.05 becomes -0.05 and kLeadIn becomes kLeadOut, while kLeadBoth stays. The
// caller must reverse the vertices too, or the side and leads no longer match the path.
void ReverseRoutAttributes(COrvaneBeam& beam) {
  beam.m_dX = -beam.m_dX;
  beam.m_nLeadFlags = ReversedLeadFlags(beam.m_nLeadFlags);
}

}  // namespace vorplex
