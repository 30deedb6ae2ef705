// Boards for the rout path tests: rectangles, squares and circles of two
// half arcs drawn on named layers, a tool table, and the view stand-in.
#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "nc/ncobjects.h"
#include "nc/tooltext.h"
#include "platform/constants.h"
#include "resources/resource.h"
#include "tests/nc/fixture.h"
#include "tests/nc/ncview_recorder.h"

namespace nctest {

class RoutTest : public NcDocTest {
 protected:
  void SetUp() override {
    NcDocTest::SetUp();
    Aperture(11, "Round", 100, 100);   // tool 1's aperture
    Aperture(12, "Round", 50, 50);     // drawing pen, bound to no tool
    Aperture(13, "Round", 500, 500);   // tool 2's aperture
    Aperture(15, "Round", 200, 200);   // tool 3's aperture
    BindTool(1, 11, 1000);
    Tool(1).m_dComp = 1000;
    NameLayer(1, "top", "");
    view_ = std::make_unique<DialogNcView>(*doc_);
  }
  void TearDown() override {
    view_.reset();
    NcDocTest::TearDown();
  }

  vorplex::NcViewState& State() { return view_->state; }
  DialogNcView& View() { return *view_; }

  // A closed polyline through the points (micro-inch), D-code 12.
  vorplex::COrvaneBeam* Polyline(const std::vector<vorplex::DPoint>& pts, int layer = 1, int dcode = 12) {
    for (size_t i = 0; i < pts.size(); ++i)
      doc_->PushVertex(static_cast<int>(pts[i].x), static_cast<int>(pts[i].y), i == 0 ? 0 : 1, 0.0, 0);
    return doc_->CommitEditBuffer(dcode, layer);
  }
  // The counter-clockwise rectangle x0..x1, y0..y1 from its lower left.
  vorplex::COrvaneBeam* Rectangle(double x0, double y0, double x1, double y1, int layer = 1) {
    return Polyline({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}}, layer);
  }
  // A circle of two counter-clockwise half arcs from its rightmost point.
  vorplex::COrvaneBeam* Circle(double cx, double cy, double r, int layer = 1) {
    const vorplex::DPoint c(cx, cy), s(cx + r, cy), o(cx - r, cy);
    doc_->PushVertex(static_cast<int>(s.x), static_cast<int>(s.y), 0, 0.0, 0);
    doc_->m_nBufferCount = 0;
    doc_->PushArc(c, s, o, vorplex::kArcCounterClockwise);
    doc_->PushArc(c, o, s, vorplex::kArcCounterClockwise);
    return doc_->CommitEditBuffer(12, layer);
  }
  void Select(std::initializer_list<vorplex::COrvaneBeam*> objects) {
    View().selectList.RemoveAll();
    for (vorplex::COrvaneBeam* p : objects) View().selectList.AddTail(p);
  }
  // Whether p is a live object; p may have been freed (only compared).
  bool Live(const vorplex::COrvaneBeam* p) const {
    for (const vorplex::COrvaneBeam* q : doc_->m_listBeams)
      if (q == p) return true;
    return false;
  }
  std::vector<vorplex::COrvaneBeam*> Paths() {
    std::vector<vorplex::COrvaneBeam*> out;
    for (vorplex::COrvaneBeam* p : View().pathList) out.push_back(p);
    return out;
  }
  vorplex::ui::HeadlessDialog* PathWindow() const { return host_.FindOpenDialog(vorplex::res::IDD_TOOLPATHCAM); }
  int LayerNamed(const std::string& name) const {
    for (int i = 1; i <= vorplex::kMaxLayer; ++i)
      if (doc_->m_astrLayerName[static_cast<size_t>(i)] == name) return i;
    return 0;
  }
  static vorplex::DPoint V(const vorplex::COrvaneBeam* p, int i) { return vorplex::DPoint(p->m_pVertices[i]); }

  std::unique_ptr<DialogNcView> view_;
};

}  // namespace nctest
