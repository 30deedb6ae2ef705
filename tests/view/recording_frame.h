// A main frame that records what the view sets on it: the status panes,
// the toolbar combo boxes, the coordinate box and the Info pane calls.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "document/orvanedoc.h"

namespace vorplex {

// Keeps what the view sends to its frame, so that a test can read it back. Actions such as
// ClearInfo are appended to calls in the order they arrive, while panes, combo boxes and the
// coordinate text keep only their latest value. The coordinate text works both ways: a test writes
// it to play the typing user, and the view reads it through GetCoordinateText.
class RecordingFrame : public DocumentFrame {
 public:
  void ResetWorkspace() override { calls.push_back("ResetWorkspace"); }
  void ShowLayersTab() override { calls.push_back("ShowLayersTab"); }
  void RefreshLayerTree() override { calls.push_back("RefreshLayerTree"); }
  void SetStatusPaneText(int nPane, const std::string& text) override { panes[nPane] = text; }
  bool FillToolbarCombo(int nToolbar, int nCombo, const std::vector<std::string>& entries) override {
    // Filling a combo is both logged and stored. The log has the combo number without its toolbar,
    // so use Combo() to tell two toolbars apart.
    calls.push_back("FillToolbarCombo " + std::to_string(nCombo));
    combos[{nToolbar, nCombo}] = entries;
    return true;
  }
  void SetCoordinateText(const std::string& text) override { coordinates = text; }
  std::string GetCoordinateText() const override { return coordinates; }
  void SetInfoCaption(const std::string& text) override { calls.push_back("SetInfoCaption " + text); }
  void ClearInfo() override { calls.push_back("ClearInfo"); }
  void ShowObjectSummary() override { calls.push_back("ShowObjectSummary"); }
  void ShowObjectInfo(int nVertex) override { calls.push_back("ShowObjectInfo " + std::to_string(nVertex)); }
  void ShowDistanceInfo(const double* a, const double* b) override {
    // One value is taken from each point, at a different index, and std::to_string prints six
    // decimals: 1.5 becomes "1.500000".
    calls.push_back("ShowDistanceInfo " + std::to_string(a[0]) + " " + std::to_string(b[1]));
  }
  void ShowObjectDistanceInfo(const double* a, const double* b) override {
    calls.push_back("ShowObjectDistanceInfo " + std::to_string(a[1]) + " " + std::to_string(b[0]));
  }
  void ShowNetInfo(double dLength) override { calls.push_back("ShowNetInfo " + std::to_string(dLength)); }

  // The entries of a combo box (empty when never filled).
  std::vector<std::string> Combo(int nToolbar, int nCombo) const {
    // Looking up with find keeps the method const and adds no entry for a combo that was never
    // filled.
    auto it = combos.find({nToolbar, nCombo});
    return it == combos.end() ? std::vector<std::string>() : it->second;
  }

  std::vector<std::string> calls;
  std::map<int, std::string> panes;
  std::map<std::pair<int, int>, std::vector<std::string>> combos;
  std::string coordinates;
};

}  // namespace vorplex
