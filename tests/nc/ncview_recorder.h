// A recording stand-in of the view for the NC workers: the recording tool
// host (tests/support) with the view's path list and the rout-path
// dialog's data; it writes down the border joins and dialog calls too.
#pragma once

#include <string>
#include <vector>

#include "document/orvanedoc.h"
#include "nc/ncview.h"
#include "nc/routdialogs.h"
#include "nc/routpaths.h"
#include "tests/support/recordingtoolhost.h"

namespace nctest {

using vorplex::BeamList;
using vorplex::COrvaneBeam;
using vorplex::COrvaneDoc;
using vorplex::NcViewHost;
using vorplex::NcViewState;
using vorplex::ToolPathCamData;

class RecordingNcView : public NcViewHost, public testsupport::RecordingToolHost {
 public:
  explicit RecordingNcView(COrvaneDoc& doc) : RecordingToolHost(doc), state(doc, pathList, createdList, selectList) {
    m_ownLists.push_back(&pathList);
  }

  COrvaneBeam* JoinBorderOnAllLayers(COrvaneBeam* pBorder) override {
    calls.push_back("JoinBorder");
    joinAsked.push_back(pBorder);
    return joinAnswer;
  }
  ToolPathCamData* PathDialog() override { return bHasDialog ? &dialog : nullptr; }
  bool PathDialogWindowExists() const override { return bWindow; }
  void DestroyPathDialogWindow() override {
    calls.push_back("DestroyDialog");
    bWindow = false;
  }
  void ShowPathDialog() override {
    calls.push_back("ShowDialog");
    bWindow = true;
    ++dialogShows;
  }
  void HidePathDialog() override { calls.push_back("HideDialog"); }

  BeamList pathList;
  NcViewState state;
  ToolPathCamData dialog;
  bool bHasDialog = true;
  bool bWindow = false;
  int dialogShows = 0;
  COrvaneBeam* joinAnswer = nullptr;
  std::vector<COrvaneBeam*> joinAsked;
};

// The stand-in with the real rout-path dialog (on the headless UI host)
// whose buttons run the rout workers on this view, as the application's
// forwarders do on the active view.
class DialogNcView : public RecordingNcView, public vorplex::ToolPathForwarders {
 public:
  explicit DialogNcView(COrvaneDoc& doc) : RecordingNcView(doc), cam(&doc) { vorplex::SetToolPathForwarders(this); }
  ~DialogNcView() override { vorplex::SetToolPathForwarders(nullptr); }

  ToolPathCamData* PathDialog() override { return &cam; }
  bool PathDialogWindowExists() const override { return cam.HasWindow(); }
  void DestroyPathDialogWindow() override {
    calls.push_back("DestroyDialog");
    cam.DestroyWindow();
  }
  void ShowPathDialog() override {
    calls.push_back("ShowDialog");
    ++dialogShows;
    cam.ShowBeside(nullptr);
  }
  void HidePathDialog() override {
    calls.push_back("HideDialog");
    cam.Hide();
  }

  void ApplyToolPathDialog() override { vorplex::ApplyRoutPathSettings(state, *this); }
  void ReverseToolPathDirection() override { vorplex::ToggleRoutDirection(state, *this); }
  void CancelToolPathDialog() override { vorplex::CancelRoutPathEdit(state, *this); }
  void PickToolPathPlunge() override { calls.push_back("PickPlunge"); }
  void PickToolPathRetract() override { calls.push_back("PickRetract"); }

  vorplex::CToolPathCam cam;
};

}  // namespace nctest
