// Merge Layers, Build Composite and Scale Layers run as commands through
// the installed layer dialogs, answered the way a user fills them in; the
// layers they make are those the layer commands make for the same values.
#include <gtest/gtest.h>

#include "shell/commandtarget.h"
#include "tabledialogs/layerdialogs.h"
#include "dialogs_fixture.h"
#include "document/layercommands.h"
#include "resources/resource.h"

namespace dialogstest {
namespace {

using namespace vorplex;
using ui::HeadlessDialog;

// Runs the layer commands by id through a route of two targets and checks the layers and objects
// they leave in the document. A test names its layers and gives them flashes, queues a script for
// the dialog the command will open, executes the command, then reads the layer arrays and the
// objects' passes. The script must be queued before Execute, because the dialog opens and closes
// inside that call.
class LayerCommandsTest : public DialogDocTest {
 protected:
  void SetUp() override {
    DialogDocTest::SetUp();
    InstallLayerDialogs();
    RegisterLayerCommands(document_, frame_, *doc_);
    // Slot 0 belongs to D-code 10, the code Layer gives its flashes. Its size of 100 stands for
    // 0.01 inch and is the base of the spread result below.
    doc_->SetAperture(0, "Round", 100, 100, "");
  }
  void TearDown() override {
    // Takes the installed dialogs out again, so that they don't stay in place for whatever test
    // runs next.
    SetLayerCommandDialogs(nullptr);
    DialogDocTest::TearDown();
  }
  // A named layer with a flash of pass 0, and one of `lastPass` when set.
  void Layer(int n, const std::string& name, int lastPass = 0, int negative = 0) {
    NameLayer(n, name);
    doc_->m_anLayerLastPass[static_cast<size_t>(n)] = lastPass;
    doc_->m_anLayerNegative[static_cast<size_t>(n)] = negative;
    // The x position is the layer number times 10000, so layer 2 has its flash at 20000; a second
    // flash differs by its y of 5000.
    Flash(10, n, n * 10000, 0)->m_nPass = 0;
    if (lastPass > 0) Flash(10, n, n * 10000, 5000)->m_nPass = lastPass;
  }
  std::vector<int> Passes(int layer) const {
    std::vector<int> out;
    // GetNextBeam moves the position on, and a null position ends the loop. The passes come out in
    // the document's object order.
    for (POSITION p = doc_->GetFirstBeamPosition(); p;) {
      COrvaneBeam* b = doc_->GetNextBeam(p);
      if (b->m_nLayer == layer) out.push_back(b->m_nPass);
    }
    return out;
  }
  // Holds pointers to the fixture's own targets, with the document's first and the frame's second.
  CommandRoute Route() { return CommandRoute{&document_, &frame_}; }

  CommandTarget document_;
  CommandTarget frame_;
};

TEST_F(LayerCommandsTest, MergeLayersTakesTheChosenLayers) {
  Layer(1, "One");
  Layer(2, "Plain");
  Layer(5, "C:\\gerbers\\neg.gbr", 3, 1);
  Script(res::IDD_MULTISELECT, [](HeadlessDialog& d) {
    ASSERT_EQ(d.GetCount(res::IDC_MULTI_LIST), 3);
    // Entries count from 0 over the named layers 1, 2 and 5, so entry 2 is layer 5. The folder is
    // cut from the shown name.
    EXPECT_EQ(d.GetItemText(res::IDC_MULTI_LIST, 2), "L5: neg.gbr");
    d.Type(res::IDC_MULTI_NEWLAYER, "Merged");
    d.ToggleItem(res::IDC_MULTI_LIST, 1);
    d.ToggleItem(res::IDC_MULTI_LIST, 2);
    d.Click(ui::IDOK);
  });
  ASSERT_TRUE(Route().Execute(32847));
  // Layers 3 and 4 are free, and the lower one takes the result.
  EXPECT_EQ(doc_->m_astrLayerName[3], "Merged");
  EXPECT_EQ(doc_->m_anLayerNegative[3], 1);
  EXPECT_EQ(doc_->m_anLayerLastPass[3], 3);
  // Layer 2 brings one object of pass 0 and layer 5 brings passes 0 and 3, so three objects arrive
  // with their passes unchanged.
  EXPECT_EQ(Passes(3), (std::vector<int>{0, 0, 3}));
  EXPECT_EQ(Passes(1).size(), 1u);
}

TEST_F(LayerCommandsTest, BuildCompositeFollowsTheRows) {
  Layer(1, "A");
  Layer(2, "B");
  Layer(3, "C");
  Script(res::IDD_LAYERCOMPOS, [](HeadlessDialog& d) {
    EXPECT_EQ(d.GetItemText(res::IDC_COMPOS_LAYER[0], 2), "L2: B");
    d.Type(res::IDC_COMPOS_NAME, "Comp");
    // Choice 0 is the blank one, so choice k + 1 is layer k + 1 here.
    for (int k = 0; k < 3; ++k) d.Select(res::IDC_COMPOS_LAYER[k], k + 1);
    d.Click(res::IDC_COMPOS_CLEAR[1]);
    d.Click(ui::IDOK);
  });
  ASSERT_TRUE(Route().Execute(32846));
  ASSERT_EQ(doc_->m_astrLayerName[4], "Comp");
  // The pass numbers keep the order of the rows: dark row 1 gives 0, clear row 2 gives 3 and dark
  // row 3 gives 4, which is also the last pass of the new layer.
  EXPECT_EQ(Passes(4), (std::vector<int>{0, 3, 4}));
  EXPECT_EQ(doc_->m_anLayerLastPass[4], 4);
  EXPECT_EQ(doc_->m_anLayerNegative[4], 0);
}

TEST_F(LayerCommandsTest, BuildCompositeFindsLayersWithFolderNamesAndSpreads) {
  Layer(1, "/data/job/top.gbr", 2);
  Script(res::IDD_LAYERCOMPOS, [](HeadlessDialog& d) {
    EXPECT_EQ(d.GetItemText(res::IDC_COMPOS_LAYER[0], 1), "L1: top.gbr");
    d.Type(res::IDC_COMPOS_NAME, "Spread");
    d.Select(res::IDC_COMPOS_LAYER[0], 1);
    d.Type(res::IDC_COMPOS_SPREAD[0], "0.001");
    d.Click(res::IDC_COMPOS_NEGATIVE);  // negative: the row turns clear
    d.Click(ui::IDOK);
  });
  ASSERT_TRUE(Route().Execute(32846));
  ASSERT_EQ(doc_->m_astrLayerName[2], "Spread");
  EXPECT_EQ(doc_->m_anLayerNegative[2], 1);
  std::vector<COrvaneBeam*> made;
  for (POSITION p = doc_->GetFirstBeamPosition(); p;) {
    COrvaneBeam* b = doc_->GetNextBeam(p);
    if (b->m_nLayer == 2) made.push_back(b);
  }
  ASSERT_EQ(made.size(), 2u);
  // The slot is worked out from the new object's D-code, so the test doesn't depend on which slot
  // the widened aperture takes.
  const int slot = made[0]->m_nDcode - 10;
  EXPECT_EQ(doc_->m_pApertureSize[slot].x, 120);  // 100 + 2 x 0.001 inch
}

TEST_F(LayerCommandsTest, ScaleLayersScalesTheRowsChanged) {
  Layer(1, "A");
  Layer(2, "B");
  Script(res::IDD_SCALELAYER, [](HeadlessDialog& d) {
    EXPECT_EQ(d.GetText(res::IDC_SCALE_LABEL[0]), "L1: A");
    // The fields are percentages: 200 doubles the x of 10000 to 20000.
    d.Type(res::IDC_SCALE_X[0], "200");
    d.Type(res::IDC_SCALE_Y[0], "50");
    d.Click(ui::IDOK);
  });
  ASSERT_TRUE(Route().Execute(32960));
  COrvaneBeam* scaled = nullptr;
  COrvaneBeam* other = nullptr;
  for (POSITION p = doc_->GetFirstBeamPosition(); p;) {
    // One pointer for each layer is enough, since both layers hold a single flash.
    COrvaneBeam* b = doc_->GetNextBeam(p);
    (b->m_nLayer == 1 ? scaled : other) = b;
  }
  ASSERT_NE(scaled, nullptr);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(scaled->m_dX, 20000);
  EXPECT_EQ(other->m_dX, 20000);  // layer 2 left alone
  EXPECT_EQ(doc_->m_listDeleted.GetCount(), 1);
}

TEST_F(LayerCommandsTest, CancelledDialogsLeaveTheDocument) {
  Layer(1, "A");
  // No script is queued, so each dialog closes without an OK. Execute is still true: it tells that
  // a target took the command, not that the user confirmed it.
  for (int id : {32846, 32847, 32960}) ASSERT_TRUE(Route().Execute(id));
  ASSERT_EQ(host_.dialogs.size(), 3u);
  EXPECT_EQ(host_.dialogs[0].templateId, res::IDD_LAYERCOMPOS);
  EXPECT_EQ(host_.dialogs[1].templateId, res::IDD_MULTISELECT);
  EXPECT_EQ(host_.dialogs[2].templateId, res::IDD_SCALELAYER);
  // Layer 2 is the first free number, so its empty name shows that no new layer was made.
  EXPECT_EQ(doc_->m_astrLayerName[2], "");
  EXPECT_EQ(Passes(1).size(), 1u);
  EXPECT_EQ(doc_->m_listDeleted.GetCount(), 0);
  // The scale command sits on the second target only.
  EXPECT_FALSE(document_.HandlesCommand(32960));
  EXPECT_TRUE(frame_.HandlesCommand(32960));
}

}  // namespace
}  // namespace dialogstest
