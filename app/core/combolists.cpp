/*
 * Fills the toolbar combo boxes from the document and turns a chosen entry back into a document
 * setting. The entry text is the only link between the two directions: the list builders write a
 * leading "D12", "Tool# 3" or "L4", and the parsers read that number again, so both sides must
 * change together. Dropping a box down remembers its text where needed and loads the full list, a
 * selection writes to the document, and closing up without a choice restores a single entry.
 * FrameCombos keeps the remembered aperture and layer texts between those calls.
 */
#include "app/core/combolists.h"

#include <cstdlib>

#include "shell/startup.h"
#include "document/orvanedoc.h"
#include "platform/format.h"
#include "resources/menus.h"
#include "shell/viewservices.h"

namespace vorplex {

namespace {
// Sizes are held in ten-thousandths of an inch.
double DisplaySize(const COrvaneDoc& doc, double size) {
  // A millimetre is 393.7 of these units, so a size of 10000 shows as 25.4 in millimetres and 1.0
  // in inches.
  return doc.m_nUnits == 1 ? size / 393.7 : size / 10000.0;
}

// Folds ASCII letters only. An empty prefix matches every text.
bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  if (prefix.size() > text.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char a = text[i], b = prefix[i];
    if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 32);
    if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 32);
    if (a != b) return false;
  }
  return true;
}

// "D%d" or "Tool# %d" at the start of the text: the number, or false.
bool ReadLeadingNumber(const std::string& text, const std::string& tag, int& value) {
  if (text.compare(0, tag.size(), tag) != 0) return false;
  const char* p = text.c_str() + tag.size();
  while (*p == ' ') ++p;
  char* end = nullptr;
  long v = std::strtol(p, &end, 10);
  // No digits after the tag is a failure. Text after the number is ignored, so "D12    Round"
  // reads as 12.
  if (end == p) return false;
  value = static_cast<int>(v);
  return true;
}
}  // namespace

std::vector<std::string> ApertureComboEntries(const COrvaneDoc& doc) {
  std::vector<std::string> entries;
  for (int slot = 0; slot < kUsedApertureSlots; ++slot) {
    const std::string& shape = doc.m_astrApertureShape[slot];
    if (shape.empty()) continue;
    // Slots start at D10: slot 0 is D10 and slot 2 is D12. ApertureSlotOfEntry takes the 10 off
    // again.
    int dcode = slot + 10;
    // An aperture that belongs to a drill tool gets no D entry of its own; the loop over the tools
    // below lists it by tool number.
    if (doc.FindToolForDcode(dcode) != 0) continue;
    if (shape == "Custom") {
      entries.push_back(StrFormat("D%d    %s    %s", dcode, shape.c_str(), doc.GetCustomApertureName(slot).c_str()));
    } else {
      entries.push_back(StrFormat("D%d    %s    %.4f : %.4f", dcode, shape.c_str(),
                               DisplaySize(doc, doc.m_pApertureSize[slot].x),
                               DisplaySize(doc, doc.m_pApertureSize[slot].y)));
    }
  }
  if (doc.m_pDrillTools) {
    for (int tool = 1; tool < kDrillToolCount; ++tool) {
      const DrillTool& t = doc.m_pDrillTools[tool];
      // A D-code of 0 marks a tool without an aperture, which could not be turned into a slot.
      if (t.m_nDcode == 0) continue;
      entries.push_back(StrFormat("Tool# %d: %.4lf  C:%.4lf  Z:%.4lf", tool, DisplaySize(doc, t.m_dSize),
                               DisplaySize(doc, t.m_dComp), DisplaySize(doc, t.m_dDepth)));
    }
  }
  return entries;
}

std::vector<std::string> LayerComboEntries(const COrvaneDoc& doc) {
  std::vector<std::string> entries;
  for (int layer = 0; layer <= kMaxLayer && layer < static_cast<int>(doc.m_astrLayerName.size()); ++layer) {
    const std::string& name = doc.m_astrLayerName[layer];
    if (name.empty()) continue;
    entries.push_back(StrFormat("L%d: %s", layer, doc.SplitFileName(name, 1).c_str()));
  }
  return entries;
}

int FindComboPrefix(const std::vector<std::string>& entries, const std::string& text) {
  const int n = static_cast<int>(entries.size());
  for (int k = 1; k <= n; ++k) {
    // With three entries the order is 1, 2, 0; with one entry, 1 % 1 gives 0. An empty list never
    // enters the loop, so there is no division by zero.
    int i = k % n;
    if (StartsWithNoCase(entries[i], text)) return i;
  }
  return -1;
}

int ApertureSlotOfEntry(const COrvaneDoc& doc, const std::string& text) {
  int value = 0;
  int slot = -1;
  if (ReadLeadingNumber(text, "D", value)) {
    slot = value - 10;
  } else if (ReadLeadingNumber(text, "Tool# ", value)) {
    // The tool number comes from text, so it is checked before it indexes the tool array.
    if (value < 1 || value >= kDrillToolCount || !doc.m_pDrillTools) return -1;
    slot = doc.m_pDrillTools[value].m_nDcode - 10;
  }
  // Catches both forms: "D5" gives -5 and a tool without a D-code gives -10, and both end as -1.
  return slot >= 0 && slot < kUsedApertureSlots ? slot : -1;
}

int LayerOfEntry(const std::string& text) {
  int value = 0;
  return ReadLeadingNumber(text, "L", value) ? value : -1;
}

void FrameCombos::OnDropDown(int controlId, ComboBoxControl& box, COrvaneDoc* doc) {
  if (!doc) return;
  switch (controlId) {
    case res::IDC_COMBO_APERTURE: {
      // Read before the entries are replaced: it picks the matching entry in the new list, and
      // OnCloseUp needs it if nothing is chosen.
      m_strApertureText = box.GetText();
      std::vector<std::string> entries = ApertureComboEntries(*doc);
      box.SetEntries(entries);
      box.Select(FindComboPrefix(entries, m_strApertureText));
      break;
    }
    case res::IDC_COMBO_LAYER: {
      m_strLayerText = box.GetText();
      std::vector<std::string> entries = LayerComboEntries(*doc);
      box.SetEntries(entries);
      box.Select(FindComboPrefix(entries, m_strLayerText));
      break;
    }
    case res::IDC_COMBO_UNITS:
      box.SetEntries(UnitsComboEntries());
      box.Select(doc->m_nUnits == 1 ? 1 : 0);
      break;
    case res::IDC_COMBO_SNAP:
      box.SetEntries(SnapComboEntries());
      // The snap setting is itself the index into the list; a value outside the list selects
      // nothing.
      box.Select(doc->m_nSnap >= 0 && doc->m_nSnap < static_cast<int>(SnapComboEntries().size()) ? doc->m_nSnap : -1);
      break;
    default:
      break;
  }
}

bool FrameCombos::OnSelectionChange(int controlId, ComboBoxControl& box, COrvaneDoc* doc) {
  if (!doc) return false;
  const std::string text = box.SelectedText();
  switch (controlId) {
    case res::IDC_COMBO_APERTURE: {
      int slot = ApertureSlotOfEntry(*doc, text);
      // Choosing the current aperture again counts as no change.
      if (slot < 0 || slot == doc->m_nCurrentAperture) return false;
      OrvaneViewServices* view = GetActiveOrvaneView();
      bool highlighted = view && view->m_nHighlightDcode == 1;
      // The highlight is toggled before and after the assignment, so the first call still sees the
      // old aperture as current and the second sees the new one.
      if (highlighted) view->ToggleDcodeHighlight();
      doc->m_nCurrentAperture = slot;
      if (highlighted) view->ToggleDcodeHighlight();
      return true;
    }
    case res::IDC_COMBO_LAYER: {
      int layer = LayerOfEntry(text);
      if (layer < 0) return false;
      // Unlike the aperture, choosing the current layer again still reports a change and refreshes
      // the tree.
      doc->m_nCurrentLayer = layer;
      if (DocumentFrame* frame = GetDocumentFrame()) frame->RefreshLayerTree();
      return true;
    }
    case res::IDC_COMBO_UNITS:
      // Any text other than "mm." means inches.
      doc->m_nUnits = text == "mm." ? 1 : 0;
      return true;
    case res::IDC_COMBO_SNAP: {
      const auto& names = SnapComboEntries();
      for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == text) {
          doc->m_nSnap = static_cast<int>(i);
          return true;
        }
      }
      return false;
    }
    default:
      return false;
  }
}

void FrameCombos::OnCloseUp(int controlId, ComboBoxControl& box, COrvaneDoc* doc) {
  // A box that still has text needs no repair. An empty one gets its single entry back: from the
  // remembered text for aperture and layer, from the document itself for units and snap.
  if (!doc || !box.GetText().empty()) return;
  std::string only;
  switch (controlId) {
    case res::IDC_COMBO_APERTURE:
      only = m_strApertureText;
      break;
    case res::IDC_COMBO_LAYER:
      only = m_strLayerText;
      break;
    case res::IDC_COMBO_UNITS:
      only = doc->m_nUnits == 1 ? "mm." : "Inch";
      break;
    case res::IDC_COMBO_SNAP:
      if (doc->m_nSnap >= 0 && doc->m_nSnap < static_cast<int>(SnapComboEntries().size()))
        only = SnapComboEntries()[doc->m_nSnap];
      break;
    default:
      return;
  }
  box.SetEntries({only});
  box.Select(0);
}

}  // namespace vorplex
