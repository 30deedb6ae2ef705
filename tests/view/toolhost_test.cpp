// The view as a worker's host: a worker's undo step is the view's own, so
// what it frees leaves the view's lists first.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "nc/drilladds.h"
#include "nc/routpaths.h"
#include "tests/view/view_fixture.h"
#include "view/toolhost.h"

namespace vorplex {
namespace {

class ViewToolHostTest : public ViewTest {};

// An earlier step retired objects that the view's path, candidate and
// excluded lists still name; the NC worker's step frees them, and none of
// the lists keeps one.
TEST_F(ViewToolHostTest, AnNcWorkersStepLeavesNoFreedObjectInTheViewsLists) {
  struct Case {
    const char* name;
    std::function<void(NcViewState&, NcViewHost&, BeamList&)> worker;
  };
  const Case cases[] = {
      {"Lines to Circle", [](NcViewState& s, NcViewHost& h, BeamList& l) { ConvertLinesToCircle(s, h, l); }},
      {"Create Tool Paths", [](NcViewState& s, NcViewHost& h, BeamList& l) { CreateToolPaths(s, h, l); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    doc_ = std::make_unique<COrvaneDoc>();
    doc_->OnNewDocument();
    doc_->m_astrApertureShape[0] = "Round";
    doc_->m_pApertureSize[0].x = 1000;
    doc_->m_pApertureSize[0].y = 1000;
    Layer(1, RGB(255, 0, 0));
    COrvaneView& v = View();
    COrvaneBeam* path = Track(1, 0, 0, 1000, 0);
    COrvaneBeam* candidate = Track(1, 0, 500, 1000, 500);
    COrvaneBeam* excluded = Track(1, 0, 1000, 1000, 1000);
    COrvaneBeam* line = Track(1, 0, 2000, 1000, 2000);
    BeamList earlier;
    for (COrvaneBeam* p : {path, candidate, excluded}) earlier.AddTail(p);
    v.OpenUndoStep();
    v.RetireObjectList(earlier);
    ASSERT_EQ(doc_->m_listDeleted.GetCount(), 3);
    v.m_PathList.AddTail(path);
    v.m_CandidateList.AddTail(candidate);
    v.m_ExcludedList.AddTail(excluded);

    BeamList work;
    work.AddTail(line);
    RunNcWorker(v, [&](NcViewState& s, NcViewHost& h) { c.worker(s, h, work); });

    // The earlier objects are freed now: they are compared as addresses,
    // never read.
    for (const COrvaneBeam* freed : {path, candidate, excluded}) {
      bool stillDeleted = false;
      for (const COrvaneBeam* p : doc_->m_listDeleted) stillDeleted = stillDeleted || p == freed;
      ASSERT_FALSE(stillDeleted) << "the worker's step freed the earlier one's objects";
      EXPECT_FALSE(v.m_PathList.Contains(freed));
      EXPECT_FALSE(v.m_CandidateList.Contains(freed));
      EXPECT_FALSE(v.m_ExcludedList.Contains(freed));
    }
    view_.reset();
  }
}

}  // namespace
}  // namespace vorplex
