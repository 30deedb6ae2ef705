// Aperture-macro primitive texts of the special shapes.  The document's
// ShapeToMacro evaluates them into custom definitions; the texts are
// RS-274-X primitives with "," between their fields, sizes in inches.
#pragma once

#include <string>
#include <vector>

namespace vorplex {

// The primitive texts of one special shape, in the order they are
// evaluated: code "DI", "OB", "OC", "RE", "SQ", "RR", "TA" or "TH"; dX, dY
// in inches; dRotation degrees counter-clockwise; dCount the ring count of
// a target (above 2 a thermal gets its second gap); dWidth the line width
// of a target, the gap of a thermal or the corner radius of a rounded
// rectangle (inches).  Any other code gives no text.
std::vector<std::string> SpecialShapePrimitives(const std::string& strCode, double dX, double dY, double dRotation,
                                                double dCount, double dWidth);

}  // namespace vorplex
