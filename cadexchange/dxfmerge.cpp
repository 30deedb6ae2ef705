// The merge of the imported layers into composite layers, the last step
// of a drawing import given merge definitions.
#include "cadexchange/dxfmerge.h"

#include <algorithm>
#include <array>
#include <vector>

#include "cadexchange/dxfimport.h"
#include "document/orvanedoc.h"
#include "platform/format.h"
#include "platform/strings.h"

namespace vorplex {

namespace {

// Builds the composite layers by copying the drawing's objects and then deletes the originals.
// Each definition text is parsed into a name, a polarity flag and its members; a member layer
// found by name is copied to the composite's number with the pass DxfMergePass gives and, where
// the spread is not 0, with a remapped D-code. Members are looked up in the document's layer
// names, so the composite names may replace that table only after the last definition is done.
std::vector<std::string> SplitCommas(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    out.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}

char FlagOf(const std::string& field) { return field.empty() ? '0' : field[0]; }

}  // namespace

// SplitCommas gives at least one field, so f[0] exists even for an empty text. Members are read in
// threes from field 2: "TOP,0,L1,0,,L2,1,0.005" has eight fields and gives L1 dark with an empty
// spread and L2 clear with 0.005.
DxfMergeDefinition DxfMergeDefinition::Parse(const std::string& text) {
  DxfMergeDefinition d;
  const std::vector<std::string> f = SplitCommas(text);
  d.m_strName = f[0];
  if (f.size() > 1) d.m_cNegative = FlagOf(f[1]);
  for (size_t i = 2; i < f.size(); i += 3) {
    DxfMergeMember m;
    m.m_strLayer = f[i];
    if (i + 1 < f.size()) m.m_cClear = FlagOf(f[i + 1]);
    if (i + 2 < f.size()) m.m_strSpread = f[i + 2];
    if (i + 3 >= f.size()) {
      // The last field may carry the line end of a settings file.
      std::string& last = i + 2 < f.size() ? m.m_strSpread : m.m_strLayer;
      last = TrimRight(last);
    }
    d.m_aMembers.push_back(std::move(m));
  }
  // With a name alone the line end sits on the name; once a flag field follows, it is in that
  // field, of which one character is kept.
  if (d.m_aMembers.empty()) d.m_strName = f.size() > 1 ? d.m_strName : std::string(TrimRight(d.m_strName));
  return d;
}

std::string DxfMergeDefinition::Format() const {
  std::string out = StrFormat("%s,%d", m_strName.c_str(), m_cNegative == '0' ? 0 : 1);
  for (const DxfMergeMember& m : m_aMembers)
    if (!m.m_strLayer.empty())
      out += StrFormat(",%s,%d,%s", m.m_strLayer.c_str(), m.m_cClear == '0' ? 0 : 1, m.m_strSpread.c_str());
  return out;
}

std::string DxfMergeDefinition::NameOf(const std::string& text) { return text.substr(0, text.find(',')); }

std::string DxfMergeDefinition::Renamed(const std::string& text, const std::string& name) {
  const size_t comma = text.find(',');
  return comma == std::string::npos ? name : name + text.substr(comma);
}

// Members dark, dark, clear, dark get the passes 0, 0, 5, 6. The passes never fall, so they keep
// the order of the members.
int DxfMergePass(bool bClear, int nCounter, bool* pLeadingDark) {
  if (!*pLeadingDark || bClear) {
    *pLeadingDark = false;
    return bClear ? 2 * nCounter + 1 : 2 * nCounter;
  }
  return 0;
}

int DxfMergeSpreadAmount(const std::string& strSpread) {
  return SaturatingInt(AsciiToDouble(strSpread.c_str()) * 20000.0);
}

void DxfImporter::MergeDxfLayers(const std::vector<std::string>& definitions) {
  COrvaneDoc& doc = m_doc;
  // The objects by layer; each is freed once the composites are built.
  std::array<std::vector<COrvaneBeam*>, kMaxLayer + 1> byLayer;
  BeamList sources;
  // The originals are listed before the first copy is made, so the delete at the end leaves the
  // copies alone. An object whose layer is out of range is in this list but in no layer's vector,
  // so it is deleted without being copied.
  for (POSITION pos = doc.GetFirstBeamPosition(); pos;) {
    COrvaneBeam* b = doc.GetNextBeam(pos);
    sources.AddTail(b);
    if (b->m_nLayer >= 0 && b->m_nLayer <= kMaxLayer) byLayer[static_cast<size_t>(b->m_nLayer)].push_back(b);
  }

  std::vector<std::string> names;
  const size_t count = std::min(definitions.size(), static_cast<size_t>(kMaxLayer));
  for (size_t l = 0; l < count; ++l) {
    const DxfMergeDefinition def = DxfMergeDefinition::Parse(definitions[l]);
    const int n = static_cast<int>(l) + 1;
    const size_t ni = static_cast<size_t>(n);
    doc.m_anLayerClear[ni] = 0;
    doc.m_anLayerHidden[ni] = 0;
    doc.m_anLayerLocked[ni] = 0;
    doc.m_anLayerLastPass[ni] = 0;
    doc.m_anLayerNegative[ni] = def.m_cNegative == '1' ? 1 : 0;
    names.push_back(def.m_strName);
    bool leadingDark = true;
    int counter = 0;
    for (const DxfMergeMember& m : def.m_aMembers) {
      if (m.m_strLayer.empty()) continue;
      const int layer = doc.FindNameIndex(&doc.m_astrLayerName, m.m_strLayer);
      if (layer < 1 || layer > kMaxLayer) continue;
      const int pass = DxfMergePass(m.m_cClear == '1', counter, &leadingDark);
      const int spread = DxfMergeSpreadAmount(m.m_strSpread);
      // The grown D-codes are remembered per amount: members of another
      // spread find their own.
      doc.m_anApertureRemap.fill(-1);
      for (COrvaneBeam* src : byLayer[static_cast<size_t>(layer)]) {
        COrvaneBeam* copy = doc.NewBeam();
        doc.CopyBeamWithOffset(src, copy, 0.0, 0.0);
        copy->m_nLayer = n;
        // An object that already has a pass of its own keeps it.
        if (copy->m_nPass == 0) copy->m_nPass = pass;
        if (spread != 0) doc.RemapBeamDcode(copy, spread);
      }
      // Ends as the pass of the last member found, the highest one given out.
      doc.m_anLayerLastPass[ni] = pass;
      ++counter;
    }
  }

  for (size_t i = 0; i < doc.m_astrLayerName.size(); ++i) doc.m_astrLayerName[i].clear();
  for (size_t i = 0; i < doc.m_astrLayerFile.size(); ++i) doc.m_astrLayerFile[i].clear();
  for (size_t l = 0; l < names.size(); ++l) {
    doc.m_astrLayerName[l + 1] = names[l];
    doc.m_astrLayerFile[l + 1] = names[l];
  }
  doc.DeleteBeamsFromList(sources);
  doc.m_anApertureRemap.fill(-1);
}

}  // namespace vorplex
