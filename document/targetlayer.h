// The target layer a tool puts its results on, as its dialog offers it,
// and the D-code list the tools' dialogs offer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorplex {

class COrvaneDoc;

// "L<n><separator><name without folders>" for every named layer 1..50.
std::vector<std::string> NamedLayerEntries(const COrvaneDoc& doc, std::string_view separator = ": ");

// The target-layer list of the tool dialogs: "Same Layer", "New Layer",
// then "L%d: %s" for every named layer 1..50 (the name without folders).
std::vector<std::string> TargetLayerEntries(const COrvaneDoc& doc);
// The same for a document that may be missing: without one only the two
// fixed entries.
std::vector<std::string> TargetLayerEntries(const COrvaneDoc* doc);
// The choice as a target layer: index 0 gives 0 (each source object's
// layer), 1 gives -1 (a new layer), a layer entry its number when it lies
// in 1..50, anything else 0.
int TargetLayerOf(int nIndex, const std::string& strEntry);
// The same from the entry's text alone: "New Layer" gives -1, a layer
// entry its number when it lies in 1..50, anything else 0.
int TargetLayerOf(const std::string& strEntry);

// The new layer of a "New Layer" choice: the first free one, named
// "Layer%d" (its file too), shown, of type strType, made current.  0 when
// no layer is free (FindFreeLayer has said so).
int MakeTargetLayer(COrvaneDoc& doc, const std::string& strType = std::string());

// The apertures in use, one entry per slot in slot order:
// "D<n>    Custom    <name>", or "D<n>    <shape>    <x> : <y>" with the
// sizes in the document's units to four places.
std::vector<std::string> ApertureListEntries(const COrvaneDoc& doc);

}  // namespace vorplex
