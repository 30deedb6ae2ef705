// A recording stand-in of the view for the NC workers: it owns the view's
// lists and the rout-path dialog's data, writes down every call of the
// host interface, and does the undo, retire and border join the way the
// view does them on the document (without the view's selection order).
#pragma once

#include <string>
#include <vector>

#include "document/orvanedoc.h"
#include "nc/ncview.h"
#include "nc/routdialogs.h"
#include "nc/routpaths.h"

namespace nctest {

using vorplex::BeamList;
using vorplex::COrvaneBeam;
using vorplex::COrvaneDoc;
using vorplex::NcViewHost;
using vorplex::NcViewState;
using vorplex::ToolPathCamData;

class RecordingNcView : public NcViewHost {
 public:
  explicit RecordingNcView(COrvaneDoc& doc) : state(doc, pathList, createdList, selectList), m_doc(doc) {}

  struct Redraw {
    std::vector<COrvaneBeam*> objects;
    int mode = 0;
  };

  void RedrawObjectList(const BeamList& list, int nMode) override {
    Redraw r;
    r.mode = nMode;
    for (COrvaneBeam* p : list) r.objects.push_back(p);
    redraws.push_back(r);
    calls.push_back("Redraw" + std::to_string(nMode));
  }
  void InvalidateView() override { calls.push_back("Invalidate"); }
  void CancelFunction() override { calls.push_back("CancelFunction"); }
  void EditUndo() override {
    calls.push_back("Undo");
    if (m_doc.m_nUndoState != 1) return;
    std::vector<COrvaneBeam*> takenOut, restored;
    for (COrvaneBeam* p : m_doc.m_listAdded)
      if (m_doc.m_listBeams.Contains(p)) takenOut.push_back(p);
    for (COrvaneBeam* p : m_doc.m_listDeleted) restored.push_back(p);
    m_doc.m_listAdded.RemoveAll();
    for (COrvaneBeam* p : restored) m_doc.m_listBeams.AddTail(p);
    for (COrvaneBeam* p : takenOut) m_doc.m_listDeleted.AddTail(p);
    for (COrvaneBeam* p : restored) m_doc.m_listAdded.AddTail(p);
    createdList.RemoveAll();
    m_doc.m_nUndoState = 2;
  }
  COrvaneBeam* JoinBorderOnAllLayers(COrvaneBeam* pBorder) override {
    calls.push_back("JoinBorder");
    joinAsked.push_back(pBorder);
    return joinAnswer;
  }
  void RetireObject(COrvaneBeam* pBeam) override {
    calls.push_back("Retire");
    if (!pBeam || !m_doc.m_listBeams.Contains(pBeam)) return;
    m_doc.m_listDeleted.AddTail(pBeam);
    m_doc.m_nUndoState = 1;
  }
  void RetireObjectList(const BeamList& list) override {
    calls.push_back("RetireList");
    for (COrvaneBeam* p : list)
      if (m_doc.m_listBeams.Contains(p)) m_doc.m_listDeleted.AddTail(p);
    m_doc.m_nUndoState = 1;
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

  // How often a call stands in the record.
  int Count(const std::string& call) const {
    int n = 0;
    for (const std::string& c : calls) n += c == call;
    return n;
  }

  BeamList pathList, createdList, selectList;
  NcViewState state;
  ToolPathCamData dialog;
  bool bHasDialog = true;
  bool bWindow = false;
  int dialogShows = 0;
  COrvaneBeam* joinAnswer = nullptr;
  std::vector<COrvaneBeam*> joinAsked;
  std::vector<std::string> calls;
  std::vector<Redraw> redraws;

 private:
  COrvaneDoc& m_doc;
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
