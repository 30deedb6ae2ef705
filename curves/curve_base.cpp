// The curve library's memory functions, with the live-block and call
// counts and the failure injection the tests use.
#include "curves/curve_base.h"

#include <cstdlib>

double g_dCurvePointTol = 1e-11;
double g_dCurveTol = 1e-12;
double g_dCurveFineTol = 1e-14;

namespace {
// Successes still to be granted; once counted down to 0 it stays there, and each attempt fails
// until it is set again.
int g_nFailAfter = -1;   // -1: never fail
long g_nLiveBlocks = 0;
long g_nAllocCalls = 0;

bool AllocationAllowed() {
  // Counted before the verdict, so refused attempts are included.
  ++g_nAllocCalls;
  if (g_nFailAfter < 0) return true;
  if (g_nFailAfter == 0) return false;
  --g_nFailAfter;
  return true;
}
}  // namespace

void* CurveAlloc(int size) {
  if (size < 0) return nullptr;
  if (!AllocationAllowed()) return nullptr;
  void* p = std::malloc(size == 0 ? 32 : static_cast<size_t>(size));
  if (p) ++g_nLiveBlocks;
  return p;
}

void* CurveRealloc(void* block, int size) {
  if (!block) return CurveAlloc(size);
  if (size < 0) return nullptr;
  if (!AllocationAllowed()) return nullptr;
  // On failure the old block stays valid and the caller still owns it. Success replaces one block
  // by another, so the live count does not change.
  return std::realloc(block, size == 0 ? 32 : static_cast<size_t>(size));
}

void CurveFree(void* block) {
  if (!block) return;
  --g_nLiveBlocks;
  std::free(block);
}

void CurveAllocFailAfter(int n) { g_nFailAfter = n < 0 ? -1 : n; }
long CurveAllocLiveBlocks() { return g_nLiveBlocks; }
long CurveAllocCalls() { return g_nAllocCalls; }
