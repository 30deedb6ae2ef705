// The target layer of the tools and their D-code list.
#include "document/targetlayer.h"

#include "document/orvanedoc.h"
#include "platform/format.h"

namespace vorplex {

namespace {

// The layer of an "L<n>..." entry when it lies in 1..50, else 0.
int LayerOfEntry(const std::string& strEntry) {
  int layer = 0;
  // Scanning stops at the first character after the digits, so "L7: top" gives 7. A separator that
  // began with a digit would run into the layer number.
  if (StrScan(strEntry.c_str(), "L%d", &layer) == 1 && layer >= 1 && layer <= kMaxLayer) return layer;
  return 0;
}

}  // namespace

std::vector<std::string> NamedLayerEntries(const COrvaneDoc& doc, std::string_view separator) {
  std::vector<std::string> out;
  for (int l = 1; l <= kMaxLayer; ++l) {
    const std::string& name = doc.m_astrLayerName[static_cast<size_t>(l)];
    // The separator is copied into a string because %s needs a terminating zero, which a
    // string_view does not promise.
    if (!name.empty()) out.push_back(StrFormat("L%d%s%s", l, std::string(separator).c_str(), doc.SplitFileName(name, 1).c_str()));
  }
  return out;
}

std::vector<std::string> TargetLayerEntries(const COrvaneDoc& doc) {
  // The null pointer selects the other overload, which returns just the two fixed entries. They
  // must stay at positions 0 and 1, where TargetLayerOf expects them. Unnamed layers are skipped,
  // so a later position is not a layer number: with only layer 3 named, its entry is at position
  // 2.
  std::vector<std::string> out = TargetLayerEntries(nullptr);
  for (std::string& e : NamedLayerEntries(doc)) out.push_back(std::move(e));
  return out;
}

std::vector<std::string> TargetLayerEntries(const COrvaneDoc* doc) {
  return doc ? TargetLayerEntries(*doc) : std::vector<std::string>{"Same Layer", "New Layer"};
}

int TargetLayerOf(int nIndex, const std::string& strEntry) {
  if (nIndex == 0) return 0;
  if (nIndex == 1) return -1;
  return LayerOfEntry(strEntry);
}

// "Same Layer" needs no case of its own: it does not scan as a layer entry and so gives 0.
int TargetLayerOf(const std::string& strEntry) { return strEntry == "New Layer" ? -1 : LayerOfEntry(strEntry); }

int MakeTargetLayer(COrvaneDoc& doc, const std::string& strType) {
  const int l = doc.FindFreeLayer(1);
  // This 0 is also what TargetLayerOf gives for "Same Layer", so a caller must test for failure
  // before using it as a target.
  if (l <= 0) return 0;
  const size_t i = static_cast<size_t>(l);
  doc.m_astrLayerName[i] = StrFormat("Layer%d", l);
  doc.m_astrLayerFile[i] = doc.m_astrLayerName[i];
  doc.m_anLayerHidden[i] = 0;
  doc.m_astrLayerType[i] = strType;
  doc.m_nCurrentLayer = l;
  return l;
}

std::vector<std::string> ApertureListEntries(const COrvaneDoc& doc) {
  std::vector<std::string> out;
  // Turns ten-thousandths of an inch into millimetres when m_nUnits is 1, else into inches: 500
  // shows as 1.2700 or 0.0500.
  const double f = doc.m_nUnits == 1 ? 393.7 : 10000.0;
  for (int slot = 0; slot < kUsedApertureSlots && static_cast<size_t>(slot) < doc.m_astrApertureShape.size(); ++slot) {
    const std::string& shape = doc.m_astrApertureShape[static_cast<size_t>(slot)];
    // Empty slots are left out, so the D-code has to be read from the entry's text, not from its
    // position.
    if (shape.empty()) continue;
    if (shape == "Custom")
      out.push_back(StrFormat("D%d    %s    %s", slot + 10, shape.c_str(), doc.GetCustomApertureName(slot).c_str()));
    else
      out.push_back(StrFormat("D%d    %s    %.4f : %.4f", slot + 10, shape.c_str(), doc.m_pApertureSize[slot].x / f,
                              doc.m_pApertureSize[slot].y / f));
  }
  return out;
}

}  // namespace vorplex
