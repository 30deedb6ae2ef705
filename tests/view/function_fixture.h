// A view with a registry of its own in which every code counts as built
// and has a recording test worker, services that record what they were
// asked and answer as the test says, and a frame that records the panes.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/ui/headless_dialog.h"
#include "resources/resource.h"
#include "tests/view/recording_frame.h"
#include "tests/view/view_fixture.h"
#include "view/functionregistry.h"
#include "view/functiontable.h"

namespace vorplex {

class RecordingServices : public FunctionServices {
 public:
  bool RunToolTable(COrvaneDoc& doc) override {
    calls.push_back("ToolTable");
    if (toolTableDefines) doc.m_pDrillTools[1].m_nDcode = 10;
    return toolTableOk;
  }
  bool ChooseDrillTool(COrvaneDoc& /*doc*/, int* pnTool) override {
    calls.push_back("ChooseDrillTool");
    *pnTool = chosenTool;
    return chooseOk;
  }
  void RunOffsetSettings(COrvaneView& /*view*/) override { calls.push_back("OffsetSettings"); }
  bool RunPairSettings(COrvaneView& /*view*/, int nCode) override {
    calls.push_back("PairSettings " + std::to_string(nCode));
    return pairOk;
  }
  int RunPcbReport(COrvaneView& view, int nQuoteMode) override {
    calls.push_back("PcbReport " + std::to_string(nQuoteMode));
    reportTraces = view.GetDocument()->m_listReportTraces.GetCount();
    return reportResult;
  }
  int PcbReportPickState() const override { return pickState; }
  void ShowDrcErrors(COrvaneView& /*view*/) override { calls.push_back("ShowDrcErrors"); }
  void RefreshStepRepeatPreviews(COrvaneView& /*view*/) override { ++previewRefreshes; }
  void EndRoutPathEdit(COrvaneView& /*view*/) override { ++routEditEnds; }
  int Count(const std::string& call) const {
    int n = 0;
    for (const std::string& c : calls) n += c == call;
    return n;
  }

  std::vector<std::string> calls;
  bool toolTableDefines = false, toolTableOk = true;
  int chosenTool = 1;
  bool chooseOk = true;
  bool pairOk = true;
  int reportResult = ui::IDCANCEL;
  int pickState = 0;
  int reportTraces = 0;
  int previewRefreshes = 0;
  int routEditEnds = 0;
};

class FunctionTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    SetDocumentFrame(&frame_);
    registry_.SetServices(&services_);
    for (const StarterRow& row : StarterRows()) {
      const int code = row.m_nCode;
      FunctionWork work;
      work.worker = [this, code](COrvaneView& /*v*/, BeamList& list) {
        std::vector<COrvaneBeam*> got;
        for (COrvaneBeam* p : list) got.push_back(p);
        ran_.push_back({code, got});
      };
      registry_.Register(code, work);
    }
    Layer(1, RGB(0, 160, 255));
  }
  void TearDown() override {
    SetDocumentFrame(nullptr);
    ViewTest::TearDown();
  }
  COrvaneView& FnView() {
    COrvaneView& v = View();
    v.SetFunctionRegistry(&registry_);
    v.m_nRepeat = 0;
    return v;
  }
  // Moves objects from the candidates into the selection, as picks do.
  void Pick(COrvaneView& v, std::initializer_list<COrvaneBeam*> objects) {
    for (COrvaneBeam* p : objects) {
      ASSERT_TRUE(v.m_CandidateList.Remove(p));
      v.m_SelectList.AddTail(p);
    }
  }
  std::string Prompt() const {
    auto it = frame_.panes.find(1);
    return it == frame_.panes.end() ? std::string() : it->second;
  }
  std::vector<std::string> Messages() const { return host_.Messages(); }
  // The frame calls of the Info pane, in order.
  std::vector<std::string> InfoCalls() const {
    std::vector<std::string> out;
    for (const std::string& c : frame_.calls)
      if (c.rfind("ClearInfo", 0) == 0 || c.rfind("SetInfoCaption", 0) == 0 || c.rfind("ShowObject", 0) == 0)
        out.push_back(c);
    return out;
  }
  // Answers the next one-value question with OK (and the text, when given).
  void AnswerQuestion(const std::string& text = std::string()) {
    host_.dialogScripts.push_back({res::IDD_EDITBOXASK, [text](ui::HeadlessDialog& d) {
                                     if (!text.empty()) d.Type(res::IDC_EDITBOX_VALUE, text);
                                     d.Click(ui::IDOK);
                                   }});
  }
  int DialogsShown(unsigned templateId) const {
    int n = 0;
    for (const auto& d : host_.dialogs) n += d.templateId == templateId;
    return n;
  }
  // The back buffer's pixels, row by row.
  static std::vector<uint32_t> Pixels(const COrvaneView& v) {
    const CBitmap& bb = v.GetBackBuffer();
    std::vector<uint32_t> out;
    for (int y = 0; y < bb.Height(); ++y) out.insert(out.end(), bb.Row(y), bb.Row(y) + bb.Width());
    return out;
  }
  void DefineTool(int tool, int dcode) { doc_->m_pDrillTools[static_cast<size_t>(tool)].m_nDcode = dcode; }

  struct Ran {
    int code;
    std::vector<COrvaneBeam*> objects;
  };
  RecordingFrame frame_;
  RecordingServices services_;
  FunctionRegistry registry_{true};
  std::vector<Ran> ran_;
};

}  // namespace vorplex
