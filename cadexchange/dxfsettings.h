// DXF import settings files (*.vds): the import dialog's units, scale,
// layer choices and merge definitions, the DXFIn options, and the
// document's aperture table with the block bindings.  The writer makes
// version 6; the reader takes versions 0 to 6 (version 0 also for QL
// settings files) with either line end.
//
// Fields are separated by one tab and kept whole, lines are read whole: a
// layer name or a value holding blanks, or of any length, survives a save
// and a load.  A line that does not parse, or whose value is out of range
// (a unit index outside 0..5, a slot outside 0..992, a negative size), is
// skipped.
#pragma once

#include <string>

namespace vorplex {

class COpenDXF;
class COrvaneDoc;

// The file's text with "\n" line ends: the dialog's members (only layers
// switched on), the DXFIn values and every aperture slot with a shape.
std::string FormatDxfSettings(const COpenDXF& dlg, const COrvaneDoc& doc);

// Applies a file's text: the DXFIn keys at once, the dialog's layers
// (replaced by the file's, all switched on, also in its grid when it has a
// window), merge definitions, block bindings and scale, and the
// document's aperture slots.  A file that ends early keeps what came
// before.  Returns the version read.
int ReadDxfSettings(const std::string& text, COpenDXF& dlg, COrvaneDoc& doc);

}  // namespace vorplex
