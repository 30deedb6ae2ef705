// The view's rout-path members over the NC workers: the path edit opened
// beside the view without the focus, toggled and cancelled through the
// view, and ended by the function engine's hook.
#include <gtest/gtest.h>

#include "nc/ncobjects.h"
#include "platform/ui/headless_dialog.h"
#include "resources/resource.h"
#include "tests/view/view_fixture.h"
#include "view/functionregistry.h"

namespace vorplex {
namespace {

class RoutWorkers : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    doc_->SetAperture(1, "Round", 100, 100, "");
    doc_->m_pDrillTools[1].m_nDcode = 11;
    doc_->m_pDrillTools[1].m_dSize = 100;
    doc_->m_pDrillTools[1].m_dComp = 1000;
    doc_->m_astrLayerName[1] = "top";
  }
  // The counter-clockwise square 0..1 in on layer 1.
  COrvaneBeam* Square() {
    const int pts[5][2] = {{0, 0}, {1000000, 0}, {1000000, 1000000}, {0, 1000000}, {0, 0}};
    for (int i = 0; i < 5; ++i) doc_->PushVertex(pts[i][0], pts[i][1], i == 0 ? 0 : 1, 0.0, 0);
    return doc_->CommitEditBuffer(10, 1);
  }
};

TEST_F(RoutWorkers, CreateToggleAndCancelThroughTheView) {
  COrvaneView& v = View();
  COrvaneBeam* square = Square();
  const int before = doc_->m_listBeams.GetCount();
  BeamList sel;
  sel.AddTail(square);
  v.CreateRoutPaths(sel);
  ASSERT_EQ(v.m_PathList.GetCount(), 1);
  COrvaneBeam* path = v.m_PathList.GetHead();
  EXPECT_DOUBLE_EQ(path->m_dX, 0.1);
  EXPECT_DOUBLE_EQ(path->m_dY, kRoutMark);
  ui::HeadlessDialog* w = host_.FindOpenDialog(res::IDD_TOOLPATHCAM);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->IsShown());
  EXPECT_TRUE(w->ShownInactive());
  EXPECT_EQ(w->GetCaption(), "Create Rout Path(s)...");

  v.ToggleRoutDirection();
  ASSERT_EQ(v.m_PathList.GetCount(), 1);
  EXPECT_NE(v.m_PathList.GetHead(), path);
  EXPECT_DOUBLE_EQ(v.m_PathList.GetHead()->m_dX, -0.1);

  v.CancelRoutPathEdit();
  EXPECT_TRUE(v.m_PathList.IsEmpty());
  EXPECT_EQ(doc_->m_listBeams.GetCount(), before);
  EXPECT_TRUE(doc_->m_listBeams.Contains(square));
  EXPECT_EQ(doc_->m_nUndoState, 2);
}

TEST_F(RoutWorkers, TheEnginesHookEndsTheEditAndKeepsThePaths) {
  COrvaneView& v = View();
  BeamList sel;
  sel.AddTail(Square());
  v.CreateRoutPaths(sel);
  COrvaneBeam* path = v.m_PathList.GetHead();
  ASSERT_NE(path, nullptr);
  FunctionServices services;
  services.EndRoutPathEdit(v);
  EXPECT_TRUE(v.m_PathList.IsEmpty());
  EXPECT_TRUE(doc_->m_listBeams.Contains(path));
  ui::HeadlessDialog* w = host_.FindOpenDialog(res::IDD_TOOLPATHCAM);
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->IsShown());
  // The buttons of the hidden dialog's next edit change nothing now.
  v.ApplyRoutPathSettings();
  EXPECT_TRUE(v.m_PathList.IsEmpty());
}

}  // namespace
}  // namespace vorplex
