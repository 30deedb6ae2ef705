// The recording stand-in of the view that the NC worker tests run on: its
// retire and undo move objects the way the view does.
#include "tests/nc/fixture.h"
#include "tests/nc/ncview_recorder.h"

namespace {

using namespace vorplex;

class NcViewRecorderTest : public nctest::NcDocTest {};

TEST_F(NcViewRecorderTest, RetireThenUndoRestoresAndTakesOutTheAdded) {
  nctest::RecordingNcView view(*doc_);
  Aperture(11, "Round", 100, 100);
  COrvaneBeam* old = Flash(11, 1, 10, 10);
  COrvaneBeam* made = Flash(11, 1, 20, 20);
  BeamList list;
  list.AddTail(old);
  view.RetireObjectList(list);
  doc_->m_listAdded.AddTail(made);
  EXPECT_FALSE(doc_->m_listBeams.Contains(old));
  EXPECT_EQ(doc_->m_nUndoState, 1);
  view.EditUndo();
  EXPECT_TRUE(doc_->m_listBeams.Contains(old));
  EXPECT_FALSE(doc_->m_listBeams.Contains(made));
  EXPECT_TRUE(doc_->m_listDeleted.Contains(made));
  EXPECT_EQ(doc_->m_nUndoState, 2);
  EXPECT_EQ(view.Count("RetireList"), 1);
  EXPECT_EQ(view.Count("Undo"), 1);
  // A second undo is refused, as the view's (undo state 2).
  view.EditUndo();
  EXPECT_FALSE(doc_->m_listBeams.Contains(made));
}

TEST_F(NcViewRecorderTest, StateNamesTheRecordersOwnLists) {
  nctest::RecordingNcView view(*doc_);
  EXPECT_EQ(&view.state.m_PathList, &view.pathList);
  EXPECT_EQ(&view.state.m_CreatedList, &view.createdList);
  EXPECT_EQ(&view.state.m_SelectList, &view.selectList);
  EXPECT_EQ(&view.state.m_doc, doc_.get());
  EXPECT_EQ(view.dialog.m_nSide, -1);
  EXPECT_FALSE(view.PathDialogWindowExists());
  view.ShowPathDialog();
  EXPECT_TRUE(view.PathDialogWindowExists());
}

}  // namespace
