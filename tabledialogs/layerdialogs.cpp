// The layer dialogs installed as the dialogs the bulk layer commands
// open, and the binding of those commands.
#include "tabledialogs/layerdialogs.h"

#include <algorithm>

#include "shell/commandtarget.h"
#include "tabledialogs/layercompos.h"
#include "tabledialogs/layerselect.h"
#include "document/layercommands.h"
#include "document/orvanedoc.h"

namespace vorplex {

namespace {

// Adapts three modal dialogs to the interface through which the layer commands ask for their
// values. Each override fills a fresh dialog from the values, runs it, and copies the results back
// only after OK; otherwise it returns false with the values untouched. InstallLayerDialogs hands
// over the one shared instance, and RegisterLayerCommands ties the command numbers to the
// document's methods.
class LayerDialogs : public LayerCommandDialogs {
 public:
  bool ScaleLayers(ScaleLayerValues& values) override {
    CScaleLayer dlg(nullptr);
    std::copy(values.m_astrLayerEntry.begin(), values.m_astrLayerEntry.end(), dlg.m_astrLayer.begin());
    if (dlg.DoModal() != ui::IDOK) return false;
    std::copy(dlg.m_adScaleX.begin(), dlg.m_adScaleX.end(), values.m_adScaleX.begin());
    std::copy(dlg.m_adScaleY.begin(), dlg.m_adScaleY.end(), values.m_adScaleY.begin());
    return true;
  }

  bool MergeLayers(MergeLayerValues& values) override {
    CMultiSelect dlg(nullptr);
    std::copy(values.m_astrLayerEntry.begin(), values.m_astrLayerEntry.end(), dlg.m_astrLayerNames.begin());
    dlg.m_bMergeMode = 1;
    if (dlg.DoModal() != ui::IDOK) return false;
    values.m_strNewLayer = dlg.m_strNewLayer;
    // Clamped to the size of m_anChosenLayer so that the loop cannot write past its end.
    values.m_nChosen = std::clamp(dlg.m_nSelected, 0, static_cast<int>(values.m_anChosenLayer.size()));
    for (int i = 0; i < values.m_nChosen; ++i)
      values.m_anChosenLayer[static_cast<size_t>(i)] = dlg.m_anSelected[static_cast<size_t>(i)];
    return true;
  }

  bool BuildComposite(LayerComposValues& values) override {
    CLayerCompos dlg(nullptr);
    // In mode 0 OK strips the "L3:" part from each row and fills m_anRowLayerNumber, which is read
    // below.
    dlg.m_nMode = 0;
    std::copy(values.m_astrLayerEntry.begin(), values.m_astrLayerEntry.end(), dlg.m_aLayerList.begin());
    if (dlg.DoModal() != ui::IDOK) return false;
    values.m_strName = dlg.m_strNewLayer;
    values.m_nNegative = dlg.m_anClear[CLayerCompos::kNegative];
    // Rows count from 1, so entry 0 of each array is left alone.
    for (size_t r = 1; r <= CLayerCompos::kRows; ++r) {
      values.m_astrRowLayer[r] = dlg.m_aRowLayer[r];
      values.m_anRowLayer[r] = dlg.m_anRowLayerNumber[r];
      values.m_anRowClear[r] = dlg.m_anClear[r];
      values.m_anRowSpread[r] = dlg.m_anSpread[r];
    }
    return true;
  }
};

}  // namespace

void InstallLayerDialogs() {
  // Static because only its address is passed on, and the object must still exist when a command
  // runs later.
  static LayerDialogs dialogs;
  SetLayerCommandDialogs(&dialogs);
}

void RegisterLayerCommands(CommandTarget& documentTarget, CommandTarget& scaleTarget, COrvaneDoc& doc) {
  COrvaneDoc* d = &doc;
  documentTarget.OnCommand(32846, [d] { d->OnBuildComposite(); });
  documentTarget.OnCommand(32847, [d] { d->OnMergeLayers(); });
  scaleTarget.OnCommand(32960, [d] { d->ScaleLayers(); });
}

}  // namespace vorplex
