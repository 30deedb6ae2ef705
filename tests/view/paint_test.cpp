// Painting: the layer order, the colour and raster-operation rules of the
// three painters, the interruptible paint, the redraw modes, the layer and
// display commands, and the back buffer the window shows.
#include <algorithm>

#include "tests/view/view_fixture.h"

namespace vorplex {
namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Tests read a paint back in two ways: as drawing calls recorded by a CRecordingDC, or as pixels
// of the view's back buffer through PixelAt.
class PaintTest : public ViewTest {
 protected:
  // Layer l drawn in RGB(10 * l, 100, 200), one flash each, spaced apart.
  void Layers(int n) {
    // Layer l gets its flash at x = 200 * l, so the flashes do not overlap and a pixel at (400, 0)
    // tells about layer 2 alone.
    for (int l = 1; l <= n; ++l) {
      Layer(l, Colour(l));
      Flash(l, 200 * l, 0);
    }
  }
  static COLORREF Colour(int l) { return RGB(10 * l, 100, 200); }
  // Undoes Colour: the low byte of a COLORREF is red, so RGB(30, 100, 200) gives 30 / 10 = layer
  // 3. This works for colours made by Colour with l up to 25, where red still fits a byte; a black
  // shape would come out as layer 0.
  static std::vector<int> LayersOf(const std::vector<COLORREF>& colours) {
    std::vector<int> out;
    for (COLORREF c : colours) out.push_back(static_cast<int>(c & 0xFF) / 10);
    return out;
  }
  // The view zoomed onto (0, 0) .. (2000, 1000) mils at half a pixel a
  // mil; a printed page uses the same mapping.
  COrvaneView& Zoomed() {
    // The fields are set directly, so no zoom command and no extents are needed. m_nScaleDen
    // counts the pixels that 1500 mils take: 750 gives half a pixel a mil, as does the print pair
    // 750 to 1500.
    COrvaneView& v = View();
    v.m_nScaleDen = 750;
    v.m_ptOrigin = CPoint(-100, 600);
    v.m_ptPrintWindowOrg = v.m_ptOrigin;
    v.m_nPrintWindowExt = 1500;
    v.m_nPrintViewportExt = 750;
    return v;
  }
  // Reads what the last PaintStale or RedrawObjectList left in the buffer. A test that has merely
  // called Invalidate must call PaintStale first, or it sees the old picture.
  COLORREF PixelAt(const COrvaneView& v, int x, int y) const {
    const CPoint d = v.WorldToDevice(x, y);
    return v.GetBackBuffer().GetPixel(d.x, d.y);
  }
};

TEST_F(PaintTest, CurrentLayerIsDrawnLast) {
  Layers(8);
  // Layers 1 and 7 swap places, so the display order differs from the layer numbers and the two
  // cannot be confused in the results.
  doc_->m_anLayerOrder[7] = 1;
  doc_->m_anLayerOrder[1] = 7;
  COrvaneView& v = Zoomed();
  struct Case {
    int current;
    int currentLast;
    std::vector<int> want;
  } cases[] = {
      {7, 1, {2, 3, 4, 5, 6, 1, 8, 7}},  // 7 leaves its place (order 1) for the end
      {0, 1, {7, 2, 3, 4, 5, 6, 1, 8}},  // no current layer: nothing at the end
      {7, 0, {7, 2, 3, 4, 5, 6, 1, 8}},  // the setting off: the display order alone
  };
  for (const Case& c : cases) {
    doc_->m_nCurrentLayer = c.current;
    v.m_nCurrentLast = c.currentLast;
    // A fresh recorder for each case keeps the calls of one paint from adding to those of the
    // next.
    CRecordingDC dc(CRect(0, 0, 1000, 700));
    v.OnDraw(&dc);
    EXPECT_EQ(LayersOf(ShapeColours(dc)), c.want) << "current " << c.current;
  }
}

TEST_F(PaintTest, EveryShownLayerOnceWhateverTheDisplayOrders) {
  Layers(5);
  // Gaps (no layer has order 2 or 3) and repeats (two layers have 9).
  doc_->m_anLayerOrder[1] = 9;
  // The orders become 9, 1, 9, 4 and 60 for layers 1 to 5. Sorted, that is layer 2 (1), layer 4
  // (4), layers 1 and 3 (both 9) and layer 5 (60); equal orders keep the order of the layer
  // numbers.
  doc_->m_anLayerOrder[2] = 1;
  doc_->m_anLayerOrder[3] = 9;
  doc_->m_anLayerOrder[4] = 4;
  doc_->m_anLayerOrder[5] = 60;
  doc_->m_nCurrentLayer = 0;
  COrvaneView& v = Zoomed();
  CRecordingDC dc(CRect(0, 0, 1000, 700));
  v.OnDraw(&dc);
  EXPECT_EQ(LayersOf(ShapeColours(dc)), (std::vector<int>{2, 4, 1, 3, 5}));
}

TEST_F(PaintTest, PaintNotesTheStepAndRepeatDefinitionsItMet) {
  Layers(2);
  doc_->m_astrStepRepeat = {"", "X2Y2I1J1", "X3Y1I1J0"};
  // The head of the list is layer 1's flash. It now refers to definition 2, while layer 2's flash
  // keeps definition 0, and nothing refers to definition 1.
  doc_->m_listBeams.GetHead()->m_nStepRepeat = 2;
  COrvaneView& v = Zoomed();
  CRecordingDC dc(CRect(0, 0, 1000, 700));
  v.OnDraw(&dc);
  // The result has one entry for each definition, set to 1 when a drawn object refers to it.
  EXPECT_EQ(v.GetStepRepeatShown(), (std::vector<int>{1, 0, 1}));
  doc_->m_anLayerHidden[1] = 1;
  v.OnDraw(&dc);
  // Hiding layer 1 leaves definition 2 without a drawn object. Its entry falls back to 0, so the
  // list must be made anew by each paint and not added to.
  EXPECT_EQ(v.GetStepRepeatShown(), (std::vector<int>{1, 0, 0}));
}

TEST_F(PaintTest, HiddenOrUnnamedLayersAreNeverDrawn) {
  Layers(3);
  doc_->m_anLayerHidden[2] = 1;
  doc_->m_astrLayerName[3].clear();
  // Layer 3 is made current because the current layer is drawn in a separate step at the end; that
  // step must respect the missing name too.
  doc_->m_nCurrentLayer = 3;
  COrvaneView& v = Zoomed();
  CRecordingDC dc(CRect(0, 0, 1000, 700));
  v.OnDraw(&dc);
  EXPECT_EQ(LayersOf(ShapeColours(dc)), (std::vector<int>{1}));
  // DrawObjectsToDC takes its objects from the caller, and here it is handed the objects of all
  // three layers. The hidden and unnamed ones must still be left out, so the caller need not
  // filter them.
  BeamList all;
  for (COrvaneBeam* p : doc_->m_listBeams) all.AddTail(p);
  CRecordingDC dc2(CRect(0, 0, 1000, 700));
  // The mapping is set on the DC beforehand because DrawObjectsToDC is given just the DC, the
  // objects and the colour choice.
  v.ApplyScreenMapping(&dc2);
  v.DrawObjectsToDC(&dc2, all, 1);
  EXPECT_EQ(LayersOf(ShapeColours(dc2)), (std::vector<int>{1}));
}

TEST_F(PaintTest, SecondPassOfAFilledLayerTakesTheBackground) {
  Layer(1, Colour(1));
  // The last pass is number 1, so the layer has passes 0 and 1. The fourth argument of Flash is
  // the pass: 0 is dark here and 1 is clear.
  doc_->m_anLayerLastPass[1] = 1;
  doc_->m_bFill = 1;
  Flash(1, 100, 0, 0);
  Flash(1, 300, 0, 1);
  COrvaneView& v = Zoomed();
  CRecordingDC screen(CRect(0, 0, 1000, 700));
  v.OnDraw(&screen);
  // A clear shape is not left out but painted over the dark ones in the background's colour, which
  // is black on the screen and white on paper. Pass 0 must therefore come before pass 1.
  EXPECT_EQ(ShapeColours(screen), (std::vector<COLORREF>{Colour(1), kBlack}));
  CRecordingDC paper(CRect(0, 0, 1000, 700));
  paper.SetPrinting(true);
  doc_->m_nPrintColor = 1;
  v.OnDraw(&paper);
  EXPECT_EQ(ShapeColours(paper), (std::vector<COLORREF>{Colour(1), kWhite}));
  // Printing in black and white: dark parts black, clear parts still white.
  doc_->m_nPrintColor = 0;
  CRecordingDC mono(CRect(0, 0, 1000, 700));
  mono.SetPrinting(true);
  v.OnDraw(&mono);
  EXPECT_EQ(ShapeColours(mono), (std::vector<COLORREF>{kBlack, kWhite}));
}

TEST_F(PaintTest, NegativeViewFillsWithLayerOneAndDrawsDarkLayersBlack) {
  Layer(1, Colour(1));
  Layer(2, Colour(2));
  doc_->m_anLayerClear[2] = 1;  // a clear-image layer shows in its colour
  Flash(1, 100, 0);
  Flash(2, 300, 0);
  // The picture is turned round: the window is filled with layer 1's colour, and ordinary layers
  // are cut out of it in black.
  doc_->m_bNegativeView = 1;
  doc_->m_nCurrentLayer = 0;
  COrvaneView& v = Zoomed();
  CRecordingDC dc(CRect(0, 0, 1000, 700));
  v.OnDraw(&dc);
  ASSERT_FALSE(dc.Calls().empty());
  const std::vector<DcCall> fills = dc.CallsNamed("FillSolidRect");
  // There must be exactly one fill for the whole paint, since another one after the first layer
  // would wipe out what was already drawn.
  ASSERT_EQ(fills.size(), 1u);
  // The first four arguments are the rectangle's, so the colour is the fifth.
  EXPECT_EQ(static_cast<COLORREF>(fills[0].args[4]), Colour(1));
  EXPECT_EQ(ShapeColours(dc), (std::vector<COLORREF>{kBlack, Colour(2)}));
}

TEST_F(PaintTest, NegativeLayerWithPassesIsFilledByTheFullPainters) {
  Layer(1, Colour(1));
  Layer(2, Colour(2));
  doc_->m_anLayerNegative[2] = 1;
  // The layer needs passes for this test, because the fill with the layer's colour belongs to the
  // painters that work pass by pass.
  doc_->m_anLayerLastPass[2] = 1;
  doc_->m_bFill = 1;
  Flash(1, 200, 0);
  COrvaneBeam* clear = Flash(2, 600, 0, 1);
  doc_->m_nCurrentLayer = 0;
  COrvaneView& v = Zoomed();
  // The screen: layer 2's colour over everything, its clear pass black.
  v.Invalidate();
  v.PaintStale();
  // Layer 1's flash lies here, but layer 2 is drawn later and its fill covers the flash, so the
  // pixel has layer 2's colour.
  EXPECT_EQ(PixelAt(v, 200, 0), Colour(2));
  EXPECT_EQ(PixelAt(v, 1000, 500), Colour(2));
  EXPECT_EQ(PixelAt(v, 600, 0), kBlack);
  // A bitmap: the same fill; a clear flash is black in colour, white in
  // black and white.
  BeamList all;
  for (COrvaneBeam* p : doc_->m_listBeams) all.AddTail(p);
  CBitmap bmp;
  // The bitmap has the window's size, so positions from WorldToDevice can be used in it directly.
  ASSERT_TRUE(bmp.Create(1000, 700));
  CCairoDC dc(&bmp);
  v.ApplyScreenMapping(&dc);
  v.DrawObjectsToDC(&dc, all, 1);
  const CPoint far = v.WorldToDevice(1000, 500), hole = v.WorldToDevice(600, 0);
  EXPECT_EQ(bmp.GetPixel(far.x, far.y), Colour(2));
  EXPECT_EQ(bmp.GetPixel(hole.x, hole.y), kBlack);
  // The second picture goes over the first without clearing the bitmap; the layer's fill covers
  // the old one. The fill keeps the layer's colour in black and white as well, and what changes is
  // the clear flash.
  v.DrawObjectsToDC(&dc, all, 0);
  EXPECT_EQ(bmp.GetPixel(far.x, far.y), Colour(2));
  EXPECT_EQ(bmp.GetPixel(hole.x, hole.y), kWhite);
  // Redrawing one object leaves the rest of the window as it was.
  BeamList one;
  one.AddTail(clear);
  v.RedrawObjectList(one, kRedrawHighlight);
  EXPECT_EQ(PixelAt(v, 1000, 500), Colour(2));
}

TEST_F(PaintTest, RasterOperationsOfTranslucentAndDifference) {
  Layer(1, Colour(1));
  Flash(1, 100, 0);
  COrvaneView& v = Zoomed();
  v.m_nPrintViewportExt = 750;
  // On a black screen, pen OR black and pen XOR black both give the pen's colour. White paper
  // needs the inverted forms: pen OR NOT white is the pen again, while a plain OR would stay
  // white. With both settings on, difference wins over translucent. Difference also replaces the
  // layer's colour with pure red.
  struct Case {
    int translucent, difference;
    bool printing;
    int rop;
    COLORREF colour;
  } cases[] = {
      {0, 0, false, R2_COPYPEN, Colour(1)},     {1, 0, false, R2_MERGEPEN, Colour(1)},
      {1, 0, true, R2_MERGEPENNOT, Colour(1)},  {0, 1, false, R2_XORPEN, RGB(255, 0, 0)},
      {1, 1, true, R2_NOTXORPEN, RGB(255, 0, 0)},
  };
  for (const Case& c : cases) {
    doc_->m_bTranslucent = c.translucent;
    doc_->m_nPrintColor = 1;
    v.m_bDifference = c.difference;
    CRecordingDC dc(CRect(0, 0, 1000, 700));
    dc.SetPrinting(c.printing);
    v.OnDraw(&dc);
    const std::vector<DcCall> shapes = dc.CallsNamed("Ellipse");
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].rop, c.rop) << c.translucent << c.difference << c.printing;
    EXPECT_EQ(shapes[0].penColor, c.colour);
    EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);  // put back
  }
}

TEST_F(PaintTest, DifferenceOfIdenticalLayersLeavesBlack) {
  // The two colours differ on purpose. XOR of the layers' own colours would leave red, as (0, 255,
  // 0) XOR (255, 255, 0) is (255, 0, 0); the layers cancel because difference draws both in one
  // colour.
  Layer(1, RGB(0, 255, 0));
  Layer(2, RGB(255, 255, 0));
  Flash(1, 500, 0);
  Flash(2, 500, 0);
  Track(1, 100, 100, 900, 100);
  Track(2, 100, 100, 900, 100);
  COrvaneView& v = Zoomed();
  v.Invalidate();
  v.PaintStale();
  // Shows that something was drawn in the normal mode, so that the black picture below means
  // cancelling and not an empty paint.
  EXPECT_NE(PixelAt(v, 500, 0), kBlack);
  v.OnViewDifference();
  EXPECT_EQ(v.m_bDifference, 1);
  // The command sets the flag and asks for a paint; the buffer changes when the stale area is
  // painted.
  v.PaintStale();
  const CBitmap& b = v.GetBackBuffer();
  // The whole buffer is counted, so a single edge pixel that did not cancel would fail the test.
  long lit = 0;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) lit += b.GetPixel(x, y) != kBlack;
  EXPECT_EQ(lit, 0);
}

TEST_F(PaintTest, SuspendedPaintLeavesTheBackground) {
  Layers(2);
  doc_->m_bPaintSuspended = 1;
  COrvaneView& v = Zoomed();
  CRecordingDC dc(CRect(0, 0, 1000, 700));
  v.OnDraw(&dc);
  // OnDraw makes no call at all while suspended, not even for the background. The black seen below
  // comes from PaintStale, which still clears and presents the window.
  EXPECT_TRUE(dc.Calls().empty());
  v.Invalidate();
  v.PaintStale();
  EXPECT_EQ(PixelAt(v, 200, 0), kBlack);
  EXPECT_FALSE(window_->m_presented.empty());  // the black window is shown
  doc_->m_bPaintSuspended = 0;
  v.Invalidate();
  v.PaintStale();
  EXPECT_EQ(PixelAt(v, 200, 0), Colour(1));
}

TEST_F(PaintTest, KeyPressStopsThePaintAfterTheCurrentObject) {
  Layers(4);
  COrvaneView& v = Zoomed();
  ui::InputEvent click;
  click.kind = ui::InputEvent::kMouse;
  ui::InputEvent key;
  key.kind = ui::InputEvent::kKeyDown;
  key.key = 'R';
  // The click stands in front of the key, so the poll has to look past other input to find the key
  // press.
  host_.input = {click, key};
  CRecordingDC dc(CRect(0, 0, 1000, 700));
  v.OnDraw(&dc);
  // The poll comes after an object is drawn, so the first one is complete and the other three are
  // missing.
  EXPECT_EQ(ShapeColours(dc).size(), 1u);
  EXPECT_TRUE(v.WasLastPaintStopped());
  // The key is consumed; the click waits for the window.
  ASSERT_EQ(host_.input.size(), 1u);
  EXPECT_EQ(host_.input.front().kind, ui::InputEvent::kMouse);
  // A stopped paint must put the wait cursor back like a finished one, or the depth would grow
  // with each interruption.
  EXPECT_EQ(host_.waitCursorDepth, 0);
  // Nothing waiting: the whole picture.
  host_.input.clear();
  CRecordingDC dc2(CRect(0, 0, 1000, 700));
  v.OnDraw(&dc2);
  EXPECT_EQ(ShapeColours(dc2).size(), 4u);
  // The flag describes the latest paint, so a complete paint has to clear it.
  EXPECT_FALSE(v.WasLastPaintStopped());
}

TEST_F(PaintTest, PollIsThrottledByTheClock) {
  Layers(6);
  COrvaneView& v = Zoomed();
  // The clock counts microseconds: 2000 a reading against an interval of 5000. The lambda refers
  // to this variable, so it must stay alive while the view paints.
  long long now = 0;
  // Each reading of the clock advances it by 2 ms; polls come every 5 ms.
  v.SetPollClock([&now] { return now += 2000; }, 5000);
  ui::InputEvent key;
  key.kind = ui::InputEvent::kKeyDown;
  host_.input = {key};
  CRecordingDC dc(CRect(0, 0, 1000, 700));
  v.OnDraw(&dc);
  // Readings 2 and 4 ms come too soon; at 6 ms, after the third object,
  // the poll finds the key.
  EXPECT_EQ(ShapeColours(dc).size(), 3u);
  EXPECT_TRUE(host_.input.empty());
}

TEST_F(PaintTest, RedrawModesOnAnEmptyList) {
  Layer(1, Colour(1));
  COrvaneView& v = Zoomed();
  BeamList empty;
  // With nothing listed, a mode fills the window only if it is a repaint, which starts from the
  // background, or if the view is negative, where all four modes fill with layer 1's colour
  // instead of black.
  struct Case {
    int mode;
    int negative;
    bool fills;
    COLORREF fill;
  } cases[] = {
      {kRedrawNormal, 0, false, 0},         {kRedrawHighlight, 0, false, 0},
      {kRedrawErase, 0, false, 0},          {kRedrawRepaint, 0, true, kBlack},
      {kRedrawNormal, 1, true, Colour(1)},  {kRedrawHighlight, 1, true, Colour(1)},
      {kRedrawErase, 1, true, Colour(1)},   {kRedrawRepaint, 1, true, Colour(1)},
  };
  for (const Case& c : cases) {
    doc_->m_bNegativeView = c.negative;
    // Mark the buffer so that a fill shows.
    v.Invalidate();
    // The pending paint is done first, so that no stale area is left and the mark drawn next is
    // not painted over by it.
    v.PaintStale();
    // The view hands out its buffer as const. The cast lets the test draw into the same pixels the
    // view uses, in a colour no case expects as a fill.
    CCairoDC dc(const_cast<CBitmap*>(&v.GetBackBuffer()));
    dc.FillSolidRect(CRect(0, 0, 1000, 700), RGB(1, 2, 3));
    // Forgets the rectangles shown by the paint above, so that those counted below come from
    // RedrawObjectList alone.
    window_->m_presented.clear();
    v.RedrawObjectList(empty, c.mode);
    const COLORREF got = v.GetBackBuffer().GetPixel(500, 350);
    if (c.fills) {
      EXPECT_EQ(got, c.fill) << c.mode << " " << c.negative;
      ASSERT_EQ(window_->m_presented.size(), 1u);
      EXPECT_EQ(window_->m_presented[0], CRect(0, 0, 1000, 700));
    } else {
      EXPECT_EQ(got, RGB(1, 2, 3)) << c.mode;
      // Without a fill and without objects there is nothing new to show, so the window must not be
      // presented at all.
      EXPECT_TRUE(window_->m_presented.empty());
    }
    EXPECT_EQ(host_.waitCursorDepth, 0);
  }
}

TEST_F(PaintTest, RedrawModesColourTheListedObjects) {
  Layer(1, Colour(1));
  Layer(2, kBlack);  // a layer drawn black stays black when highlighted
  COrvaneBeam* a = Flash(1, 200, 0);
  COrvaneBeam* b = Flash(2, 600, 0);
  Flash(1, 1000, 0);  // not listed
  COrvaneView& v = Zoomed();
  v.Invalidate();
  v.PaintStale();
  BeamList list;
  list.AddTail(a);
  list.AddTail(b);
  v.RedrawObjectList(list, kRedrawHighlight);
  EXPECT_EQ(PixelAt(v, 200, 0), kWhite);
  EXPECT_EQ(PixelAt(v, 600, 0), kBlack);
  EXPECT_EQ(PixelAt(v, 1000, 0), Colour(1));
  // Only the listed objects' part of the window was shown again.
  ASSERT_FALSE(window_->m_presented.empty());
  const CRect shown = window_->m_presented.back();
  // The two flashes are 400 mils apart and about 100 mils wide, so at half a pixel a mil they span
  // some 250 pixels. Including the unlisted flash at 1000 would give about 450 and fail.
  EXPECT_LT(shown.Width(), 400);
  v.RedrawObjectList(list, kRedrawErase);
  EXPECT_EQ(PixelAt(v, 200, 0), kBlack);
  v.RedrawObjectList(list, kRedrawNormal);
  EXPECT_EQ(PixelAt(v, 200, 0), Colour(1));
  // Translucent: an erase runs first, then the colour is merged in.
  doc_->m_bTranslucent = 1;
  v.RedrawObjectList(list, kRedrawHighlight);
  // The highlight left white here, and merging any colour into white gives white again. The erase
  // to black makes the merge yield the layer's own colour.
  v.RedrawObjectList(list, kRedrawNormal);
  EXPECT_EQ(PixelAt(v, 200, 0), Colour(1));
  EXPECT_EQ(doc_->m_bTranslucent, 1);
}

TEST_F(PaintTest, RepaintStopsWhenAMouseMoveWaits) {
  Layer(1, Colour(1));
  BeamList list;
  for (int i = 0; i < 3; ++i) list.AddTail(Flash(1, 200 + 400 * i, 0));
  COrvaneView& v = Zoomed();
  ui::InputEvent move;
  move.kind = ui::InputEvent::kMouseMove;
  // A waiting mouse move stops this repaint, and it stays in the queue for the window to handle.
  // The key press that stops OnDraw is consumed instead.
  host_.input = {move};
  v.RedrawObjectList(list, kRedrawRepaint);
  // The first object is drawn before the queue is looked at, so even a steady stream of moves lets
  // each repaint show something. The black at the other two is the repaint's own fill.
  EXPECT_EQ(PixelAt(v, 200, 0), Colour(1));
  EXPECT_EQ(PixelAt(v, 600, 0), kBlack);
  EXPECT_EQ(PixelAt(v, 1000, 0), kBlack);
  EXPECT_EQ(host_.input.size(), 1u);  // looked at, not taken
  host_.input.clear();
  v.RedrawObjectList(list, kRedrawRepaint);
  EXPECT_EQ(PixelAt(v, 1000, 0), Colour(1));
}

TEST_F(PaintTest, HighlightDcodeTwiceRestoresTheColours) {
  Layer(1, Colour(1));
  doc_->m_astrApertureShape[1] = "Round";
  doc_->m_pApertureSize[1].x = doc_->m_pApertureSize[1].y = 1000;
  Flash(1, 200, 0);
  // The second flash gets another D-code than the current aperture, so it must be neither selected
  // nor coloured.
  Flash(1, 600, 0)->m_nDcode = 11;
  doc_->m_nCurrentAperture = 0;  // D10
  COrvaneView& v = Zoomed();
  v.Invalidate();
  v.PaintStale();
  ASSERT_TRUE(v.ExecuteCommand(ID_VIEW_HIGHLIGHT_DCODE));
  EXPECT_EQ(v.m_nHighlightDcode, 1);
  EXPECT_EQ(v.m_SelectList.GetCount(), 1);
  EXPECT_TRUE(v.m_CandidateList.IsEmpty());
  // No PaintStale is called before this check: the command redraws the chosen objects straight
  // into the buffer.
  EXPECT_EQ(PixelAt(v, 200, 0), kWhite);
  EXPECT_EQ(PixelAt(v, 600, 0), Colour(1));
  // A repaint keeps the selection highlighted.
  v.Invalidate();
  v.PaintStale();
  EXPECT_EQ(PixelAt(v, 200, 0), kWhite);
  // The second call empties the selection and redraws the objects in their layer's colour, also
  // without waiting for a paint.
  v.ToggleDcodeHighlight();
  EXPECT_EQ(v.m_nHighlightDcode, 0);
  EXPECT_TRUE(v.m_SelectList.IsEmpty());
  EXPECT_EQ(PixelAt(v, 200, 0), Colour(1));
  EXPECT_TRUE(window_->m_bFocus);
  // Refused while a function runs.
  v.m_nFunction = 5;
  v.OnViewHighlightDcode();
  EXPECT_EQ(v.m_nHighlightDcode, 0);
  ASSERT_EQ(host_.Messages().size(), 1u);
  EXPECT_EQ(host_.Messages()[0], "Cannot Highlight when an Editing/Drawing Function is Active!");
}

TEST_F(PaintTest, DisplayTogglesAndTheirProfileKeys) {
  COrvaneView& v = View();
  // Each row points at the flag itself, so one loop can check the flag and the value stored in the
  // profile.
  struct Case {
    int id;
    int* flag;
    const char* section;
    const char* key;
  } cases[] = {
      {ID_DRILL_VIEW_CENTERLINE, &doc_->m_bMillCenter, "Mill", "Center"},
      {ID_DRILL_VIEW_PLUNGE, &doc_->m_bMillPlunge, "Mill", "Plunge"},
      {ID_DRILL_VIEW_RETRACT, &doc_->m_bMillRetract, "Mill", "Retract"},
      {ID_DRILL_VIEW_ARROWS, &doc_->m_bMillArrow, "Mill", "Arrow"},
      {ID_DRILL_VIEW_SYMBOL, &doc_->m_bDrillSymbol, "Drill", "Symbol"},
  };
  for (const Case& c : cases) {
    *c.flag = 1;
    ASSERT_TRUE(v.ExecuteCommand(c.id));
    EXPECT_EQ(*c.flag, 0);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(GetProfileInt(c.section, c.key, -1), 0) << c.key;
    *c.flag = 7;  // anything but 1 becomes 1
    v.ExecuteCommand(c.id);
    EXPECT_EQ(*c.flag, 1);
    EXPECT_EQ(GetProfileInt(c.section, c.key, -1), 1) << c.key;
  }
  // The flags are ints, and each command treats odd values in its own way. Negative swaps 0 and 1
  // and leaves 2 alone; fill and translucent turn 1 into 0 and anything else tried into 1;
  // difference turns 0 into 1 and 5 into 0.
  struct Toggle {
    int id;
    int* value;
    int from, to;
  } toggles[] = {
      {ID_VIEW_NEGATIVE, &doc_->m_bNegativeView, 0, 1}, {ID_VIEW_NEGATIVE, &doc_->m_bNegativeView, 1, 0},
      {ID_VIEW_NEGATIVE, &doc_->m_bNegativeView, 2, 2}, {ID_VIEW_FILL, &doc_->m_bFill, 1, 0},
      {ID_VIEW_FILL, &doc_->m_bFill, 3, 1},             {ID_VIEW_TRANSLUCENT, &doc_->m_bTranslucent, 1, 0},
      {ID_VIEW_TRANSLUCENT, &doc_->m_bTranslucent, 2, 1}, {ID_VIEW_DIFFERENCE, &v.m_bDifference, 0, 1},
      {ID_VIEW_DIFFERENCE, &v.m_bDifference, 5, 0},
  };
  for (const Toggle& t : toggles) {
    *t.value = t.from;
    // Uses up the request of the previous row, so that the counter reset below sees just what this
    // command asks for.
    v.PaintStale();
    window_->m_nPaintRequests = 0;
    ASSERT_TRUE(v.ExecuteCommand(t.id));
    EXPECT_EQ(*t.value, t.to) << t.id << " from " << t.from;
    // A repaint is requested even in the row where the value stays 2.
    EXPECT_GT(window_->m_nPaintRequests, 0);
  }
}

// Stands in for the layer dialog: it answers with a prepared text and button, and records the mode
// of each call. The text is handed over even on Cancel, so the caller has to go by the result.
class ScriptedKillLayers : public KillLayersDialog {
 public:
  bool Run(int nMode, std::string* pText) override {
    modes.push_back(nMode);
    *pText = text;
    return ok;
  }
  std::string text;
  bool ok = true;
  std::vector<int> modes;
};

TEST_F(PaintTest, LayerVisibilityCommands) {
  Layers(5);
  COrvaneView& v = Zoomed();
  v.Invalidate();
  v.PaintStale();
  // The layer calls redraw the buffer themselves, so the pixels can be checked without PaintStale.
  v.TurnLayerOff(2);
  EXPECT_EQ(doc_->m_anLayerHidden[2], 1);
  EXPECT_EQ(PixelAt(v, 400, 0), kBlack);
  v.TurnLayerOn(2);
  EXPECT_EQ(doc_->m_anLayerHidden[2], 0);
  EXPECT_EQ(PixelAt(v, 400, 0), Colour(2));
  v.ShowOnlyLayer(3);
  // Goes through all 50 entries and not just the five layers in use, since the command must also
  // hide the empty ones.
  for (int l = 1; l <= 50; ++l) EXPECT_EQ(doc_->m_anLayerHidden[static_cast<size_t>(l)], l == 3 ? 0 : 1);
  v.ExecuteCommand(ID_VIEW_LAYERS_ALL_ON);
  for (int l = 1; l <= 50; ++l) EXPECT_EQ(doc_->m_anLayerHidden[static_cast<size_t>(l)], 0);
  v.ExecuteCommand(ID_VIEW_LAYERS_ALL_OFF);
  for (int l = 1; l <= 50; ++l) EXPECT_EQ(doc_->m_anLayerHidden[static_cast<size_t>(l)], 1);

  // Select ON... and Select OFF... through the dialog.
  ScriptedKillLayers dlg;
  // The view reaches the dialog through this shared pointer, and dlg lives on the stack, so the
  // pointer is cleared at the end of the test.
  SetKillLayersDialog(&dlg);
  dlg.text = "2-4";
  v.ExecuteCommand(ID_VIEW_LAYERS_SELECT_ON);
  for (int l = 1; l <= 50; ++l) EXPECT_EQ(doc_->m_anLayerHidden[static_cast<size_t>(l)], l >= 2 && l <= 4 ? 0 : 1) << l;
  dlg.text = "!3";
  v.ExecuteCommand(ID_VIEW_LAYERS_SELECT_OFF);
  // "!3" names every layer but 3. Turning those off hides 2 and 4, which were showing, and leaves
  // 3 alone.
  for (int l = 1; l <= 50; ++l) EXPECT_EQ(doc_->m_anLayerHidden[static_cast<size_t>(l)], l == 3 ? 0 : 1) << l;
  dlg.ok = false;  // Cancel changes nothing
  dlg.text = "";
  v.ExecuteCommand(ID_VIEW_LAYERS_SELECT_ON);
  EXPECT_EQ(doc_->m_anLayerHidden[1], 1);
  // Mode 1 asks for layers to turn on and 0 for layers to turn off. The cancelled call is recorded
  // too, which proves that the dialog was opened.
  EXPECT_EQ(dlg.modes, (std::vector<int>{1, 0, 1}));
  SetKillLayersDialog(nullptr);
}

TEST_F(PaintTest, ObjectLayerCommandsFollowTheLayerFunctions) {
  COrvaneView& v = View();
  CommandState s;
  // The program's layer functions are built: both commands are offered.
  ASSERT_TRUE(v.UpdateCommand(ID_VIEW_LAYERS_ISOLATE_OBJECT, s));
  EXPECT_TRUE(s.m_bEnabled);
  ASSERT_TRUE(v.UpdateCommand(ID_VIEW_LAYERS_OBJECT_OFF, s));
  EXPECT_TRUE(s.m_bEnabled);
  // They start the functions.
  FunctionRegistry built(true);
  // The view gets a pointer to a local registry, so the function it starts is cancelled at the
  // end, while the registry still exists.
  v.SetFunctionRegistry(&built);
  ASSERT_TRUE(v.UpdateCommand(ID_VIEW_LAYERS_ISOLATE_OBJECT, s));
  EXPECT_TRUE(s.m_bEnabled);
  v.ExecuteCommand(ID_VIEW_LAYERS_ISOLATE_OBJECT);
  EXPECT_EQ(v.m_nFunction, 51);
  v.ExecuteCommand(ID_VIEW_LAYERS_OBJECT_OFF);
  // The second command replaces the running function 51 without a cancel in between.
  EXPECT_EQ(v.m_nFunction, 52);
  v.OnCancelFunction();
}

TEST_F(PaintTest, BackBufferKeepsItsPixelsWhenTheWindowGrows) {
  Layers(3);
  COrvaneView& v = Zoomed();
  v.Invalidate();
  v.PaintStale();
  const CBitmap& before = v.GetBackBuffer();
  // The colours are copied out because the buffer changes with the window's size. A sample every 7
  // pixels is enough, and the loop below visits the points in the same order, so the index i
  // matches.
  std::vector<COLORREF> old;
  for (int y = 0; y < 700; y += 7)
    for (int x = 0; x < 1000; x += 7) old.push_back(before.GetPixel(x, y));
  // The window's own size and the size given to OnSize must agree.
  window_->m_size = CSize(1400, 900);
  v.OnSize(1400, 900);
  EXPECT_TRUE(v.HasStaleArea());
  v.PaintStale();
  const CBitmap& after = v.GetBackBuffer();
  ASSERT_EQ(after.Width(), 1400);
  size_t i = 0;
  for (int y = 0; y < 700; y += 7)
    for (int x = 0; x < 1000; x += 7) ASSERT_EQ(after.GetPixel(x, y), old[i++]) << x << "," << y;
  // Only the new strips were painted.
  ASSERT_GE(window_->m_presented.size(), 3u);
  const std::vector<CRect> strips(window_->m_presented.end() - 2, window_->m_presented.end());
  // One strip runs down the right side at full height, the other along the bottom at full width,
  // so they overlap in the corner that begins at (1000, 700).
  EXPECT_EQ(strips, (std::vector<CRect>{CRect(1000, 0, 1400, 900), CRect(0, 700, 1400, 900)}));
  // The screen shows the buffer.
  EXPECT_EQ(window_->m_nScreenWidth, 1400);
  const CPoint d = v.WorldToDevice(200, 0);
  EXPECT_EQ(window_->m_screen[static_cast<size_t>(d.y) * 1400 + d.x], ColorToPixel(Colour(1)));
}

TEST_F(PaintTest, HighlightNetZoomsToTheNetAndPaintsItWhite) {
  Layer(1, Colour(1));
  COrvaneBeam* a = Flash(1, 200, 0);
  COrvaneBeam* b = Flash(1, 1800, 800);
  Flash(1, 1000, 400);
  a->m_nNet = b->m_nNet = 4;
  COrvaneView& v = View();
  // No object belongs to net 9, so the view warns and does not enter the inspect step.
  v.HighlightNet(9);
  ASSERT_EQ(host_.Messages().size(), 1u);
  EXPECT_EQ(host_.Messages()[0], "Warning: the current netlist\nis not displayed.");
  EXPECT_EQ(v.m_nInspectStep, 0);
  v.HighlightNet(4);
  EXPECT_EQ(doc_->m_listHighlight.GetCount(), 2);
  EXPECT_EQ(v.m_nInspectStep, 7);
  // The net's rectangle (150, -50) .. (1850, 850) fills the window's width.
  EXPECT_EQ(v.m_nScaleDen, static_cast<int>(1500 * (1000.0 / 1700)));
  v.PaintStale();
  EXPECT_EQ(PixelAt(v, 200, 0), kWhite);
  EXPECT_EQ(PixelAt(v, 1800, 800), kWhite);
  EXPECT_EQ(PixelAt(v, 1000, 400), Colour(1));
  // Freeing a highlighted object takes it off the list.
  doc_->MoveBeamToDeleted(a);
  doc_->DeleteBeamList(doc_->m_listDeleted);
  EXPECT_EQ(doc_->m_listHighlight.GetCount(), 1);
}

TEST_F(PaintTest, FilmBoxZoomFallsBackToZoomAll) {
  Layer(1, Colour(1));
  Flash(1, 0, 0);
  // Zoom All fits this rectangle: 1500 * 1000 / 2000 = 750 by width and 1500 * 700 / 1000 = 1050
  // by height; the smaller one is taken.
  doc_->m_aLayerExtents[1] = CRect(0, 0, 2000, 1000);
  COrvaneView& v = View();
  v.m_nFilmX = 100;
  v.m_nFilmY = 100;
  v.m_nFilmCX = 900;  // too narrow
  v.m_nFilmCY = 1500;
  doc_->m_bFilmBox = 1;
  v.ZoomFilmBox();
  EXPECT_EQ(v.m_nScaleDen, 750);  // Zoom All
  // A width of 1000 is already accepted, so the limit lies above 900 and no higher than 1000.
  v.m_nFilmCX = 1000;
  v.ZoomFilmBox();
  // The width would allow 1500, but the height allows 1500 * 700 / 1500 = 700, and the smaller
  // value keeps the whole box in view.
  EXPECT_EQ(v.m_nScaleDen, 700);  // 1,000 x 1,500 mils in 1000 x 700
  // The box still has a usable size, but it is ignored while the film box is switched off.
  doc_->m_bFilmBox = 0;
  v.ZoomFilmBox();
  EXPECT_EQ(v.m_nScaleDen, 750);
}

TEST_F(PaintTest, FirstViewDrawsTheThumbnail) {
  Layers(2);
  COrvaneView& v = Zoomed();
  const std::string bmp = doc_->BuildThumbnail();
  ASSERT_GE(bmp.size(), 54u);
  // Reads a little-endian number from the BMP header. The bytes pass through uint8_t because a
  // plain char above 127 could be negative and spoil the higher bytes.
  auto le32 = [&bmp](size_t at) {
    return static_cast<int>(static_cast<uint8_t>(bmp[at]) | static_cast<uint8_t>(bmp[at + 1]) << 8 |
                            static_cast<uint8_t>(bmp[at + 2]) << 16 | static_cast<uint8_t>(bmp[at + 3]) << 24);
  };
  // In a BMP file the width stands at byte 18 and the height at 22; a positive height means that
  // the rows run from the bottom up.
  EXPECT_EQ(le32(18), 1000);
  EXPECT_EQ(le32(22), 700);
  // The first layer's flash, in its colour (rows bottom-up, BGR).
  const CPoint d = v.WorldToDevice(200, 0);
  // BMP rows are padded to a multiple of 4 bytes; 1000 pixels of 3 bytes make 3000, which needs no
  // padding.
  const size_t row = 3000;
  // The pixels begin after 54 bytes of headers. Row 0 of the file is the bottom line of the
  // picture, so line d.y is found at row 699 - d.y.
  const size_t at = 54 + row * static_cast<size_t>(699 - d.y) + 3 * static_cast<size_t>(d.x);
  EXPECT_EQ(static_cast<uint8_t>(bmp[at + 2]), 10);
  EXPECT_EQ(static_cast<uint8_t>(bmp[at]), 200);
  // Elsewhere the paper is white.
  EXPECT_EQ(static_cast<uint8_t>(bmp[54]), 255);
  // The view serves as the thumbnail source, so destroying it must withdraw the registration, or a
  // dangling pointer would stay behind.
  view_.reset();
  EXPECT_EQ(GetThumbnailSource(), nullptr);
}

}  // namespace
}  // namespace vorplex
