// What the bulk layer commands of the document ask the user.  The dialogs
// belong to the view and the frame (Scale Layer X,Y, Select Layers to
// Merge, Composite Merge); the program installs one object that runs them,
// tests install a scripted one.  With none installed every command ends as
// if the user had cancelled.
#pragma once

#include <array>
#include <string>

#include "platform/constants.h"

namespace vorplex {

// Entries are indexed by layer number 1..50; an empty entry is not offered.
constexpr int kLayerEntrySlots = kMaxLayer + 1;

// Scale Layer X,Y: factors per layer (1.0 unchanged), filled on OK.
struct ScaleLayerValues {
  std::array<std::string, kLayerEntrySlots> m_astrLayerEntry;  // "L%d: %s"
  std::array<double, kLayerEntrySlots> m_adScaleX;
  std::array<double, kLayerEntrySlots> m_adScaleY;
  ScaleLayerValues() {
    m_adScaleX.fill(1.0);
    m_adScaleY.fill(1.0);
  }
};

// Select Layers to Merge (merge mode): the new layer's name and the chosen
// layer numbers in list order (-1 for an entry that gives no number).
struct MergeLayerValues {
  std::array<std::string, kLayerEntrySlots> m_astrLayerEntry;  // file-name parts
  std::string m_strNewLayer;
  int m_nChosen = 0;
  std::array<int, kMaxLayer> m_anChosenLayer{};
};

// Composite Merge (build mode): per row 1..50 the chosen layer, dark or
// clear, and the spread amount.
struct LayerComposValues {
  std::array<std::string, kLayerEntrySlots> m_astrLayerEntry;  // "L%d: %s"
  std::string m_strName;
  int m_nNegative = 0;                                  // 1 negative
  std::array<std::string, kLayerEntrySlots> m_astrRowLayer;  // text after the entry's first blank
  std::array<int, kLayerEntrySlots> m_anRowLayer{};     // layer number of the chosen entry, 0 none
  std::array<int, kLayerEntrySlots> m_anRowClear{};     // 1 clear, 0 dark
  std::array<int, kLayerEntrySlots> m_anRowSpread{};
};

class LayerCommandDialogs {
 public:
  virtual ~LayerCommandDialogs() = default;
  // Each returns true for OK, with the values filled in.
  virtual bool ScaleLayers(ScaleLayerValues& values) = 0;
  virtual bool MergeLayers(MergeLayerValues& values) = 0;
  virtual bool BuildComposite(LayerComposValues& values) = 0;
};
LayerCommandDialogs* GetLayerCommandDialogs();
void SetLayerCommandDialogs(LayerCommandDialogs* dialogs);

}  // namespace vorplex
