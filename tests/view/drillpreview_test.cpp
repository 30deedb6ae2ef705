// The drill/rout preview: the speed dialog and its refusals, the objects
// drawn in NC order with the pause after each under a sleep that only
// counts, the key that stops it, and function 90's steps.
#include <gtest/gtest.h>

#include <vector>

#include "nc/drillorder.h"
#include "nc/ncobjects.h"
#include "platform/draw/recordingdc.h"
#include "platform/ui/headless_dialog.h"
#include "resources/routres.h"
#include "tests/view/view_fixture.h"
#include "view/drillpreview.h"

namespace vorplex {
namespace {

// Checks the drill/rout preview and the stepped drawing of one rout path against a view whose
// sleep is replaced by a counter. A test builds hits and routs in the document and starts the
// preview directly or through its scripted dialog. It then compares the view's record of drawn
// objects with the expected order and the summed sleep with the expected pauses. The last two
// tests call the stepping function themselves, so they set the selection and the step number
// first, as each call carries on from the step the previous one left.
class DrillPreviewTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    Layer(1, RGB(0, 200, 0));
    Layer(2, RGB(200, 0, 0));
    doc_->SetAperture(1, "Round", 300, 300, "");  // D11
    doc_->SetAperture(2, "Round", 500, 500, "");  // D12
  }
  COrvaneView& Preview() {
    COrvaneView& v = View();
    v.m_nScaleDen = 750;
    v.m_ptOrigin = CPoint(-100, 600);
    // The total grows before the hook runs, so a hook sees its own pause already counted. No real
    // time passes.
    v.SetPreviewSleep([this](long long us) {
      slept_ += us;
      if (onSleep_) onSleep_();
    });
    return v;
  }
  COrvaneBeam* Hit(int layer, int dcode, int x, int y) {
    COrvaneBeam* b = Flash(layer, x, y);
    b->m_nDcode = dcode;
    b->m_nNcCode = NcDrillHit;
    return b;
  }
  // A rout is an ordinary track told apart by the mark in m_dY; without it the None order would
  // pass the object over like a plain track.
  COrvaneBeam* Rout(int layer, int dcode, int x1, int y1, int x2, int y2) {
    COrvaneBeam* b = Track(layer, x1, y1, x2, y2);
    b->m_nDcode = dcode;
    b->m_dY = kRoutMark;
    return b;
  }
  // Queues the answer for one opening of the dialog, so it has to be called again before each
  // preview that asks for a speed.
  void Speed(const std::string& text) {
    host_.dialogScripts.push_back({res::IDD_ANIMATE, [text](ui::HeadlessDialog& d) {
                                     EXPECT_EQ(d.GetCaption(), "Animate Viewing...");
                                     EXPECT_TRUE(d.Type(res::IDC_ANIMATE_SPEED, text));
                                     d.Click(ui::IDOK);
                                   }});
  }
  long long slept_ = 0;
  std::function<void()> onSleep_;
};

TEST_F(DrillPreviewTest, TheSpeedDialogAndItsRefusals) {
  COrvaneView& v = Preview();
  doc_->m_nNcOrderMode = kNcSortNone;
  Hit(1, 11, 100, 100);
  // The dialog opens on the stored speed with its list.
  host_.dialogScripts.push_back({res::IDD_ANIMATE, [](ui::HeadlessDialog& d) {
                                   EXPECT_TRUE(d.IsCentered());
                                   EXPECT_EQ(d.GetText(res::IDC_ANIMATE_SPEED), "500");
                                   ASSERT_EQ(d.GetCount(res::IDC_ANIMATE_SPEED), 15);
                                   EXPECT_EQ(d.GetItemText(res::IDC_ANIMATE_SPEED, 0), "10");
                                   EXPECT_EQ(d.GetItemText(res::IDC_ANIMATE_SPEED, 14), "2000");
                                   d.Click(ui::IDCANCEL);
                                 }});
  v.OnPreviewDrillRout();
  EXPECT_TRUE(v.GetLastPreviewed().empty());
  // Zero, text without a number and a negative value all end the command before anything is drawn.
  // The sleep total therefore stays 0 through the loop, which lets the exact sum after it hold.
  for (const char* refused : {"0", "abc", "-5"}) {
    Speed(refused);
    v.OnPreviewDrillRout();
    EXPECT_TRUE(v.GetLastPreviewed().empty()) << refused;
    EXPECT_EQ(slept_, 0) << refused;
    EXPECT_EQ(GetProfileString("Animate", "Speed", ""), refused);  // stored as typed
  }
  Speed("100000");
  v.OnPreviewDrillRout();
  EXPECT_EQ(v.GetLastPreviewed().size(), 1u);
  // The pause is the speed times 20 microseconds, so 32000 gives 640000, or 0.64 s, for the single
  // hit.
  EXPECT_EQ(slept_, 32000LL * 20);  // clamped to 32000
  EXPECT_EQ(PreviewSpeedOf("500"), 500);
  // Only the leading whole number counts; the fraction and the trailing letter are dropped.
  EXPECT_EQ(PreviewSpeedOf("12.7x"), 12);
  // Refused, cancelled and completed runs must all leave the wait cursor balanced.
  EXPECT_EQ(host_.waitCursorDepth, 0);
}

TEST_F(DrillPreviewTest, NoneModeDrawsTheNcObjectsOnly) {
  COrvaneView& v = Preview();
  doc_->m_nNcOrderMode = kNcSortNone;
  COrvaneBeam* a = Hit(1, 11, 100, 100);
  Track(1, 0, 0, 500, 0);  // a plain track
  COrvaneBeam* b = Hit(1, 11, 300, 100);
  CRecordingDC dc(CRect(0, 0, 1000, 700));
  v.PreviewDrillRout(500, &dc);
  // With no sorting the objects come in the order they were added, and the plain track between
  // them leaves no gap.
  EXPECT_EQ(v.GetLastPreviewed(), (std::vector<const COrvaneBeam*>{a, b}));
  EXPECT_EQ(slept_, 2 * 500 * 20);  // 10 ms after each
  EXPECT_EQ(dc.CallsNamed("Ellipse").size(), 2u);
  // The picture starts from the background.
  ASSERT_FALSE(dc.CallsNamed("FillSolidRect").empty());
}

TEST_F(DrillPreviewTest, UserSelectWithoutAnOrderSaysSo) {
  COrvaneView& v = Preview();
  doc_->m_nNcOrderMode = kNcSortUser;
  // A hit exists, so the empty result comes from the missing order and not from an empty document.
  Hit(1, 11, 100, 100);
  Speed("10");
  v.OnPreviewDrillRout();
  ASSERT_FALSE(host_.Messages().empty());
  EXPECT_EQ(host_.Messages().back(),
            "No Objects have been Selected for User Sort!\n\nPlease goto menu: Tools|Sort, and select Object "
            "Sequence.");
  EXPECT_TRUE(v.GetLastPreviewed().empty());
}

TEST_F(DrillPreviewTest, AutomaticOrderHitsThenPathsToolByTool) {
  COrvaneView& v = Preview();
  doc_->m_pDrillTools[1].m_nDcode = 11;
  doc_->m_pDrillTools[2].m_nDcode = 12;
  doc_->m_nNcOrderMode = kNcSortAutomatic;
  // The objects are added out of order on purpose: a rout first, tool 2 before tool 1, and the
  // right-hand hit before the left-hand one. The document's own order could not pass for the
  // sorted one.
  COrvaneBeam* p12 = Rout(1, 12, 0, 200, 400, 200);
  COrvaneBeam* h12 = Hit(1, 12, 500, 500);
  COrvaneBeam* p11 = Rout(1, 11, 0, 300, 400, 300);
  COrvaneBeam* h11b = Hit(1, 11, 900, 100);
  COrvaneBeam* h11a = Hit(1, 11, 100, 100);
  doc_->RecalcExtents();
  Speed("10");
  v.OnPreviewDrillRout();
  EXPECT_EQ(v.GetLastPreviewed(), (std::vector<const COrvaneBeam*>{h11a, h11b, h12, p11, p12}));
  // The order stays in the document.
  EXPECT_EQ(doc_->m_listUserOrder.GetCount(), 5);
}

TEST_F(DrillPreviewTest, HiddenLayersAndObjectsOutsideAreSkippedWithoutAPause) {
  COrvaneView& v = Preview();
  doc_->m_nNcOrderMode = kNcSortNone;
  Hit(2, 11, 100, 100);
  doc_->m_anLayerHidden[2] = 1;
  Hit(1, 11, 30000, 30000);  // far outside the window
  COrvaneBeam* shown = Hit(1, 11, 200, 100);
  v.PreviewDrillRout(100);
  EXPECT_EQ(v.GetLastPreviewed(), (std::vector<const COrvaneBeam*>{shown}));
  // One pause of 2000 microseconds for three hits shows that the two skipped ones cost no time.
  EXPECT_EQ(slept_, 100 * 20);
  // Drawn into the back buffer in the layer's flash colour.
  const CPoint d = v.WorldToDevice(230, 100);  // inside the hole, beside its centre mark
  EXPECT_EQ(v.GetBackBuffer().GetPixel(d.x, d.y), RGB(0, 200, 0));
}

TEST_F(DrillPreviewTest, AKeyPressStopsItAndOtherInputWaits) {
  COrvaneView& v = Preview();
  doc_->m_nNcOrderMode = kNcSortNone;
  for (int i = 0; i < 5; ++i) Hit(1, 11, 100 + 100 * i, 100);
  ui::InputEvent click;
  click.kind = ui::InputEvent::kMouse;
  // The click is queued before the key, so the preview has to look past it to find the key and
  // must leave it for normal handling.
  host_.input.push_back(click);
  int sleeps = 0;
  // The hook holds a reference to the local counter, so it may only run while this test's body is
  // active.
  onSleep_ = [&] {
    // While the second object's pause runs, a key is pressed.
    if (++sleeps == 2) {
      ui::InputEvent key;
      key.kind = ui::InputEvent::kKeyDown;
      key.key = 27;
      host_.input.push_back(key);
    }
  };
  v.PreviewDrillRout(100);
  // The object whose pause the key interrupts is already drawn and counts, giving two of five.
  EXPECT_EQ(v.GetLastPreviewed().size(), 2u);
  ASSERT_EQ(host_.input.size(), 1u);  // the click is still queued
  EXPECT_EQ(host_.input.front().kind, ui::InputEvent::kMouse);
}

TEST_F(DrillPreviewTest, RunDrillRoutPreviewUsesNoneForTheCall) {
  COrvaneView& v = Preview();
  doc_->m_pDrillTools[1].m_nDcode = 11;
  // User order with an empty order list would normally end in a message. Here the hit is drawn,
  // and the stored mode must be back afterwards.
  doc_->m_nNcOrderMode = kNcSortUser;
  COrvaneBeam* a = Hit(1, 11, 100, 100);
  Speed("10");
  v.RunDrillRoutPreview();
  EXPECT_EQ(v.GetLastPreviewed(), (std::vector<const COrvaneBeam*>{a}));
  EXPECT_EQ(doc_->m_nNcOrderMode, kNcSortUser);
  EXPECT_TRUE(host_.Messages().empty());
}

TEST_F(DrillPreviewTest, RoutPathStepsOneClickAtATime) {
  COrvaneView& v = Preview();
  FunctionRegistry all(true);
  v.SetFunctionRegistry(&all);
  // A path of four line vertices: (0,0) (400,0) (400,400) (0,400) mils.
  COrvaneBeam* p = doc_->NewBeam();
  // Four vertices make three open segments; the last point does not join the first. The third
  // segment, along y = 400, is what tells a partial drawing from a full one.
  ImportVertex pts[4] = {{0, 0, 0, 0}, {400000, 0, 0, 0}, {400000, 400000, 0, 0}, {0, 400000, 0, 0}};
  p->SetVertices(pts, 4);
  p->m_nKind = kBeamRoundPath;
  p->m_nDcode = 10;
  p->m_nLayer = 1;
  p->m_nWidth = 20;
  p->m_dY = kRoutMark;
  doc_->ApplyPathRect(p);
  doc_->UpdateLayerExtents(p);
  // The background is black, so any other colour at the point counts as drawn.
  auto lit = [&](int x, int y) {
    const CPoint d = v.WorldToDevice(x, y);
    return v.GetBackBuffer().GetPixel(d.x, d.y) != RGB(0, 0, 0);
  };
  // The second pass reuses the same path and back buffer. Its first step must therefore clear the
  // picture, or the third segment would still be lit from the pass before.
  for (int repeat : {1, 0}) {
    v.m_nRepeat = repeat;
    v.m_nFunction = v.m_nLastFunction = 90;
    v.m_SelectList.RemoveAll();
    v.m_SelectList.AddTail(p);
    v.m_nStep = 1;
    v.AnimateRoutPath();  // the click that picked it: two segments
    EXPECT_EQ(v.m_nStep, 2);
    EXPECT_TRUE(lit(400, 200));
    EXPECT_FALSE(lit(200, 400));
    // A partial drawing must not leave the path shortened or the animating flag set, since the
    // document keeps using this same object.
    EXPECT_EQ(p->m_nVertices, 4);
    EXPECT_EQ(doc_->m_bRoutAnimating, 0);
    v.AnimateRoutPath();  // the whole path
    EXPECT_EQ(v.m_nStep, 3);
    EXPECT_TRUE(lit(200, 400));
    v.AnimateRoutPath();  // drawn once more, and the function ends
    EXPECT_TRUE(v.m_SelectList.IsEmpty() || repeat == 1);
    EXPECT_TRUE(lit(200, 400));
    // With repeat on, function 90 stays active for another pick; with it off, the view returns to
    // no function.
    EXPECT_EQ(v.m_nFunction, repeat ? 90 : 0) << repeat;
  }
}

TEST_F(DrillPreviewTest, AnArcIsDrawnWithTheLineAfterIt) {
  COrvaneView& v = Preview();
  COrvaneBeam* p = doc_->NewBeam();
  // 0: line start, 1..3: an arc (flags 1, 1, 2), 4 to 6: line vertices.
  ImportVertex pts[7] = {{0, 0, 0, 0},      {0, 0, 0.4, 1},      {100000, 50000, 0.4, 1}, {200000, 0, 0.4, 2},
                         {300000, 0, 0, 0}, {400000, 0, 0, 0}, {500000, 0, 0, 0}};
  p->SetVertices(pts, 7);
  p->m_nKind = kBeamRoundPath;
  p->m_nDcode = 10;
  p->m_nLayer = 1;
  p->m_dY = kRoutMark;
  doc_->ApplyPathRect(p);
  v.m_SelectList.AddTail(p);
  // Stepping starts at 1 with the picked path already in the selection.
  v.m_nStep = 1;
  v.AnimateRoutPath();
  // Vertices 1 to 3 carry arc flags: the first step ends at vertex 4.
  EXPECT_EQ(v.m_nStep, 5);
  EXPECT_FALSE(v.m_SelectList.IsEmpty());
  // A plain line moves the counter by one, from 5 to 6, whereas the arc and its following line
  // took it from 1 to 5 in a single call.
  v.AnimateRoutPath();
  EXPECT_EQ(v.m_nStep, 6);
}

}  // namespace
}  // namespace vorplex
