// The document's spatial index: it answers like a walk of the object list
// through edits, imports and undo, keeps list order, updates single objects
// without a new build, and keeps a paint of a small part of a large board
// from looking at most of it.
#include <random>

#include "tests/view/view_fixture.h"

namespace vorplex {
namespace {

class IndexTest : public ViewTest {
 protected:
  // What a walk of the list gives for the box.
  std::vector<COrvaneBeam*> Walk(const CRect& box) const {
    std::vector<COrvaneBeam*> out;
    for (COrvaneBeam* p : doc_->m_listBeams) {
      CRect r = p->m_rect;
      r.NormalizeRect();
      if (r.left <= box.right && r.right >= box.left && r.top <= box.bottom && r.bottom >= box.top) out.push_back(p);
    }
    return out;
  }
  std::vector<COrvaneBeam*> Query(const CRect& box) {
    std::vector<COrvaneBeam*> out;
    doc_->m_beamIndex.Query(box, &out);
    return out;
  }
};

TEST_F(IndexTest, AnswersLikeAListWalkThroughRandomEdits) {
  std::mt19937 rng(20261217);
  auto coord = [&rng] { return static_cast<int>(rng() % 20000) - 10000; };
  for (int i = 0; i < 3000; ++i) {
    if (i % 3 == 0) Track(1 + i % 4, coord(), coord(), coord(), coord());
    else Flash(1 + i % 4, coord(), coord());
  }
  ASSERT_EQ(Query(CRect(-1, -1, 1, 1)), Walk(CRect(-1, -1, 1, 1)));
  const int builds = doc_->m_beamIndex.GetBuildCount();
  std::vector<COrvaneBeam*> all;
  for (COrvaneBeam* q : doc_->m_listBeams) all.push_back(q);
  for (int step = 0; step < 1500; ++step) {
    const int op = static_cast<int>(rng() % 7);
    COrvaneBeam* p = doc_->m_listBeams.IsEmpty() ? nullptr : all[rng() % all.size()];
    if (op == 0) {  // a new object at the end
      Flash(2, coord(), coord());
    } else if (op == 1 && p && p->IsFlash()) {  // moved in place
      BeamList one;
      one.AddTail(p);
      doc_->OffsetBeams(one, coord() * 1000.0, coord() * 1000.0);
    } else if (op == 2 && p) {  // deleted into the undo step
      doc_->MoveBeamToDeleted(p);
    } else if (op == 3 && !doc_->m_listDeleted.IsEmpty()) {  // undone: back in its old place
      COrvaneBeam* q = doc_->m_listDeleted.GetHead();
      if (p && p != q && doc_->m_listBeams.Contains(p)) doc_->m_listBeams.InsertBefore(p, q);
      else doc_->m_listBeams.AddTail(q);
    } else if (op == 4 && p && doc_->m_listBeams.Contains(p)) {  // a path moved by its vertices
      if (p->IsPath()) {
        BeamList one;
        one.AddTail(p);
        doc_->OffsetBeams(one, 500000.0, -250000.0);
      }
    } else if (op == 5 && p && doc_->m_listBeams.Contains(p)) {  // a new object inserted mid-list
      COrvaneBeam* q = new COrvaneBeam(0, 0);
      doc_->m_listBeams.InsertAfter(p, q);
      q->m_nKind = kBeamRoundFlash;
      q->m_nDcode = 10;
      q->m_nLayer = 3;
      q->m_dX = coord() * 1000.0;
      q->m_dY = coord() * 1000.0;
      doc_->ApplyFlashRect(q);
      all.push_back(q);
    } else if (op == 6) {  // the layer changes: the index is per box, not per layer
      if (p) p->m_nLayer = 1 + static_cast<int>(rng() % 5);
    }
    if (op == 0) all.push_back(doc_->m_listBeams.GetTail());
    // Objects freed for good leave the pool of choices.
    if (step % 100 == 99) {
      doc_->DeleteBeamList(doc_->m_listDeleted);
      all.clear();
      for (COrvaneBeam* q : doc_->m_listBeams) all.push_back(q);
    }
    const int x = coord(), y = coord(), w = static_cast<int>(rng() % 4000), h = static_cast<int>(rng() % 4000);
    const CRect box(x, y, x + w, y + h);
    ASSERT_EQ(Query(box), Walk(box)) << "step " << step << " op " << op;
  }
  // Every one of those changes was followed without a new build.
  EXPECT_EQ(doc_->m_beamIndex.GetBuildCount(), builds);
  // A box holding everything is the list.
  EXPECT_EQ(Query(CRect(-40000, -40000, 40000, 40000)), Walk(CRect(-40000, -40000, 40000, 40000)));
}

TEST_F(IndexTest, InsertionsAtOnePlaceRenumberAndKeepOrder) {
  for (int i = 0; i < 10; ++i) Flash(1, 10 * i, 0);
  Query(CRect(0, 0, 1, 1));
  COrvaneBeam* anchor = doc_->m_listBeams.GetHead();
  // Sixty objects squeezed in after the head halve the gap until none is
  // left.
  for (int i = 0; i < 60; ++i) {
    COrvaneBeam* q = new COrvaneBeam(0, 0);
    doc_->m_listBeams.InsertAfter(anchor, q);
    q->m_nKind = kBeamRoundFlash;
    q->m_nDcode = 10;
    q->m_nLayer = 1;
    doc_->ApplyFlashRect(q);
  }
  EXPECT_GT(doc_->m_beamIndex.GetRenumberCount(), 0);
  EXPECT_EQ(Query(CRect(-100, -100, 200, 100)), Walk(CRect(-100, -100, 200, 100)));
}

TEST_F(IndexTest, ImportAndClearingFollowTheList) {
  for (int i = 0; i < 50; ++i) Flash(1, 100 * i, 0);
  EXPECT_EQ(Query(CRect(0, -10, 1000, 10)).size(), Walk(CRect(0, -10, 1000, 10)).size());
  doc_->ClearObjects();
  EXPECT_TRUE(Query(CRect(-40000, -40000, 40000, 40000)).empty());
  for (int i = 0; i < 50; ++i) Flash(1, 100 * i, 0);
  EXPECT_EQ(Query(CRect(0, -10, 1000, 10)), Walk(CRect(0, -10, 1000, 10)));
}

TEST_F(IndexTest, PaintOfOnePercentExaminesFewObjects) {
  Layer(1, RGB(0, 255, 0));
  // 100 x 100 flashes on a 10,000-mil square.
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) Flash(1, 50 + 100 * x, 50 + 100 * y);
  const long long n = doc_->m_listBeams.GetCount();
  COrvaneView& v = View(CSize(1000, 1000));
  // 1,000 x 1,000 mils shown: 1 % of the board's area.
  v.m_nScaleDen = 1500;
  v.m_ptOrigin = CPoint(4000, 6000);
  CRecordingDC dc(CRect(0, 0, 1000, 1000));
  v.OnDraw(&dc);
  // 12 x 12 flashes meet the window (edges included).
  EXPECT_EQ(v.GetLastDrawn(), 144);
  EXPECT_LT(v.GetLastExamined() * 20, n) << v.GetLastExamined() << " of " << n;
  // Zoom All looks at everything once.
  CRecordingDC all(CRect(0, 0, 1000, 1000));
  v.m_nScaleDen = 100;
  v.m_ptOrigin = CPoint(-100, 10100);
  v.OnDraw(&all);
  EXPECT_EQ(v.GetLastDrawn(), n);
}

}  // namespace
}  // namespace vorplex
