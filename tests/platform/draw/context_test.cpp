// The recording device context, and the Cairo device context drawing on
// a Cairo context (the printing and vector path).
#include <cairo-pdf.h>
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/draw/cairodc.h"
#include "platform/draw/recordingdc.h"
#include "platform/paths.h"

namespace vorplex {
namespace {

// Checks two device contexts without a window: one that lists the drawing calls made on it, and
// one that draws through a Cairo context. The recording tests look at the stored calls and the
// pen, brush, font and modes kept with them. The vector tests mostly draw on a white image in an
// inner block, so that the device context is gone before pixels are read. The last test sends the
// same kind of drawing to a PDF file.
TEST(RecordingDc, RecordsCallsWithTheStateInForce) {
  CRecordingDC dc;
  CPen pen(PS_SOLID, 15, RGB(1, 2, 3));
  // Selecting returns the pen in force until now, which is put back after the ellipse; the Arc
  // must then show the old width 0.
  CPen* old = dc.SelectObject(&pen);
  dc.SelectStockObject(NULL_BRUSH);
  dc.SetROP2(R2_MERGEPEN);
  dc.Ellipse(0, 0, 45, 45);
  dc.SelectObject(old);
  dc.SetArcDirection(AD_CLOCKWISE);
  dc.Arc(CRect(1, 2, 3, 4), CPoint(5, 6), CPoint(7, 8));
  const CPoint pts[] = {{0, 0}, {10, 0}, {10, 10}};
  dc.SetPolyFillMode(WINDING);
  dc.Polygon(pts, 3);
  CRgn r;
  ASSERT_TRUE(r.CreateEllipticRgn(-5, -5, 5, 5));
  CBrush red(RGB(255, 0, 0));
  // The brush passed here is the one recorded, although a hollow brush is still selected.
  dc.FillRgn(&r, &red);
  CRect box(0, 0, 50, 20);
  CFont font;
  font.CreateFont(-40, FW_BOLD, "DejaVu Sans");
  CFont* oldFont = dc.SelectObject(&font);
  dc.DrawText("U1", &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  dc.SelectObject(oldFont);
  dc.SetPixelV(3, 4, RGB(9, 9, 9));
  const auto& calls = dc.Calls();
  // Six drawing calls; selecting objects and setting modes add no entries of their own.
  ASSERT_EQ(calls.size(), 6u);
  EXPECT_EQ(calls[0].name, "Ellipse");
  EXPECT_EQ(calls[0].args, (std::vector<int>{0, 0, 45, 45}));
  EXPECT_EQ(calls[0].penWidth, 15);
  EXPECT_EQ(calls[0].penColor, RGB(1, 2, 3));
  EXPECT_TRUE(calls[0].brushHollow);
  EXPECT_EQ(calls[0].rop, R2_MERGEPEN);
  EXPECT_EQ(calls[1].name, "Arc");
  EXPECT_EQ(calls[1].args, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(calls[1].arcDirection, AD_CLOCKWISE);
  EXPECT_EQ(calls[1].penWidth, 0);  // the stock pen is back
  EXPECT_EQ(calls[2].name, "Polygon");
  EXPECT_EQ(calls[2].points.size(), 3u);
  EXPECT_EQ(calls[2].points[2], CPoint(10, 10));
  EXPECT_EQ(calls[2].fillMode, WINDING);
  EXPECT_EQ(calls[3].name, "FillRgn");
  EXPECT_EQ(calls[3].brushColor, RGB(255, 0, 0));
  EXPECT_EQ(calls[3].regionBox, CRect(-5, -5, 5, 5));
  // An ellipse is not one rectangle, so its region must be made of several.
  EXPECT_GT(calls[3].regionRects, 1);
  EXPECT_EQ(calls[4].text, "U1");
  EXPECT_EQ(calls[4].format, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  EXPECT_EQ(calls[4].args, (std::vector<int>{0, 0, 50, 20}));
  EXPECT_EQ(calls[4].fontHeight, -40);
  EXPECT_EQ(calls[4].fontWeight, FW_BOLD);
  EXPECT_EQ(calls[4].fontFace, "DejaVu Sans");
  EXPECT_EQ(calls[5].fontFace, "");  // the default font again
  EXPECT_EQ(dc.CallsNamed("SetPixelV").size(), 1u);
  EXPECT_EQ(dc.CallsNamed("SetPixelV")[0].args, (std::vector<int>{3, 4, 0x090909}));
  // One point makes no line: the call fails and must leave no entry behind.
  EXPECT_FALSE(dc.Polyline(pts, 1));
  EXPECT_EQ(dc.Calls().size(), 6u);
}

TEST(RecordingDc, LineToRecordsBothEnds) {
  CRecordingDC dc;
  dc.MoveTo(3, 4);
  dc.LineTo(9, 1);
  // Starts where the previous line ended, as LineTo moves the current position; that is why (9, 1)
  // appears in both entries.
  dc.LineTo(0, 0);
  auto lines = dc.CallsNamed("LineTo");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].points, (std::vector<CPoint>{{3, 4}, {9, 1}}));
  EXPECT_EQ(lines[1].points, (std::vector<CPoint>{{9, 1}, {0, 0}}));
  EXPECT_EQ(dc.GetCurrentPosition(), CPoint(0, 0));
}

// A Cairo image surface seen through the vector path.
struct VectorTarget {
  cairo_surface_t* surface;
  cairo_t* cr;
  VectorTarget(int w, int h) {
    surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cr = cairo_create(surface);
    // A new image surface of this format starts out black, so it is painted white to serve as
    // paper.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
  }
  ~VectorTarget() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  COLORREF Pixel(int x, int y) {
    // Drawing still pending must reach the image memory before it is read directly.
    cairo_surface_flush(surface);
    // The stride is in bytes, so the row is found on the byte pointer before the cast to 32-bit
    // pixels.
    auto* row = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface) +
                                            y * cairo_image_surface_get_stride(surface));
    // The top byte of a pixel is unused in this format and is masked off.
    return PixelToColor(row[x] & 0xFFFFFF);
  }
};

TEST(VectorDc, ShapesLandWhereTheyBelong) {
  VectorTarget t(100, 60);
  {
    CCairoDC dc(t.cr, 100, 60);
    CBrush blue(RGB(0, 0, 255));
    dc.SelectObject(&blue);
    dc.SelectStockObject(NULL_PEN);
    dc.Rectangle(10, 10, 50, 30);
    CPen red(PS_SOLID, 6, RGB(255, 0, 0));
    dc.SelectObject(&red);
    dc.MoveTo(60, 50);
    dc.LineTo(95, 50);
    dc.SelectStockObject(NULL_BRUSH);
    dc.Ellipse(60, 5, 90, 35);
  }
  EXPECT_EQ(cairo_status(t.cr), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(t.Pixel(30, 20), RGB(0, 0, 255));
  EXPECT_EQ(t.Pixel(55, 20), RGB(255, 255, 255));
  // The 6 wide line lies around y = 50, covering about 47 to 53, so row 50 is red and row 56 is
  // still paper.
  EXPECT_EQ(t.Pixel(80, 50), RGB(255, 0, 0));
  EXPECT_EQ(t.Pixel(80, 56), RGB(255, 255, 255));
  // The pen straddles the ellipse's edge at x = 60, reaching from about 57 to 63.
  EXPECT_EQ(t.Pixel(61, 20), RGB(255, 0, 0));   // the ellipse outline
  EXPECT_EQ(t.Pixel(75, 20), RGB(255, 255, 255));  // its inside is hollow
}

TEST(VectorDc, DeepZoomCoordinatesAreCutBeforeCairo) {
  // At 1000 pixels per logical unit these shapes reach device coordinates
  // of 30 million, beyond Cairo's fixed-point range.
  VectorTarget t(200, 100);
  {
    CCairoDC dc(t.cr, 200, 100);
    // The mode comes first because extents take effect just in the scalable modes. Device x is
    // then 100 + 1000 * x and device y is 50 - 1000 * y.
    dc.SetMapMode(MM_ISOTROPIC);
    dc.SetWindowExt(1, -1);
    dc.SetViewportExt(1000, 1000);
    dc.SetViewportOrg(100, 50);
    CBrush green(RGB(0, 255, 0));
    dc.SelectObject(&green);
    dc.SelectStockObject(NULL_PEN);
    // The view is a fifth of a unit wide and lies deep inside the triangle, so all of it must turn
    // green. The first corner maps to (-29999900, 30000050).
    const CPoint tri[] = {{-30000, -30000}, {30000, -30000}, {0, 30000}};
    dc.Polygon(tri, 3);
    // Width 0 stays one pixel wide at any scale, so the line does not grow with the zoom.
    CPen pen(PS_SOLID, 0, RGB(0, 0, 0));
    dc.SelectObject(&pen);
    dc.MoveTo(-30000, 0);
    dc.LineTo(30000, 0);
  }
  EXPECT_EQ(cairo_status(t.cr), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(t.Pixel(0, 0), RGB(0, 255, 0));
  EXPECT_EQ(t.Pixel(199, 99), RGB(0, 255, 0));
  EXPECT_EQ(t.Pixel(5, 20), RGB(0, 255, 0));
  // The hairline darkens the row it lies on (smoothed on this surface).
  for (int x : {0, 57, 199}) EXPECT_LT(GetGValue(t.Pixel(x, 50)), 200) << x;
  // Three rows above the line the filling is untouched, which shows that the line is thin.
  EXPECT_EQ(t.Pixel(57, 47), RGB(0, 255, 0));
}

TEST(VectorDc, XorOnPaperCancelsTwice) {
  VectorTarget t(40, 40);
  {
    CCairoDC dc(t.cr, 40, 40);
    CBrush br(RGB(255, 0, 255));
    dc.SelectObject(&br);
    dc.SelectStockObject(NULL_PEN);
    // The mode gives NOT(pen XOR paper). On white the first layer leaves the pen colour itself,
    // and the same colour over it gives white again.
    dc.SetROP2(R2_NOTXORPEN);
    dc.Rectangle(5, 5, 20, 20);
    dc.Rectangle(10, 10, 30, 30);
  }
  EXPECT_EQ(t.Pixel(7, 7), RGB(255, 0, 255));     // one layer: the colour
  EXPECT_EQ(t.Pixel(15, 15), RGB(255, 255, 255));  // two equal layers cancel
  EXPECT_EQ(t.Pixel(25, 25), RGB(255, 0, 255));
}

TEST(VectorDc, ClipRegionIsRespected) {
  VectorTarget t(60, 40);
  CRgn a, b, clip;
  ASSERT_TRUE(a.CreateRectRgn(0, 0, 30, 40));
  ASSERT_TRUE(b.CreateRectRgn(40, 10, 60, 20));
  // The two parts are apart and differ in height, so no single rectangle can describe the result.
  ASSERT_EQ(clip.CombineRgn(&a, &b, RGN_OR), COMPLEXREGION);
  {
    CCairoDC dc(t.cr, 60, 40);
    dc.SelectClipRgn(&clip);
    CBrush red(RGB(255, 0, 0));
    dc.SelectObject(&red);
    dc.SelectStockObject(NULL_PEN);
    // Covers the whole surface, so any pixel left white is the work of the clip.
    dc.Rectangle(0, 0, 60, 40);
    // A single pixel must obey the clip as well; (35, 5) lies in the gap and has to stay white.
    dc.SetPixelV(35, 5, RGB(0, 0, 0));  // between the two parts
  }
  // The region itself supplies the expected colour of each sampled point, so its edges are judged
  // by the same rule: x = 30 is already outside.
  for (int y = 0; y < 40; y += 3)
    for (int x = 0; x < 60; x += 3)
      EXPECT_EQ(t.Pixel(x, y), clip.PtInRegion(x, y) ? RGB(255, 0, 0) : RGB(255, 255, 255))
          << x << "," << y;
  EXPECT_EQ(t.Pixel(35, 5), RGB(255, 255, 255));
}

TEST(VectorDc, WritesAPdfPage) {
  std::string path = PathJoin(::testing::TempDir(), "draw_vector.pdf");
  cairo_surface_t* pdf = cairo_pdf_surface_create(path.c_str(), 612, 792);
  cairo_t* cr = cairo_create(pdf);
  {
    CCairoDC dc(cr, 612, 792);
    dc.SetPrinting(true);
    dc.SetResolution(72, 72);
    dc.SetMapMode(MM_ANISOTROPIC);
    // 1000 units become 72 points, one inch, with the origin at the bottom left and y upwards. The
    // track's first point (1000, 1000) lands at (72, 720), and the pen of 50 is 3.6 points wide.
    dc.SetWindowExt(1000, -1000);
    dc.SetViewportExt(72, 72);
    dc.SetViewportOrg(0, 792);
    CPen pen(PS_SOLID, 50, RGB(0, 0, 0));
    dc.SelectObject(&pen);
    const CPoint track[] = {{1000, 1000}, {5000, 3000}, {7000, 1000}};
    dc.Polyline(track, 3);
    dc.TextOut(1000, 10000, "Header");
    EXPECT_TRUE(dc.IsPrinting());
  }
  cairo_destroy(cr);
  // Finishing completes the file, so it must come before the file is read; the status is asked for
  // while the surface still exists.
  cairo_surface_finish(pdf);
  EXPECT_EQ(cairo_surface_status(pdf), CAIRO_STATUS_SUCCESS);
  cairo_surface_destroy(pdf);
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(path, bytes));
  // A PDF file opens with this mark; the size check below catches a file with little more than
  // that.
  EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
  EXPECT_GT(bytes.size(), 500u);
  std::remove(path.c_str());
}

}  // namespace
}  // namespace vorplex
