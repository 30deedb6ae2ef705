// The standard lineweights: a value in hundredths of a millimetre, or -1
// BYLAYER, -2 BYBLOCK, -3 default, and its five-bit index.
#pragma once

#include <cstdint>

namespace tolvex {

int16_t LineweightFromIndex(int16_t index);
// Snaps *value to the nearest standard lineweight, writes it back and
// returns its index.
int16_t LineweightToIndex(int16_t* value);

}  // namespace tolvex
