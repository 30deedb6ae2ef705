// VIEWPORT, LEADER, TOLERANCE, MLINE, HATCH and IMAGE objects of R13/R14
// and R2000 drawings, built by hand bit by bit.
#include "drawingreader/dwg13/annotation_objects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bits_builder.h"
#include "drawingreader/model/common.h"
#include "entity_fixture.h"

using namespace tolvex;
using namespace tolvex::dwg13;
using dwg13test::BitWriter;
using dwg13test::Entity;
using dwg13test::Read;
using dwg13test::ReadEntity;

namespace {

// The text a read ended with, or "" when it ran to its end.
std::string ReadFailureText(Read& x, bool r2000) {
  // A failure without a text comes back as "?", which keeps it apart from the empty result and
  // avoids building a string from a null pointer.
  try {
    ReadEntity(x, r2000);
  } catch (const ReadFailure& f) {
    return f.text ? f.text : "?";
  }
  return "";
}

// The object is written as two bit streams: d takes the data fields and own the handles of this
// class. A field skipped or read twice moves the end of the data away from the start of the
// handles, which dataEndedAtHandles is there to catch.
TEST(ViewportObject, R2000FrozenLayersBeforeTheClipBoundary) {
  BitWriter d, own;
  d.P3(10, 20, 0);  // centre
  d.BD(40.0);
  d.BD(30.0);
  d.P3(1, 2, 3);    // target
  d.P3(0, 0, 1);    // direction
  d.BD(0.5);        // twist
  d.BD(25.0);       // view height
  d.BD(50.0);       // lens length
  d.BD(0.0);
  d.BD(0.0);
  d.BD(0.25);       // snap angle
  // Eight raw doubles form four x, y pairs; the first is the view centre (5,6) and the last the
  // grid spacing (10,10).
  for (double v : {5.0, 6.0, 0.0, 0.0, 1.0, 1.0, 10.0, 10.0}) d.RD(v);
  d.BS(100);        // circle zoom
  // Only the count of frozen layers is in the data; their handles lead the handle stream. If the
  // count were misread, the clip boundary 0x77 would be taken from the wrong place.
  d.BS(3);          // frozen layers
  // Bit 15 is set on purpose: the value must stay 32864 and not turn into -32672, as it would in a
  // signed 16-bit field.
  d.BL(0x8060);     // status flags
  d.T("monochrome.ctb");
  d.RC(2);          // render mode
  d.Bit(1);         // UCS at origin
  d.Bit(0);         // UCS per viewport
  d.P3(0, 0, 0);
  d.P3(1, 0, 0);
  d.P3(0, 1, 0);
  d.BD(4.0);        // UCS elevation
  d.BS(1);
  for (uint64_t h : {0x10u, 0x11u, 0x12u}) own.H(5, h);
  own.H(5, 0x77);   // clip boundary
  own.H(5, 0x88);   // viewport entity header
  own.H(5, 0);
  own.H(5, 0);
  Read x;
  x.bytes = Entity(true, 34, d, own);
  // A fatal assertion inside ReadEntity returns only from ReadEntity. This wrapper ends the test
  // as well, before x.entity is cast and used.
  ASSERT_NO_FATAL_FAILURE(ReadEntity(x, true));
  EXPECT_FALSE(x.failed);
  EXPECT_TRUE(x.dataEndedAtHandles);
  auto* v = static_cast<ViewportEntity*>(x.entity);
  EXPECT_EQ(v->TypeCode(), 16);
  EXPECT_EQ(v->centre[1], 20.0);
  EXPECT_EQ(v->height, 30.0);
  EXPECT_EQ(v->target[2], 3.0);
  EXPECT_EQ(v->viewHeight, 25.0);
  EXPECT_EQ(v->lensLength, 50.0);
  EXPECT_EQ(v->snapAngle, 0.25);
  EXPECT_EQ(v->viewCentre[1], 6.0);
  EXPECT_EQ(v->gridSpacing[0], 10.0);
  EXPECT_EQ(v->circleZoom, 100);
  EXPECT_EQ(v->statusFlags, 0x8060);
  EXPECT_STREQ(v->plotStyleSheet, "monochrome.ctb");
  EXPECT_EQ(v->renderMode, 2);
  EXPECT_EQ(v->ucsIcon, 1);
  EXPECT_EQ(v->ucsPerViewport, 0);
  EXPECT_EQ(v->elevation, 4.0);
  EXPECT_EQ(v->orthoType, 1);
  ASSERT_EQ(v->frozenCount, 3);
  EXPECT_EQ(HandleValue(v->frozenLayers[2]), 0x12u);
  EXPECT_EQ(HandleValue(v->clipBoundary), 0x77u);
  EXPECT_EQ(HandleValue(v->entityHeader), 0x88u);
}

// The R13 record stops after the size, so the remaining fields show their defaults. Most of those
// checked are zero or null, but ucsPerViewport is expected to be 1.
TEST(ViewportObject, R13CentreAndSizeOnly) {
  BitWriter d, own;
  d.P3(10, 20, 0);
  d.BD(40.0);
  d.BD(30.0);
  own.H(5, 0x88);
  Read x;
  x.bytes = Entity(false, 34, d, own);
  ASSERT_NO_FATAL_FAILURE(ReadEntity(x, false));
  EXPECT_FALSE(x.failed);
  EXPECT_TRUE(x.dataEndedAtHandles);
  auto* v = static_cast<ViewportEntity*>(x.entity);
  EXPECT_EQ(v->width, 40.0);
  EXPECT_EQ(v->frozenCount, 0);
  EXPECT_EQ(v->frozenLayers, nullptr);
  EXPECT_EQ(v->lensLength, 0.0);
  EXPECT_EQ(v->ucsPerViewport, 1);
  EXPECT_EQ(HandleValue(v->entityHeader), 0x88u);
}

// An R2000 LEADER whose last segment runs from (0, 0) to `end`.
BitWriter R2000Leader(double endX, double endY, bool defaultNormal) {
  BitWriter d;
  d.Bit(0);
  d.BS(3);  // creation
  d.BS(1);  // path type
  d.BS(2);
  d.P3(0, 0, 0);
  d.P3(endX, endY, 0);
  d.P3(0, 0, 0);                         // block offset
  // The other normal, (0,1,1), differs from the default only in y, which is enough to rule out the
  // hookline in the last case of the test.
  d.P3(0, defaultNormal ? 0 : 1, 1);     // normal
  d.P3(1, 0, 0);                         // horizontal direction
  d.P3(0, 0, 0);
  d.P3(0, 0, 0);
  d.BD(2.5);  // text height
  d.BD(7.0);  // text width
  d.Bit(1);   // hookline direction
  d.Bit(1);   // arrowhead
  d.BS(0);
  d.Bit(0);
  d.Bit(0);
  return d;
}

// The R2000 data has no hookline field, so the reader has to derive it from the last segment and
// the normal. Segments at 45, 90 and about 11.3 degrees (atan 0.2) to the x axis give 1, 0 and 0.
// The 45 degree segment gives 0 once the normal is not the default.
TEST(LeaderObject, R2000HooklineFromTheLastSegment) {
  struct {
    double x, y;
    bool defaultNormal;
    int32_t hookline;
  } cases[] = {{1, 1, true, 1}, {0, 1, true, 0}, {1, 0.2, true, 0}, {1, 1, false, 0}};
  for (auto& c : cases) {
    BitWriter own;
    own.H(5, 0);     // annotation
    own.H(5, 0x31);  // dimension style
    Read x;
    x.bytes = Entity(true, 45, R2000Leader(c.x, c.y, c.defaultNormal), own);
    ASSERT_NO_FATAL_FAILURE(ReadEntity(x, true));
    EXPECT_FALSE(x.failed);
    EXPECT_TRUE(x.dataEndedAtHandles);
    auto* l = static_cast<LeaderEntity*>(x.entity);
    EXPECT_EQ(l->TypeCode(), 22);
    EXPECT_EQ(l->hookline, c.hookline) << c.x << " " << c.y;
    ASSERT_EQ(l->vertexCount, 2);
    // Vertices lie in one flat array of x, y, z, so index 4 is the y of the second point.
    EXPECT_EQ(l->vertices[4], c.y);
    EXPECT_EQ(l->creation, 3);
    EXPECT_EQ(l->textWidth, 7.0);
    EXPECT_EQ(l->hooklineDirection, 1);
    EXPECT_EQ(l->extrusion[1], c.defaultNormal ? 0.0 : 1.0);
    EXPECT_EQ(HandleValue(l->style), 0x31u);
  }
}

// A point count of zero must leave the vertex array null without ending the read, since the
// offsets, sizes and flag bits still follow. There is no last segment either, and hookline stays
// 0.
TEST(LeaderObject, R13WithoutPointsReadsEverythingAfterThem) {
  BitWriter d, own;
  d.Bit(0);
  d.BS(0);
  d.BS(0);
  d.BS(0);           // no points
  d.P3(1, 2, 3);     // block offset
  d.P3(0, 0, 1);
  d.P3(1, 0, 0);
  d.P3(4, 5, 6);     // annotation offset
  d.BD(0.75);
  d.BD(2.5);
  d.BD(7.0);
  d.Bit(0);
  d.Bit(0);          // arrowhead off
  d.BS(9);
  d.BD(0.125);
  d.Bit(1);          // bit 0
  d.Bit(0);          // bit 1
  d.BS(4);
  d.BS(5);           // colour
  d.Bit(0);          // bit 2
  d.Bit(1);          // bit 3
  own.RC(0);         // the R13 form has a byte here
  own.H(5, 0x31);
  Read x;
  x.bytes = Entity(false, 45, d, own);
  ASSERT_NO_FATAL_FAILURE(ReadEntity(x, false));
  EXPECT_FALSE(x.failed);
  EXPECT_TRUE(x.dataEndedAtHandles);
  auto* l = static_cast<LeaderEntity*>(x.entity);
  EXPECT_EQ(l->vertexCount, 0);
  EXPECT_EQ(l->vertices, nullptr);
  EXPECT_EQ(l->blockOffset[2], 3.0);
  EXPECT_EQ(l->annotationOffset[1], 5.0);
  EXPECT_EQ(l->textHeight, 2.5);
  EXPECT_EQ(l->arrowhead, 0);
  EXPECT_EQ(l->leaderColour, 5);
  // The four single bits are spread around other values in the data and gathered into one number:
  // bits 0 and 3 are set, 1 + 8 = 9.
  EXPECT_EQ(l->keptFlagBits, 0x09);
  EXPECT_EQ(l->hookline, 0);
  EXPECT_EQ(HandleValue(l->style), 0x31u);
}

// Both forms share the points and the text, but R13 puts three values in front of them. The second
// of these, 0.18, becomes the text height, which stays 0 for R2000.
TEST(ToleranceObject, R13ValuesBeforeThePoints) {
  for (bool r2000 : {false, true}) {
    BitWriter d, own;
    if (!r2000) {
      d.BS(2);
      d.BD(0.18);
      d.BD(0.09);
    }
    d.P3(1, 2, 0);
    d.P3(1, 0, 0);
    d.P3(0, 0, 1);
    // The formatting codes must come through unchanged; the doubled backslash is only C++ escaping
    // for a single one.
    d.T("{\\Fgdt;j}%%v0.1");
    own.H(5, 0x31);
    Read x;
    x.bytes = Entity(r2000, 46, d, own);
    ASSERT_NO_FATAL_FAILURE(ReadEntity(x, r2000));
    EXPECT_TRUE(x.dataEndedAtHandles);
    auto* t = static_cast<ToleranceEntity*>(x.entity);
    EXPECT_EQ(t->TypeCode(), 23);
    EXPECT_EQ(t->insertion[1], 2.0);
    EXPECT_EQ(t->normal[2], 1.0);
    EXPECT_STREQ(t->text, "{\\Fgdt;j}%%v0.1");
    EXPECT_EQ(t->textHeight, r2000 ? 0.0 : 0.18);
    EXPECT_EQ(HandleValue(t->style), 0x31u);
  }
}

TEST(MlineObject, ParameterArraysPerVertexAndLine) {
  BitWriter d, own;
  d.BD(2.0);   // scale
  d.RC(1);     // justification
  d.P3(0, 0, 0);
  d.P3(0, 0, 1);
  d.BS(1);     // closed
  // The line count stands once, ahead of the vertices, and each vertex then carries that many
  // parameter blocks without repeating it. A wrong count here would shift everything behind the
  // first vertex.
  d.RC(3);     // lines in the style
  d.BS(2);     // vertices
  for (int v = 0; v < 2; ++v) {
    d.P3(v, 0, 0);
    d.P3(1, 0, 0);
    d.P3(0, 1, 0);
    for (int k = 0; k < 3; ++k) {
      d.BS(2);
      d.BD(0.0);
      d.BD(10.0 * v + k);
      // Only the middle line gets a fill value, so the others prove that a count of zero leaves
      // the fills pointer null and uses up no further bits.
      d.BS(k == 1 ? 1 : 0);
      if (k == 1) d.BD(0.5);
    }
  }
  own.H(5, 0x18);
  Read x;
  x.bytes = Entity(true, 47, d, own);
  ASSERT_NO_FATAL_FAILURE(ReadEntity(x, true));
  EXPECT_FALSE(x.failed);
  EXPECT_TRUE(x.dataEndedAtHandles);
  auto* m = static_cast<MlineEntity*>(x.entity);
  EXPECT_EQ(m->TypeCode(), 24);
  EXPECT_EQ(m->scale, 2.0);
  EXPECT_EQ(m->justification, 1);
  EXPECT_EQ(m->flags, 1);
  ASSERT_EQ(m->lineCount, 3);
  ASSERT_EQ(m->vertexCount, 2);
  const MlineVertexRecord& v1 = m->vertices[1];
  EXPECT_EQ(v1.point[0], 1.0);
  EXPECT_EQ(v1.miter[1], 1.0);
  ASSERT_NE(v1.lines, nullptr);
  for (int k = 0; k < 3; ++k) {
    ASSERT_EQ(v1.lines[k].segmentCount, 2);
    EXPECT_EQ(v1.lines[k].segments[1], 10.0 + k);
    EXPECT_EQ(v1.lines[k].fillCount, k == 1 ? 1 : 0);
  }
  EXPECT_EQ(v1.lines[0].fills, nullptr);
  EXPECT_EQ(v1.lines[1].fills[0], 0.5);
  EXPECT_EQ(HandleValue(m->style), 0x18u);
}

// A HATCH with a polyline path of flags 0x83 and an edge path of one edge
// of each kind; seeds and, after the common handles, boundary objects.
BitWriter HatchData(bool solid, bool derived) {
  BitWriter d;
  d.BD(0.0);
  d.P3(0, 0, 1);
  d.T(solid ? "SOLID" : "ANSI31");
  d.Bit(solid ? 1 : 0);
  d.Bit(1);    // associative
  d.BL(2);
  d.BL(0x83);  // polyline path
  // This bit puts a bulge behind each point, which is why every pair of raw doubles below is
  // followed by a BD.
  d.Bit(1);    // bulges
  d.Bit(1);    // closed
  d.BL(2);
  d.RD(0.0);
  d.RD(0.0);
  d.BD(0.5);
  d.RD(4.0);
  d.RD(0.0);
  d.BD(0.0);
  // The count closes the path's data, while the handle it speaks of is written to the handle
  // stream by the test.
  d.BL(1);     // one boundary object
  d.BL(derived ? 0x05 : 0x01);  // edge path, derived or not
  d.BL(4);
  // Each edge opens with a type byte from 1 to 4, which decides the fields that follow and the
  // member of the edge union that is filled.
  d.RC(1);     // line
  for (double v : {0.0, 0.0, 1.0, 0.0}) d.RD(v);
  d.RC(2);     // circular arc
  d.RD(1.0);
  d.RD(1.0);
  d.BD(1.0);
  d.BD(0.0);
  d.BD(3.0);
  d.Bit(1);
  d.RC(3);     // elliptic arc
  for (double v : {2.0, 2.0, 1.0, 0.0}) d.RD(v);
  d.BD(0.5);
  d.BD(0.0);
  d.BD(6.0);
  d.Bit(0);
  d.RC(4);     // spline
  d.BL(3);
  d.Bit(1);    // rational
  d.Bit(0);
  d.BL(2);
  d.BL(2);
  d.BD(0.0);
  d.BD(1.0);
  d.RD(0.0);
  d.RD(0.0);
  d.BD(1.0);
  d.RD(5.0);
  d.RD(5.0);
  d.BD(0.5);
  d.BL(0);     // no boundary objects
  d.BS(1);     // style
  d.BS(1);     // pattern type
  // A solid fill has no angle, scale or pattern lines in its data, so these fields must be left
  // out together. The pattern itself is one line at 45 degrees, in radians, with two dashes.
  if (!solid) {
    d.BD(0.7853981633974483);
    d.BD(2.0);
    d.Bit(0);
    d.BS(1);
    d.BD(0.7853981633974483);
    d.BD(0.0);
    d.BD(0.0);
    d.BD(-0.088);
    d.BD(0.088);
    d.BS(2);
    d.BD(0.125);
    d.BD(-0.0625);
  }
  if (derived) d.BD(0.25);  // pixel size: only when a path has flag 4
  d.BL(2);
  d.RD(1.5);
  d.RD(2.5);
  d.RD(3.5);
  d.RD(4.5);
  return d;
}

class HatchForms : public ::testing::TestWithParam<std::tuple<bool, bool, bool>> {};

// The same hatch data serves R13 and R2000, so a difference in the result comes from the reader
// and not from the input.
TEST_P(HatchForms, PathsEdgesPatternAndSeeds) {
  const bool r2000 = std::get<0>(GetParam());
  const bool solid = std::get<1>(GetParam());
  const bool derived = std::get<2>(GetParam());
  BitWriter own;
  own.H(4, 0x99);  // the polyline path's boundary object
  Read x;
  x.bytes = Entity(r2000, 78, HatchData(solid, derived), own);
  ASSERT_NO_FATAL_FAILURE(ReadEntity(x, r2000));
  EXPECT_FALSE(x.failed);
  EXPECT_TRUE(x.dataEndedAtHandles);
  auto* h = static_cast<HatchEntity*>(x.entity);
  EXPECT_EQ(h->TypeCode(), 26);
  EXPECT_STREQ(h->patternName, solid ? "SOLID" : "ANSI31");
  EXPECT_EQ(h->solidFill, solid ? 1 : 0);
  EXPECT_EQ(h->associative, 1);
  ASSERT_EQ(h->pathCount, 2);
  const HatchBoundaryPath& p0 = h->paths[0];
  // The value written is 0x83 = 131. For R13 it is expected as a signed byte, 131 - 256 = -125, in
  // which the low flag bits are still set as before.
  EXPECT_EQ(p0.flags, r2000 ? 131 : -125);
  ASSERT_NE(p0.path.polyline, nullptr);
  EXPECT_EQ(p0.path.polyline->closed, 1);
  ASSERT_EQ(p0.path.polyline->vertexCount, 2);
  EXPECT_EQ(p0.path.polyline->vertices[2], 4.0);
  EXPECT_EQ(p0.path.polyline->bulges[0], 0.5);
  ASSERT_EQ(p0.sourceCount, 1);
  EXPECT_EQ(p0.sources[0].code, 4);
  EXPECT_EQ(HandleValue(p0.sources[0].handle), 0x99u);
  const HatchBoundaryPath& p1 = h->paths[1];
  ASSERT_EQ(p1.edgeCount, 4);
  EXPECT_EQ(p1.sources, nullptr);
  const HatchEdgeRecord* e = p1.path.edges;
  EXPECT_EQ(e[0].type, 1);
  EXPECT_EQ(e[0].edge.line->end[0], 1.0);
  EXPECT_EQ(e[1].edge.arc->endAngle, 3.0);
  EXPECT_EQ(e[1].edge.arc->counterClockwise, 1);
  EXPECT_EQ(e[2].edge.ellipse->ratio, 0.5);
  const HatchSplineEdge* s = e[3].edge.spline;
  EXPECT_EQ(s->degree, 3);
  EXPECT_EQ(s->rational, 1);
  ASSERT_EQ(s->controlCount, 2);
  EXPECT_EQ(s->knots[1], 1.0);
  // Control points of a spline edge are stored as x, y pairs with the weights in an array of their
  // own, so index 3 is the y of the second point.
  EXPECT_EQ(s->controlPoints[3], 5.0);
  EXPECT_EQ(s->weights[1], 0.5);
  EXPECT_EQ(h->hatchStyle, 1);
  if (solid) {
    EXPECT_EQ(h->patternLineCount, 0);
    EXPECT_EQ(h->patternLines, nullptr);
    EXPECT_EQ(h->patternScale, 0.0);
  } else {
    EXPECT_EQ(h->patternScale, 2.0);
    ASSERT_EQ(h->patternLineCount, 1);
    EXPECT_EQ(h->patternLines[0].offset[1], 0.088);
    ASSERT_EQ(h->patternLines[0].dashCount, 2);
    EXPECT_EQ(h->patternLines[0].dashes[1], -0.0625);
  }
  EXPECT_EQ(h->pixelSize, derived ? 0.25 : 0.0);
  ASSERT_EQ(h->seedCount, 2);
  EXPECT_EQ(h->seeds[3], 4.5);
}

// Three booleans give 2 * 2 * 2 = 8 runs, in the order the test unpacks them: R2000, solid,
// derived.
INSTANTIATE_TEST_SUITE_P(Forms, HatchForms,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool(), ::testing::Bool()));

// Path flag 2 selects the polyline form, whose point count is then -3. The read must end with a
// ReadFailure that carries a text, rather than by setting x.failed.
TEST(HatchObject, NegativePolylinePointCountEndsTheRead) {
  BitWriter d;
  d.BD(0.0);
  d.P3(0, 0, 1);
  d.T("SOLID");
  d.Bit(1);
  d.Bit(0);
  d.BL(1);
  d.BL(2);
  d.Bit(0);
  d.Bit(0);
  d.BL(-3);
  d.BL(0);
  Read x;
  x.bytes = Entity(true, 78, d, BitWriter());
  EXPECT_EQ(ReadFailureText(x, true), "Invalid file");
}

TEST(ImageObject, RectangularClipReadsTwoCornersWithoutACount) {
  for (bool r2000 : {false, true}) {
    BitWriter d, own;
    if (r2000) {
      // R2000 holds the class version in two plain bits, here 1, while the R13 form takes a BL.
      d.BitsN(1, 2);
    } else {
      d.BL(0);  // class version
    }
    d.P3(1, 2, 0);
    d.P3(0.5, 0, 0);
    d.P3(0, 0.5, 0);
    d.RD(640.0);
    d.RD(480.0);
    d.BS(7);
    d.Bit(1);  // clipping on
    d.RC(60);
    d.RC(40);
    d.RC(10);
    // A rectangle has no vertex count in the file: the two corners follow at once and the reader
    // sets clipCount to 2 itself. The corners lie half a pixel outside the first and last pixel
    // centres, so 639.5 - (-0.5) gives the full width of 640.
    d.BS(1);   // rectangular
    d.RD(-0.5);
    d.RD(-0.5);
    d.RD(639.5);
    d.RD(479.5);
    own.H(5, 0x80);
    own.H(5, 0x81);
    Read x;
    x.bytes = Entity(r2000, 506, d, own);
    ASSERT_NO_FATAL_FAILURE(ReadEntity(x, r2000));
    EXPECT_FALSE(x.failed);
    EXPECT_TRUE(x.dataEndedAtHandles);
    auto* im = static_cast<ImageEntity*>(x.entity);
    EXPECT_EQ(im->size[1], 480.0);
    EXPECT_EQ(im->displayFlags, 7);
    EXPECT_EQ(im->clipping, 1);
    EXPECT_EQ(im->brightness, 60);
    EXPECT_EQ(im->fade, 10);
    EXPECT_EQ(im->classVersion, r2000 ? 1 : 0);
    ASSERT_EQ(im->clipCount, 2);
    // Clip vertices are x, y pairs, so index 2 is the x of the second corner.
    EXPECT_EQ(im->clipVertices[2], 639.5);
    EXPECT_EQ(HandleValue(im->imageDefinition), 0x80u);
    EXPECT_EQ(HandleValue(im->imageReactor), 0x81u);
  }
}

TEST(ImageObject, PolygonalClipWithoutVerticesEndsTheRead) {
  BitWriter d;
  d.BitsN(0, 2);
  d.P3(0, 0, 0);
  d.P3(1, 0, 0);
  d.P3(0, 1, 0);
  d.RD(8.0);
  d.RD(8.0);
  d.BS(0);
  // Clipping is off, yet the clip boundary is still part of the data and its count is still
  // checked.
  d.Bit(0);
  d.RC(50);
  d.RC(50);
  d.RC(0);
  // Type 2 is a polygon and, unlike the rectangle, is followed by a vertex count. The zero written
  // next must end the read.
  d.BS(2);
  d.BL(0);
  Read x;
  x.bytes = Entity(true, 506, d, BitWriter());
  EXPECT_EQ(ReadFailureText(x, true), "Invalid vertex count");
}

}  // namespace
