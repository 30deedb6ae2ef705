// The standard lineweights and the conversions between a lineweight and
// its index.
#include "drawingreader/model/lineweight.h"

namespace tolvex {

namespace {
constexpr int16_t kLineweights[32] = {0,   5,   9,   13,  15,  18,  20,  25,  30,  35, 40,
                                      50,  53,  60,  70,  80,  90,  100, 106, 120, 140, 158,
                                      200, 211, -1,  -1,  -1,  -1,  -1,  -1,  -2,  -3};
constexpr int16_t kIndexByLayer = 29;
constexpr int16_t kIndexByBlock = 30;
constexpr int16_t kIndexDefault = 31;
constexpr int16_t kLastStandard = 23;
}  // namespace

int16_t LineweightFromIndex(int16_t index) {
  if (index < 0 || index > 31) return -1;
  return kLineweights[index];
}

int16_t LineweightToIndex(int16_t* value) {
  const int16_t v = *value;
  // BYBLOCK and default keep their own indexes; every other negative value
  // means BYLAYER.
  if (v == -2) return kIndexByBlock;
  if (v == -3) return kIndexDefault;
  if (v < 0) {
    *value = -1;
    return kIndexByLayer;
  }
  if (v > 210) {
    *value = kLineweights[kLastStandard];
    return kLastStandard;
  }
  for (int16_t i = 0; i < kLastStandard; ++i) {
    const int16_t lo = kLineweights[i];
    const int16_t hi = kLineweights[i + 1];
    if (v == lo) return i;
    if (v < hi) {
      const double mid = (lo + hi) / 2.0;
      if (v <= mid) {
        *value = lo;
        return i;
      }
      *value = hi;
      return static_cast<int16_t>(i + 1);
    }
  }
  *value = kLineweights[kLastStandard];
  return kLastStandard;
}

}  // namespace tolvex
