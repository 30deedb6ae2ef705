// A view that records what the preference commands ask of it.
#pragma once

#include "shell/viewservices.h"

namespace dialogstest {

// Stands in for the real view and frame while a test runs commands that need them. Most overrides
// are empty, so those requests do nothing; loading the draw settings, updating the status bar and
// the frame's UpdateAllViews each raise a public counter that a test can read after a command.
class FakeView : public vorplex::OrvaneViewServices {
 public:
  explicit FakeView(vorplex::COrvaneDoc* doc) : doc_(doc) {}
  vorplex::COrvaneDoc* GetDocument() const override { return doc_; }
  void ZoomAll() override {}
  void ZoomFilmBox() override {}
  void ToggleDcodeHighlight() override {}
  void BeginPlungePointPick() override {}
  void BeginRetractPointPick() override {}
  void LoadDrawSettings() override { ++drawSettingsLoads; }
  void TurnLayerOff(int) override {}
  void TurnLayerOn(int) override {}
  void ShowOnlyLayer(int) override {}
  void HighlightNet(int) override {}
  void ShowDrcErrorAt(const double*) override {}
  void RunPcbSalesQuote() override {}
  void RunStatusReport() override {}
  void RunXYReport() override {}
  void UpdateStatusBar() override { ++statusUpdates; }
  void ApplyRoutPathSettings() override {}
  void ToggleRoutDirection() override {}
  void CancelRoutPathEdit() override {}

  int drawSettingsLoads = 0;
  int statusUpdates = 0;

 private:
  // Kept as a bare pointer and not deleted here, so the document must outlive each use of
  // GetDocument's result.
  vorplex::COrvaneDoc* doc_;
};

// A frame that counts the repaints of the document's views.
class CountingFrame : public vorplex::DocumentFrame {
 public:
  void ResetWorkspace() override {}
  void ShowLayersTab() override {}
  void RefreshLayerTree() override {}
  // The document argument is ignored, so repaints asked for different documents add up in one
  // count.
  void UpdateAllViews(vorplex::COrvaneDoc*) override { ++repaints; }
  int repaints = 0;
};

}  // namespace dialogstest
