// The view's drill adds and conversions run their workers on the view's
// own lists, and the step they leave is undone by Edit > Undo.
#include <gtest/gtest.h>

#include "nc/ncobjects.h"
#include "tests/view/function_fixture.h"

namespace vorplex {
namespace {

class DrillAddView : public FunctionTest {
 protected:
  void Select(COrvaneView& v, std::initializer_list<COrvaneBeam*> objects) {
    v.BeginSelectFunction(0);
    Pick(v, objects);
  }
};

TEST_F(DrillAddView, LinesToCircleReplacesTheSelectionAndUndoBringsItBack) {
  COrvaneView& v = FnView();
  doc_->SetAperture(0, "Round", 1000, 1000, "");
  COrvaneBeam* a = Track(1, 0, 0, 2000, 0);
  COrvaneBeam* b = Track(1, 0, 1000, 0, 3000);
  Select(v, {a});
  v.ConvertLinesToCircle(v.m_SelectList);
  ASSERT_EQ(doc_->m_listAdded.GetCount(), 1);
  COrvaneBeam* circle = doc_->m_listAdded.GetHead();
  EXPECT_EQ(circle->m_pVertices[0].m_dX, 1000000.0);
  EXPECT_EQ(circle->m_pVertices[0].m_dY, 1000000.0);  // the top of the circle of radius 1 in about (1, 0)
  EXPECT_TRUE(doc_->m_listDeleted.Contains(a));
  EXPECT_TRUE(doc_->m_listBeams.Contains(b));
  EXPECT_EQ(doc_->m_nUndoState, 1);
  v.OnEditUndo();
  EXPECT_TRUE(doc_->m_listBeams.Contains(a));
  EXPECT_FALSE(doc_->m_listBeams.Contains(circle));
}

TEST_F(DrillAddView, CreateDrillsMakesHitsOfTheSelectedFlashes) {
  COrvaneView& v = FnView();
  doc_->SetAperture(0, "Round", 1000, 1000, "");
  COrvaneBeam* a = Flash(1, 0, 0);
  COrvaneBeam* b = Flash(1, 500, 0);
  Select(v, {a, b});
  v.ConvertFlashesToDrills(v.m_SelectList);
  ASSERT_EQ(doc_->m_listAdded.GetCount(), 2);
  for (COrvaneBeam* p : doc_->m_listAdded) EXPECT_EQ(p->m_nNcCode, NcDrillHit);
  EXPECT_NE(doc_->FindToolForDcode(doc_->m_listAdded.GetHead()->m_nDcode), 0);
  v.OnEditUndo();
  EXPECT_TRUE(doc_->m_listBeams.Contains(a));
  EXPECT_TRUE(doc_->m_listBeams.Contains(b));
  EXPECT_EQ(doc_->m_listBeams.GetCount(), 2);
}

}  // namespace
}  // namespace vorplex
