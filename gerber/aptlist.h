// State the aperture list writer shares with the Gerber export: the
// polygon D-codes of the most recent export and whether a list just
// written holds a custom aperture.
#pragma once

namespace vorplex {

// The two D-codes the most recent Gerber export used for filled polygons
// and for polygon voids, and its polygon state (1 fills written, 2 fills
// and voids written; 0 none).  The export sets them; the list writer reads
// them.
extern int g_anPolygonFillDcode[2];
extern int g_anPolygonVoidDcode[2];
extern int g_nPolygonFillState;
// Set to 1 each time the list writer writes a custom aperture's row; the
// export clears it before the list and writes the macro library after it
// when it is set.
extern int g_bCustomApertureListed;

}  // namespace vorplex
