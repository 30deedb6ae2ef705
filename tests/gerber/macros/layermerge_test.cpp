// Layer copy, merge, composite and X/Y scaling.
#include <gtest/gtest.h>

#include <functional>

#include "document/layercommands.h"
#include "macros_fixture.h"
#include "resources/resource.h"

namespace macrotest {
namespace {

using namespace vorplex;

// Answers the layer dialogs with whatever the test puts in.
class ScriptedLayerDialogs : public LayerCommandDialogs {
 public:
  std::function<bool(ScaleLayerValues&)> scale;
  std::function<bool(MergeLayerValues&)> merge;
  std::function<bool(LayerComposValues&)> composite;
  // An unset callback gives false, the same answer as Cancel; it is tested first because calling
  // an empty std::function throws.
  bool ScaleLayers(ScaleLayerValues& v) override { return scale && scale(v); }
  bool MergeLayers(MergeLayerValues& v) override { return merge && merge(v); }
  bool BuildComposite(LayerComposValues& v) override { return composite && composite(v); }
};

class LayerMergeTest : public MacroDocTest {
 protected:
  void SetUp() override {
    MacroDocTest::SetUp();
    SetLayerCommandDialogs(&dialogs_);
    round_ = Aperture(0, "Round", 100, 100);
  }
  void TearDown() override {
    // The commands go on using the pointer set in SetUp, so it has to be cleared before the
    // fixture and its dialogs_ go away.
    SetLayerCommandDialogs(nullptr);
    MacroDocTest::TearDown();
  }
  // A named layer with a flash of pass `pass` (and a path).
  void Layer(int n, const std::string& name, int lastPass = 0, int negative = 0) {
    doc_->m_astrLayerName[static_cast<size_t>(n)] = name;
    doc_->m_astrLayerFile[static_cast<size_t>(n)] = name;
    doc_->m_anLayerLastPass[static_cast<size_t>(n)] = lastPass;
    doc_->m_anLayerNegative[static_cast<size_t>(n)] = negative;
    // The x position tells the layers apart. One flash sits on pass 0, and a second is added on
    // lastPass when that is above 0.
    Flash(round_, n * 10000.0, 0, n)->m_nPass = 0;
    if (lastPass > 0) Flash(round_, n * 10000.0, 5000, n)->m_nPass = lastPass;
  }
  std::vector<int> Passes(int layer) const {
    std::vector<int> out;
    for (COrvaneBeam* b : ObjectsOnLayer(layer)) out.push_back(b->m_nPass);
    return out;
  }

  ScriptedLayerDialogs dialogs_;
  int round_ = 0;
};

TEST_F(LayerMergeTest, MergeTakesTheHighestPassAndTheNegativeFlag) {
  Layer(1, "One");
  Layer(2, "Plain");
  Layer(5, "C:\\gerbers\\neg.gbr", 3, 1);
  dialogs_.merge = [](MergeLayerValues& v) {
    EXPECT_EQ(v.m_astrLayerEntry[5], "neg.gbr");
    EXPECT_EQ(v.m_astrLayerEntry[3], "");
    v.m_strNewLayer = "Merged";
    v.m_nChosen = 3;
    v.m_anChosenLayer[0] = 2;
    v.m_anChosenLayer[1] = -1;
    v.m_anChosenLayer[2] = 5;
    return true;
  };
  // Set beforehand, so that the 0 expected below shows the merge resetting the undo state.
  doc_->m_nUndoState = 1;
  doc_->OnMergeLayers();
  // Layers 1, 2 and 5 are taken, so the result goes to 3, the first free one. The chosen slot
  // holding -1 is skipped.
  EXPECT_EQ(doc_->m_astrLayerName[3], "Merged");
  EXPECT_EQ(doc_->m_astrLayerFile[3], "Merged");
  EXPECT_EQ(doc_->m_anLayerNegative[3], 1);
  EXPECT_EQ(doc_->m_anLayerLastPass[3], 3);
  EXPECT_EQ(Passes(3), (std::vector<int>{0, 0, 3}));
  EXPECT_EQ(ObjectsOnLayer(2).size(), 1u);
  EXPECT_EQ(ObjectsOnLayer(5).size(), 2u);
  EXPECT_EQ(doc_->m_nUndoState, 0);
  EXPECT_TRUE(doc_->IsModified());
  // The progress window was shown with its message.
  ASSERT_FALSE(host_.shown.empty());
}

struct Row {
  int layer;
  int clear;
};

TEST_F(LayerMergeTest, CompositePassesFollowTheFoundRows) {
  struct Case {
    std::vector<Row> rows;
    std::vector<int> passes;  // of the composite's objects, in order
    int lastPass;
  };
  // With a clear row present the level rises from row to row, clear rows landing on odd passes and
  // dark ones after them on even: dark, clear, dark gives 0, 3, 4. With dark rows alone everything
  // stays on 0. In the third case layer 2 still gets 3, the pass of a first clear row, although a
  // clear row for the absent layer 9 comes before it.
  const Case cases[] = {
      {{{1, 0}, {2, 1}, {3, 0}}, {0, 3, 4}, 4},
      {{{1, 0}, {2, 0}, {3, 0}}, {0, 0, 0}, 0},
      // A row whose layer is not there keeps the level.
      {{{1, 0}, {9, 1}, {2, 1}}, {0, 3}, 3},
  };
  for (const Case& c : cases) {
    doc_ = std::make_unique<COrvaneDoc>();
    doc_->OnNewDocument();
    // The aperture was made in the document just replaced, so the new one needs its own before
    // Layer uses it.
    round_ = Aperture(0, "Round", 100, 100);
    Layer(1, "A");
    Layer(2, "B");
    Layer(3, "C");
    dialogs_.composite = [&](LayerComposValues& v) {
      EXPECT_EQ(v.m_astrLayerEntry[2], "L2: B");
      v.m_strName = "Comp";
      for (size_t r = 0; r < c.rows.size(); ++r) {
        v.m_anRowLayer[r + 1] = c.rows[r].layer;
        v.m_anRowClear[r + 1] = c.rows[r].clear;
      }
      return true;
    };
    doc_->OnBuildComposite();
    ASSERT_EQ(doc_->m_astrLayerName[4], "Comp");
    EXPECT_EQ(Passes(4), c.passes);
    EXPECT_EQ(doc_->m_anLayerLastPass[4], c.lastPass);
    EXPECT_EQ(g_nImportPass, c.passes.back());
  }
}

TEST_F(LayerMergeTest, NestedCompositeKeepsItsPassesAndMovesTheLevel) {
  Layer(1, "Inner", 5);
  Layer(2, "B");
  dialogs_.composite = [](LayerComposValues& v) {
    v.m_strName = "Outer";
    v.m_nNegative = 1;
    v.m_anRowLayer[1] = 1;
    v.m_anRowLayer[2] = 2;
    v.m_anRowClear[2] = 1;
    return true;
  };
  doc_->OnBuildComposite();
  // The inner layer's passes 0 and 5 survive, and the clear row after it takes 7, the next odd
  // pass above 5.
  EXPECT_EQ(Passes(3), (std::vector<int>{0, 5, 7}));
  EXPECT_EQ(doc_->m_anLayerLastPass[3], 7);
  EXPECT_EQ(doc_->m_anLayerNegative[3], 1);
  // Dark instead: pass 6.
  doc_->ClearLayer(3);
  dialogs_.composite = [](LayerComposValues& v) {
    v.m_strName = "Outer";
    v.m_anRowLayer[1] = 1;
    v.m_anRowLayer[2] = 2;
    v.m_anRowClear[3] = 1;  // an empty clear row: not all rows are dark
    return true;
  };
  doc_->OnBuildComposite();
  EXPECT_EQ(Passes(3), (std::vector<int>{0, 5, 6}));
}

TEST_F(LayerMergeTest, CompositeRowsFindLayersWithFolderNames) {
  // The entry shows only the file-name part; the row's number finds the
  // layer, the text alone finds full names only.
  Layer(1, "/data/job/top.gbr");
  Layer(2, "Merged");
  dialogs_.composite = [](LayerComposValues& v) {
    v.m_strName = "Comp";
    v.m_astrRowLayer[1] = "top.gbr";
    v.m_anRowLayer[1] = 1;
    v.m_astrRowLayer[2] = "Merged";  // no number: looked up by name
    v.m_astrRowLayer[3] = "top.gbr";  // no number, not a full name: skipped
    return true;
  };
  doc_->OnBuildComposite();
  // Rows 1 and 2 bring one flash each; a match for row 3 would add a third.
  EXPECT_EQ(ObjectsOnLayer(3).size(), 2u);
}

TEST_F(LayerMergeTest, NoFreeLayerCancelAndNoDialogsChangeNothing) {
  // A layer counts as taken once it has a name, so naming them all leaves no free one.
  for (int n = 1; n <= kMaxLayer; ++n) doc_->m_astrLayerName[static_cast<size_t>(n)] = "L" + std::to_string(n);
  Flash(round_, 0, 0, 1);
  dialogs_.merge = [](MergeLayerValues& v) {
    v.m_strNewLayer = "M";
    v.m_nChosen = 1;
    v.m_anChosenLayer[0] = 1;
    return true;
  };
  dialogs_.composite = [](LayerComposValues& v) {
    v.m_strName = "C";
    v.m_anRowLayer[1] = 1;
    return true;
  };
  doc_->OnMergeLayers();
  doc_->OnBuildComposite();
  ASSERT_EQ(host_.Messages().size(), 2u);
  EXPECT_EQ(host_.Messages()[0],
            "Layer Error:\nThere are no more layers available (50 MAX)!\nPlease eliminate excess layers or,\n"
            "Select: File->New and try again!");
  EXPECT_EQ(Objects().size(), 1u);
  // Layer 7 is free again, so what stops the next commands is the cancelled dialog and then the
  // lack of dialogs, not a full document.
  doc_->m_astrLayerName[7].clear();
  dialogs_.merge = [](MergeLayerValues&) { return false; };
  doc_->OnMergeLayers();
  SetLayerCommandDialogs(nullptr);
  doc_->OnBuildComposite();
  doc_->ScaleLayers();
  EXPECT_EQ(doc_->m_astrLayerName[7], "");
  EXPECT_EQ(Objects().size(), 1u);
}

TEST_F(LayerMergeTest, CancelledMergeKeepsWhatWasCopied) {
  for (int n = 1; n <= 4; ++n) Layer(n, "L" + std::to_string(n));
  dialogs_.merge = [](MergeLayerValues& v) {
    v.m_strNewLayer = "M";
    v.m_nChosen = 4;
    for (int i = 0; i < 4; ++i) v.m_anChosenLayer[static_cast<size_t>(i)] = i + 1;
    return true;
  };
  // Cancel pressed while the second layer is stepped.
  host_.ClickAtPump(2, res::IDD_PROGRESS, res::IDC_PROGRESS_CANCEL);
  doc_->OnMergeLayers();
  // The layer being stepped is still finished: layers 1 and 2 are in, 3 and 4 are not, and the
  // partial result stays.
  EXPECT_EQ(ObjectsOnLayer(5).size(), 2u);
  EXPECT_EQ(doc_->m_nUndoState, 0);
}

TEST_F(LayerMergeTest, CopyLayerToItselfAddsNothing) {
  Layer(1, "A");
  doc_->CopyLayer(1, 1, 2, 0);
  EXPECT_EQ(Objects().size(), 1u);
  doc_->CopyLayer(1, 2, 2, 0);
  EXPECT_EQ(Passes(2), (std::vector<int>{2}));
}

TEST_F(LayerMergeTest, ScalingYByHalfIsOneUndoStep) {
  Layer(1, "A");
  Layer(2, "B");
  COrvaneBeam* track = Path(round_, {{0, 100000}, {200000, 300000}}, 1);
  // These pointers stay valid after the first scale, because the sources move to the deleted list
  // and are not freed until the next one.
  std::vector<COrvaneBeam*> before = ObjectsOnLayer(1);
  dialogs_.scale = [](ScaleLayerValues& v) {
    EXPECT_EQ(v.m_astrLayerEntry[1], "L1: A");
    v.m_adScaleY[1] = 0.5;
    return true;
  };
  doc_->ScaleLayers();
  // The sources are the undo step; the copies replace them.
  EXPECT_EQ(doc_->m_listDeleted.GetCount(), before.size());
  for (COrvaneBeam* b : before) {
    EXPECT_TRUE(doc_->m_listDeleted.Contains(b));
    EXPECT_FALSE(doc_->m_listBeams.Contains(b));
  }
  // The source must keep its old coordinates, or undo would bring back a scaled path.
  EXPECT_EQ(track->m_pVertices[1].m_dY, 300000);
  EXPECT_EQ(doc_->m_listAdded.GetCount(), before.size());
  EXPECT_EQ(doc_->m_nUndoState, 1);
  std::vector<COrvaneBeam*> after = ObjectsOnLayer(1);
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[1]->m_pVertices[1].m_dX, 200000);
  EXPECT_EQ(after[1]->m_pVertices[1].m_dY, 150000);
  EXPECT_EQ(after[1]->m_nDcode, round_);
  // The rectangle is in mils and the coordinates in thousandths of a mil: after scaling, y runs
  // from 50 to 150 and x from 0 to 200, and half of the 10 mil aperture is added on each side.
  EXPECT_EQ(after[1]->m_rect, CRect(-5, 45, 205, 155));
  EXPECT_EQ(after[0]->m_dX, 10000);
  // Layer 2 was left alone.
  EXPECT_EQ(ObjectsOnLayer(2)[0]->m_dX, 20000);
  // The next scale frees the previous undo step first.
  doc_->ScaleLayers();
  // Two and not four: the list now holds the copies made by the first scale. The pointers in
  // before and track must not be followed from here on.
  EXPECT_EQ(doc_->m_listDeleted.GetCount(), 2);
}

TEST_F(LayerMergeTest, TinyFlashesKeepTwoMilsAndMirroringScalesTurnArcs) {
  const int tiny = Aperture(1, "Round", 10, 10);
  doc_->m_astrLayerName[1] = "A";
  COrvaneBeam* f = Flash(tiny, 100000, 100000, 1);
  ASSERT_NE(f, nullptr);
  COrvaneBeam* arc = doc_->NewBeam();
  arc->m_nLayer = 1;
  arc->m_nDcode = round_;
  arc->m_nKind = kBeamRoundPath;
  // The points lie on a quarter circle of radius 100000 about (0, 100000), and 0.4142 is the
  // tangent of 90 / 4 degrees, the bulge of a quarter turn.
  const ImportVertex v[] = {{0, 0, 0, 0}, {0, 0, 0.4142, 1}, {70711, 29289, 0.4142, 1}, {100000, 100000, 0.4142, 2}};
  arc->SetVertices(v, 4);
  struct Case {
    double sx, sy;
    double bulge;
  };
  // The cases build on one another, as each scales what the last one left. The first mirrors x and
  // flips the bulge's sign, the second mirrors y and flips it back, and the third mirrors both,
  // which leaves it alone.
  for (const Case& c : {Case{-1.0, 1.0, -0.4142}, Case{1.0, -2.0, 0.4142}, Case{-1.0, -1.0, 0.4142}}) {
    dialogs_.scale = [&](ScaleLayerValues& s) {
      s.m_adScaleX[1] = c.sx;
      s.m_adScaleY[1] = c.sy;
      return true;
    };
    doc_->ScaleLayers();
    // Scaling replaces the objects, so they are fetched again and not reached through f and arc.
    std::vector<COrvaneBeam*> now = ObjectsOnLayer(1);
    ASSERT_EQ(now.size(), 2u);
    EXPECT_EQ(now[0]->m_rect.Width(), 2);
    EXPECT_EQ(now[0]->m_rect.Height(), 2);
    for (int i = 1; i < 4; ++i) EXPECT_DOUBLE_EQ(now[1]->m_pVertices[i].m_dBulge, c.bulge) << c.sx << "," << c.sy;
  }
}

}  // namespace
}  // namespace macrotest

namespace macrotest {
namespace {

TEST_F(LayerMergeTest, CompositeRowsSpreadTheirApertures) {
  Layer(1, "A", 2);
  dialogs_.composite = [](LayerComposValues& v) {
    v.m_strName = "Spread";
    v.m_anRowLayer[1] = 1;
    v.m_anRowSpread[1] = 20;  // ten-thousandths of an inch
    return true;
  };
  doc_->OnBuildComposite();
  std::vector<COrvaneBeam*> made = ObjectsOnLayer(2);
  ASSERT_EQ(made.size(), 2u);
  // A D-code is its aperture's slot plus 10, so the tables are indexed with the code less 10.
  const int slot = made[0]->m_nDcode - 10;
  EXPECT_NE(made[0]->m_nDcode, round_);
  EXPECT_EQ(made[1]->m_nDcode, made[0]->m_nDcode);  // one new aperture for the layer
  EXPECT_EQ(doc_->m_astrApertureShape[slot], "Round");
  // The spread is added once to the size, 100 + 20, and not once for each side.
  EXPECT_EQ(doc_->m_pApertureSize[slot].x, 120);
  // The source keeps its aperture.
  EXPECT_EQ(ObjectsOnLayer(1)[0]->m_nDcode, round_);
}

}  // namespace
}  // namespace macrotest
