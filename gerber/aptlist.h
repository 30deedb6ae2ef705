// State the aperture list writer shares with the Gerber export: whether a
// list just written holds a custom aperture.  (The polygon D-codes of the
// most recent export are document members, m_anPolygonFillDcode and its
// kin, set by the block writer.)
#pragma once

namespace vorplex {

// Set to 1 each time the list writer writes a custom aperture's row; the
// export clears it before the list and writes the macro library after it
// when it is set.
extern int g_bCustomApertureListed;

}  // namespace vorplex
