// Entity objects of R13/R14 and R2000 drawings beyond the common data,
// built by hand bit by bit.
#include "drawingreader/dwg13/entity_objects.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bits_builder.h"
#include "entity_fixture.h"
#include "drawingreader/model/entity.h"
#include "drawingreader/model/pool.h"
#include "drawingreader/model/session.h"

using namespace tolvex;
using namespace tolvex::dwg13;
using dwg13test::BitWriter;
using dwg13test::DD;
using dwg13test::Entity;
using dwg13test::Read;
using dwg13test::ReadEntity;

namespace {

// In R2000 each set bit of the leading flags byte means that a value is missing from the file.
// With 0xFF the elevation, alignment, oblique angle, rotation, width factor, generation and both
// justifications are all left out and must come from defaults: 1.0 for the width factor, zero for
// the others.
TEST(TextObject, R2000DataFlagsFFReadOnlyTheRequiredValues) {
  BitWriter d, own;
  d.RC(0xFF);
  d.RD(12.5);  // insertion x
  d.RD(-3.0);  // insertion y
  d.Bit(1);    // extrusion (0, 0, 1)
  d.Bit(1);    // thickness 0
  d.RD(2.5);   // height
  d.T("Hello");
  own.H(5, 0x11);  // style
  Read x;
  x.bytes = Entity(true, 1, d, own);
  ASSERT_NO_FATAL_FAILURE(ReadEntity(x, true));
  ASSERT_TRUE(x.classRead);
  EXPECT_FALSE(x.failed);
  // The values alone can look right after a misread, so the tests also check that the reader
  // stands exactly on the first handle bit once the class data is done. One bit too many or too
  // few shows here.
  EXPECT_TRUE(x.dataEndedAtHandles);
  auto* t = static_cast<TextEntity*>(x.entity);
  EXPECT_EQ(t->TypeCode(), 5);
  EXPECT_EQ(t->dataFlags, 0xFF);
  EXPECT_EQ(t->insertion[0], 12.5);
  EXPECT_EQ(t->insertion[1], -3.0);
  EXPECT_EQ(t->insertion[2], 0.0);
  EXPECT_EQ(t->alignment[0], 0.0);
  EXPECT_EQ(t->oblique, 0.0);
  EXPECT_EQ(t->rotation, 0.0);
  EXPECT_EQ(t->widthFactor, 1.0);
  EXPECT_EQ(t->height, 2.5);
  EXPECT_EQ(t->generation, 0);
  EXPECT_EQ(t->hjust, 0);
  EXPECT_EQ(t->vjust, 0);
  EXPECT_EQ(t->extrusion[2], 1.0);
  ASSERT_NE(t->text, nullptr);
  EXPECT_STREQ(t->text, "Hello");
  EXPECT_EQ(HandleValue(t->style), 0x11u);
  EXPECT_EQ(HandleValue(t->layer), 0x10u);
  EXPECT_EQ(t->colour, 7);
}

// With a flags byte of 0 nothing is left out, which fixes the full stored order: the elevation
// comes before the insertion point, and generation and justifications come after the text.
TEST(TextObject, R2000EveryValuePresent) {
  BitWriter d, own;
  d.RC(0x00);
  d.RD(4.0);  // elevation
  d.RD(1.0);
  d.RD(2.0);
  DD(d, 1.0, 1.0);  // alignment x as the insertion x
  // The insertion point is the default of the alignment point. The x above equals its default and
  // takes only the two code bits; this y differs from 2.0 and is stored whole.
  DD(d, 9.0, 2.0);
  // A clear bit means that the full extrusion follows, where a set bit would stand for (0, 0, 1).
  // The thickness below works the same way, with zero as its short form.
  d.Bit(0);
  d.P3(0, 0, -1);  // extrusion
  d.Bit(0);
  d.BD(0.5);  // thickness
  d.RD(0.25);
  d.RD(1.5);
  d.RD(3.0);
  d.RD(0.8);
  d.T("AB");
  d.BS(2);
  d.BS(1);
  d.BS(3);
  own.H(5, 0x11);
  Read x;
  x.bytes = Entity(true, 1, d, own);
  ASSERT_NO_FATAL_FAILURE(ReadEntity(x, true));
  EXPECT_FALSE(x.failed);
  EXPECT_TRUE(x.dataEndedAtHandles);
  auto* t = static_cast<TextEntity*>(x.entity);
  EXPECT_EQ(t->insertion[2], 4.0);
  EXPECT_EQ(t->alignment[0], 1.0);
  EXPECT_EQ(t->alignment[1], 9.0);
  // No z is stored for the alignment point; it takes the elevation, as the insertion point does.
  EXPECT_EQ(t->alignment[2], 4.0);
  EXPECT_EQ(t->extrusion[2], -1.0);
  EXPECT_EQ(t->thickness, 0.5);
  EXPECT_EQ(t->oblique, 0.25);
  EXPECT_EQ(t->rotation, 1.5);
  EXPECT_EQ(t->height, 3.0);
  EXPECT_EQ(t->widthFactor, 0.8);
  EXPECT_STREQ(t->text, "AB");
  EXPECT_EQ(t->generation, 2);
  EXPECT_EQ(t->hjust, 1);
  EXPECT_EQ(t->vjust, 3);
}

// The R13 form has no flags byte, so every value is present. Both points are raw x, y pairs, and
// the remaining numbers are bit doubles without short forms for extrusion and thickness. The
// single elevation 7.5 becomes the z of both points.
TEST(TextObject, R13AlignmentZIsTheElevation) {
  BitWriter d, own;
  d.BD(7.5);  // elevation
  d.RD(1.0);
  d.RD(2.0);
  d.RD(3.0);
  d.RD(4.0);
  d.P3(0, 0, 1);
  d.BD(0);
  d.BD(0);
  d.BD(0.5);
  d.BD(2.0);
  d.BD(1.0);
  d.T("R13");
  d.BS(0);
  d.BS(2);
  d.BS(0);
  own.H(5, 0x11);
  Read x;
  x.bytes = Entity(false, 1, d, own);
  ASSERT_NO_FATAL_FAILURE(ReadEntity(x, false));
  EXPECT_FALSE(x.failed);
  EXPECT_TRUE(x.dataEndedAtHandles);
  auto* t = static_cast<TextEntity*>(x.entity);
  EXPECT_EQ(t->insertion[2], 7.5);
  EXPECT_EQ(t->alignment[0], 3.0);
  EXPECT_EQ(t->alignment[1], 4.0);
  EXPECT_EQ(t->alignment[2], 7.5);
  EXPECT_EQ(t->rotation, 0.5);
  EXPECT_EQ(t->hjust, 2);
  EXPECT_STREQ(t->text, "R13");
  EXPECT_EQ(HandleValue(t->style), 0x11u);
}

// The text claims 200 characters and only one follows. The reader has to mark itself failed and
// leave the text null. ReadEntity does not stop at that point, so the handle readers also run on a
// failed reader here.
TEST(TextObject, TextPastTheObjectFailsWithoutReadingOutside) {
  BitWriter d, own;
  d.RC(0xFF);
  d.RD(1.0);
  d.RD(2.0);
  d.Bit(1);
  d.Bit(1);
  d.RD(2.5);
  d.BS(200);  // a text far longer than the object
  d.RC('x');
  Read x;
  x.bytes = Entity(true, 1, d, own);
  ASSERT_NO_FATAL_FAILURE(ReadEntity(x, true));
  EXPECT_TRUE(x.failed);
  EXPECT_EQ(static_cast<TextEntity*>(x.entity)->text, nullptr);
}

// TRACE and SOLID: every corner at the elevation, in both forms.
struct CornerCase {
  bool r2000;
  int type;
  int code;
};
// Runs one body for both object types and both file forms; the case supplies the type written and
// the type code expected back.
class FlatCorners : public ::testing::TestWithParam<CornerCase> {};

TEST_P(FlatCorners, EveryCornerAtTheElevation) {
  const CornerCase c = GetParam();
  BitWriter d, own;
  // The forms differ only at the two ends of the data: R2000 puts a bit before the thickness and
  // can shorten the extrusion to one bit, while R13 writes both in full. Elevation and corners are
  // the same in both.
  if (c.r2000) {
    d.Bit(0);
    d.BD(1.25);
  } else {
    d.BD(1.25);
  }
  d.BD(6.0);  // elevation
  // Every coordinate is different, so swapped corners or axes would show: corner 0 is (1, 2) and
  // corner 3 is (31, 32).
  for (int k = 0; k < 4; ++k) {
    d.RD(10.0 * k + 1);
    d.RD(10.0 * k + 2);
  }
  if (c.r2000) {
    d.Bit(1);
  } else {
    d.P3(0, 0, 1);
  }
  Read x;
  x.bytes = Entity(c.r2000, c.type, d, own);
  ASSERT_NO_FATAL_FAILURE(ReadEntity(x, c.r2000));
  EXPECT_FALSE(x.failed);
  EXPECT_TRUE(x.dataEndedAtHandles);
  auto* e = static_cast<CornersEntity*>(x.entity);
  EXPECT_EQ(e->TypeCode(), c.code);
  EXPECT_EQ(e->thickness, 1.25);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(e->corners[k][0], 10.0 * k + 1);
    EXPECT_EQ(e->corners[k][1], 10.0 * k + 2);
    EXPECT_EQ(e->corners[k][2], 6.0);
  }
  EXPECT_EQ(e->extrusion[2], 1.0);
}

// Type 31 must give code 8 and type 32 code 7, whichever form the object was stored in.
INSTANTIATE_TEST_SUITE_P(Forms, FlatCorners,
                         ::testing::Values(CornerCase{false, 31, 8}, CornerCase{false, 32, 7},
                                           CornerCase{true, 31, 8}, CornerCase{true, 32, 7}));

// The first bit says that no edge flags are stored, so `invisibleEdges` must come out as 0 and the
// data ends with the last coordinate.
TEST(Face3dObject, R2000WithoutFlagsAndDefaultCoordinates) {
  BitWriter d, own;
  d.Bit(1);  // has no flags
  d.Bit(0);  // z given
  d.RD(1.0);
  d.RD(2.0);
  d.RD(3.0);
  DD(d, 1.0, 1.0);  // corner 2 as corner 1
  DD(d, 2.0, 2.0);
  DD(d, 3.0, 3.0);
  DD(d, 5.0, 1.0);  // corner 3
  DD(d, 2.0, 2.0);
  DD(d, 3.0, 3.0);
  // Defaults run from corner to corner and not back to the first: corner 4 takes x = 5 from corner
  // 3, where corner 1 would have given 1. The y of 8 differs from corner 3's 2 and is stored
  // whole.
  DD(d, 5.0, 5.0);  // corner 4
  DD(d, 8.0, 2.0);
  DD(d, 3.0, 3.0);
  Read x;
  x.bytes = Entity(true, 28, d, own);
  ASSERT_NO_FATAL_FAILURE(ReadEntity(x, true));
  EXPECT_FALSE(x.failed);
  EXPECT_TRUE(x.dataEndedAtHandles);
  auto* e = static_cast<Face3dEntity*>(x.entity);
  EXPECT_EQ(e->TypeCode(), 14);
  const double want[4][3] = {{1, 2, 3}, {1, 2, 3}, {5, 2, 3}, {5, 8, 3}};
  for (int k = 0; k < 4; ++k) {
    for (int i = 0; i < 3; ++i) EXPECT_EQ(e->corners[k][i], want[k][i]) << k << " " << i;
  }
  EXPECT_EQ(e->invisibleEdges, 0);
}

// Covers the cases the test above leaves out: the R2000 form with zero z and stored edge flags,
// and the R13 form, which has neither of the leading bits.
TEST(Face3dObject, R2000FlatWithFlagsAndR13) {
  {
    BitWriter d, own;
    d.Bit(0);
    // This bit drops only the z of the first corner. The other three corners still hold a
    // default-coded z each, which the loop below writes as well.
    d.Bit(1);  // z are zero
    d.RD(1.0);
    d.RD(2.0);
    // Nine coordinates for corners 2 to 4, all zero. Each x and y differs from the default given
    // here (1 or 2) and is stored whole, so the reader's own default does not matter; each z
    // equals its default of 0 and takes two bits.
    for (int i = 0; i < 9; ++i) DD(d, 0.0, i % 3 == 2 ? 0.0 : 1.0 + i % 3);
    d.BS(5);
    Read x;
    x.bytes = Entity(true, 28, d, own);
    ASSERT_NO_FATAL_FAILURE(ReadEntity(x, true));
    EXPECT_FALSE(x.failed);
    EXPECT_TRUE(x.dataEndedAtHandles);
    auto* e = static_cast<Face3dEntity*>(x.entity);
    EXPECT_EQ(e->corners[0][2], 0.0);
    EXPECT_EQ(e->corners[1][0], 0.0);
    EXPECT_EQ(e->invisibleEdges, 5);
  }
  {
    BitWriter d, own;
    // R13 stores four full points with no defaults between them. Corner k is (k, k + 0.5, -k), so
    // corner 3 has y = 3.5 and corner 2 has z = -2.
    for (int k = 0; k < 4; ++k) d.P3(k, k + 0.5, -k);
    d.BS(15);
    Read x;
    x.bytes = Entity(false, 28, d, own);
    ASSERT_NO_FATAL_FAILURE(ReadEntity(x, false));
    EXPECT_FALSE(x.failed);
    EXPECT_TRUE(x.dataEndedAtHandles);
    auto* e = static_cast<Face3dEntity*>(x.entity);
    EXPECT_EQ(e->corners[3][1], 3.5);
    EXPECT_EQ(e->corners[2][2], -2.0);
    EXPECT_EQ(e->invisibleEdges, 15);
    // The data holds no thickness for this entity, so the field must keep its zero.
    EXPECT_EQ(e->thickness, 0.0);
  }
}

// The parameter chooses R2000 (true) or R13 (false); the class data is the same in both.
class ShapeForms : public ::testing::TestWithParam<bool> {};

// The four bits before the extrusion z are kept raw in `extrusionBits`. Taken as two bit-double
// codes, 0xA is 10 and 10, 0x5 is 01 and 01, and 0 is 00 and 00. Whatever they are, x and y stay
// zero and no further value is read for them: the next bit double is the z.
TEST_P(ShapeForms, ExtrusionXAndYStayZeroAndTheirCodesAreKept) {
  const bool r2000 = GetParam();
  for (unsigned bits : {0xAu, 0x5u, 0x0u}) {
    BitWriter d, own;
    d.P3(1, 2, 3);
    d.BD(4.0);  // size
    d.BD(0.5);
    d.BD(1.0);
    d.BD(0.0);
    d.BD(0.0);
    d.BS(135);
    // With code 00 a bit double normally has a whole number behind it. None is written here, so a
    // reader that took these bits for ordinary bit doubles would run past the z and miss the
    // handles.
    d.BitsN(bits, 4);
    d.BD(-1.0);
    own.H(5, 0x22);
    Read x;
    x.bytes = Entity(r2000, 33, d, own);
    ASSERT_NO_FATAL_FAILURE(ReadEntity(x, r2000));
    EXPECT_FALSE(x.failed);
    EXPECT_TRUE(x.dataEndedAtHandles);
    auto* s = static_cast<ShapeEntity*>(x.entity);
    EXPECT_EQ(s->TypeCode(), 4);
    EXPECT_EQ(s->insertion[2], 3.0);
    EXPECT_EQ(s->size, 4.0);
    EXPECT_EQ(s->rotation, 0.5);
    EXPECT_EQ(s->shapeNumber, 135);
    EXPECT_EQ(s->extrusionBits, bits);
    EXPECT_EQ(s->extrusion[0], 0.0);
    EXPECT_EQ(s->extrusion[1], 0.0);
    EXPECT_EQ(s->extrusion[2], -1.0);
    EXPECT_EQ(HandleValue(s->style), 0x22u);
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, ShapeForms, ::testing::Bool());

// The parameter chooses the file form, and the same bits must read the same way in both.
class EllipseForms : public ::testing::TestWithParam<bool> {};

// Unlike the TEXT or LINE of R2000, this entity has no short form for the extrusion. The ratio and
// the end parameter stand behind it, so their checks depend on it taking its full length.
TEST_P(EllipseForms, ExtrusionIsThreeBitDoublesInEveryForm) {
  const bool r2000 = GetParam();
  BitWriter d, own;
  d.P3(1, 2, 0);
  d.P3(3, 0, 0);
  d.P3(0, 0, 1);  // three BD: a one-bit form would misread what follows
  d.BD(0.5);
  d.BD(0.0);
  d.BD(6.283185307179586);
  Read x;
  x.bytes = Entity(r2000, 35, d, own);
  ASSERT_NO_FATAL_FAILURE(ReadEntity(x, r2000));
  EXPECT_FALSE(x.failed);
  EXPECT_TRUE(x.dataEndedAtHandles);
  auto* e = static_cast<EllipseEntity*>(x.entity);
  EXPECT_EQ(e->TypeCode(), 17);
  EXPECT_EQ(e->majorAxis[0], 3.0);
  EXPECT_EQ(e->extrusion[2], 1.0);
  EXPECT_EQ(e->ratio, 0.5);
  EXPECT_EQ(e->endParameter, 6.283185307179586);
}

INSTANTIATE_TEST_SUITE_P(Forms, EllipseForms, ::testing::Bool());

// The two kinds have identical data, a base point and a direction. `rayFlag` and the type code
// therefore have to come from the object type: 40 gives flag 1 and code 19, 41 gives flag 0 and
// code 20.
TEST(RayObject, RayAndXlineKinds) {
  struct Case {
    int type;
    int32_t rayFlag;
    int code;
  };
  for (const Case c : {Case{40, 1, 19}, Case{41, 0, 20}}) {
    for (bool r2000 : {false, true}) {
      BitWriter d, own;
      d.P3(1, 2, 3);
      d.P3(0, 1, 0);
      Read x;
      x.bytes = Entity(r2000, c.type, d, own);
      ASSERT_NO_FATAL_FAILURE(ReadEntity(x, r2000));
      EXPECT_FALSE(x.failed);
      EXPECT_TRUE(x.dataEndedAtHandles);
      auto* e = static_cast<RayEntity*>(x.entity);
      EXPECT_EQ(e->rayFlag, c.rayFlag);
      EXPECT_EQ(e->TypeCode(), c.code);
      EXPECT_EQ(e->base[2], 3.0);
      EXPECT_EQ(e->direction[1], 1.0);
    }
  }
}

// R2000 INSERT scale codes: what the file holds after the BB, and the
// scales read.
struct ScaleCase {
  unsigned code;
  std::vector<double> stored;  // RD for the first, DD (code 11) for the rest
  double want[3];
};
// One run for each of the four values that the two-bit scale code can take.
class InsertScale : public ::testing::TestWithParam<ScaleCase> {};

// Code 3 stores nothing and all scales are 1. Code 2 stores one raw double that serves all three
// axes. Code 1 leaves x at 1 and stores y and z. Code 0 stores x raw, then y and z as
// default-coded doubles.
TEST_P(InsertScale, R2000ScaleCodes) {
  const ScaleCase& c = GetParam();
  BitWriter d, own;
  d.P3(5, 6, 0);
  d.BitsN(c.code, 2);
  for (size_t i = 0; i < c.stored.size(); ++i) {
    if (i == 0 && (c.code == 0 || c.code == 2)) {
      d.RD(c.stored[i]);
    } else {
      // No case uses -12345, so the value always differs from its default and is written whole.
      // The result then does not depend on which default the reader applies.
      DD(d, c.stored[i], -12345.0);
    }
  }
  d.BD(0.5);       // rotation
  d.P3(0, 0, 1);   // extrusion, three BD
  // A clear bit means that the block is the only handle of the entity's own. The three attribute
  // handles must stay zero, and the extra 0x99 below would turn up in one of them if they were
  // read anyway.
  d.Bit(0);        // no attributes
  own.H(5, 0x30);  // block header
  own.H(5, 0x99);  // nothing may read this
  Read x;
  x.bytes = Entity(true, 7, d, own);
  ASSERT_NO_FATAL_FAILURE(ReadEntity(x, true));
  EXPECT_FALSE(x.failed);
  EXPECT_TRUE(x.dataEndedAtHandles);
  auto* in = static_cast<InsertEntity*>(x.entity);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(in->scale[k], c.want[k]) << k;
  EXPECT_EQ(in->rotation, 0.5);
  EXPECT_EQ(HandleValue(in->block), 0x30u);
  EXPECT_EQ(HandleValue(in->firstAttribHandle), 0u);
  EXPECT_EQ(HandleValue(in->lastAttribHandle), 0u);
  EXPECT_EQ(HandleValue(in->seqendHandle), 0u);
  // A plain INSERT has no grid in its data, so it counts as one column and one row.
  EXPECT_EQ(in->columns, 1);
  EXPECT_EQ(in->rows, 1);
}

// Code 1 with stored {3, 4} must give (1, 3, 4); a reader that began with x would give 3 for the
// first scale.
INSTANTIATE_TEST_SUITE_P(Codes, InsertScale,
                         ::testing::Values(ScaleCase{3, {}, {1.0, 1.0, 1.0}},
                                           ScaleCase{2, {2.5}, {2.5, 2.5, 2.5}},
                                           ScaleCase{1, {3.0, 4.0}, {1.0, 3.0, 4.0}},
                                           ScaleCase{0, {2.0, 3.0, 4.0}, {2.0, 3.0, 4.0}}));

// Type 8 is an INSERT with four grid values behind the attribute bit: columns, rows, column
// spacing, row spacing. The set attribute bit adds three handles after the block: first attribute,
// last attribute and the closing SEQEND.
TEST(InsertObject, R2000MinsertWithAttributeHandles) {
  BitWriter d, own;
  d.P3(1, 1, 1);
  // Scale code 3: no scale values follow, so the rotation comes next.
  d.BitsN(3, 2);
  d.BD(0);
  d.P3(0, 0, -1);  // three BD in R2000 too
  d.Bit(1);        // attributes follow
  d.BS(3);
  d.BS(2);
  d.BD(10.0);
  d.BD(20.0);
  own.H(5, 0x30);
  own.H(4, 0x41);
  own.H(4, 0x42);
  own.H(3, 0x43);
  Read x;
  x.bytes = Entity(true, 8, d, own);
  ASSERT_NO_FATAL_FAILURE(ReadEntity(x, true));
  EXPECT_FALSE(x.failed);
  EXPECT_TRUE(x.dataEndedAtHandles);
  auto* in = static_cast<InsertEntity*>(x.entity);
  EXPECT_EQ(in->minsertFlag, 1);
  EXPECT_EQ(in->extrusion[2], -1.0);
  EXPECT_EQ(in->attribsFollow, 1);
  EXPECT_EQ(in->columns, 3);
  EXPECT_EQ(in->rows, 2);
  EXPECT_EQ(in->columnSpacing, 10.0);
  EXPECT_EQ(in->rowSpacing, 20.0);
  EXPECT_EQ(HandleValue(in->firstAttribHandle), 0x41u);
  EXPECT_EQ(HandleValue(in->lastAttribHandle), 0x42u);
  EXPECT_EQ(HandleValue(in->seqendHandle), 0x43u);
}

// R13/R14 ATTRIB layout codes: the values stored and the points read.
struct LayoutCase {
  unsigned code;
  std::vector<double> stored;
  double insertion[3];
  double alignment[3];
};
// One run for each two-bit layout code of the R13/R14 form.
class AttribLayout : public ::testing::TestWithParam<LayoutCase> {};

// The layout code decides how many raw doubles precede the extrusion: five, three, four or none
// for codes 0 to 3. Reading a wrong number of them would shift all that follows, so the text, tag
// and end position check the count as well as the points.
TEST_P(AttribLayout, R13PointsByLayoutCode) {
  const LayoutCase& c = GetParam();
  BitWriter d, own;
  d.BitsN(c.code, 2);
  for (double v : c.stored) d.RD(v);
  d.P3(0, 0, 1);
  d.BD(0);
  d.BD(0);
  d.BD(0);
  d.BD(2.0);
  d.BD(1.0);
  // Up to the justifications the values follow the order of an R13 TEXT. The tag, field length and
  // one byte of attribute flags come after them.
  d.T("VAL");
  d.BS(0);
  d.BS(0);
  d.BS(0);
  d.T("TAG");
  d.BS(8);
  d.RC(2);
  own.H(5, 0x11);
  Read x;
  x.bytes = Entity(false, 2, d, own);
  ASSERT_NO_FATAL_FAILURE(ReadEntity(x, false));
  EXPECT_FALSE(x.failed);
  EXPECT_TRUE(x.dataEndedAtHandles);
  auto* a = static_cast<AttribEntity*>(x.entity);
  // The code itself is kept on the entity beside the points worked out from it.
  EXPECT_EQ(a->layoutCode, c.code);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(a->insertion[k], c.insertion[k]) << k;
    EXPECT_EQ(a->alignment[k], c.alignment[k]) << k;
  }
  EXPECT_STREQ(a->text, "VAL");
  EXPECT_STREQ(a->tag, "TAG");
  EXPECT_EQ(a->fieldLength, 8);
  EXPECT_EQ(a->attributeFlags, 2);
  EXPECT_EQ(HandleValue(a->style), 0x11u);
}

// Code 0 stores the elevation first, so {4, 1, 2, 3, 5} gives (1, 2, 4) and (3, 5, 4). Under code
// 1 the points share y and z: {1, 2, 3} gives (1, 2, 1) and (3, 2, 1). Code 2 stores two x, y
// pairs and leaves z at 0. Code 3 stores nothing and both points are zero.
INSTANTIATE_TEST_SUITE_P(
    Codes, AttribLayout,
    ::testing::Values(LayoutCase{0, {4, 1, 2, 3, 5}, {1, 2, 4}, {3, 5, 4}},
                      LayoutCase{1, {1, 2, 3}, {1, 2, 1}, {3, 2, 1}},
                      LayoutCase{2, {1, 2, 3, 5}, {1, 2, 0}, {3, 5, 0}},
                      LayoutCase{3, {}, {0, 0, 0}, {0, 0, 0}}));

// An R2000 ATTDEF starts with the values of a TEXT, flags byte included, and adds tag, field
// length, attribute flags and, last, the prompt. With 0xFF no generation or justification is
// stored, so the tag follows straight after the default text.
TEST(AttdefObject, R2000TextValuesTagAndPrompt) {
  BitWriter d, own;
  d.RC(0xFF);
  d.RD(1.0);
  d.RD(2.0);
  d.Bit(1);
  d.Bit(1);
  d.RD(2.5);
  d.T("default");
  d.T("NAME");
  d.BS(0);
  d.RC(8);
  d.T("Your name?");
  own.H(5, 0x11);
  Read x;
  x.bytes = Entity(true, 3, d, own);
  ASSERT_NO_FATAL_FAILURE(ReadEntity(x, true));
  EXPECT_FALSE(x.failed);
  EXPECT_TRUE(x.dataEndedAtHandles);
  auto* a = static_cast<AttdefEntity*>(x.entity);
  EXPECT_EQ(a->TypeCode(), 10);
  EXPECT_EQ(a->dataFlags, 0xFF);
  EXPECT_STREQ(a->text, "default");
  EXPECT_STREQ(a->tag, "NAME");
  EXPECT_STREQ(a->prompt, "Your name?");
  EXPECT_EQ(a->attributeFlags, 8);
  EXPECT_EQ(HandleValue(a->style), 0x11u);
}

// A VERTEX object's values read into the polyline's store.
void ReadVertex(Read& x, bool r2000, DrawingSession& drawing, PolylineEntity& pl, bool* stored) {
  // Differs from ReadEntity in that no entity is created: the values go into a slot of `pl`. The
  // frame gets no pool, which suits these objects because they hold no extended data, and the
  // handles behind the class data are not read.
  x.src = std::make_unique<MemorySource>(x.bytes.data(), x.bytes.size());
  ASSERT_TRUE(LoadObject(*x.src, 0, x.object));
  EntityFrame f(x.object, r2000 ? DwgRelease::kR2000 : DwgRelease::kR13, nullptr);
  ReadEntityStart(f);
  // Takes the common data only to move the reader on to the vertex values; it is dropped on
  // return, and ReadVertexData is not given it.
  EntityObject scratch;
  ReadCommonData(f, &scratch);
  *stored = ReadVertexData(f, drawing, pl, 0x77);
  x.dataEndedAtHandles = x.object.reader.BitPosition() == f.handleBit;
  x.failed = x.object.reader.failed();
}

// A negative start width means that no end width is stored and its absolute value serves for both:
// -2.5 gives 2.5 and 2.5. With 1.0 an end width of 0.25 follows. Both vertices go into one
// polyline, so they land in slots 0 and 1.
TEST(VertexObject, NegativeStartWidthServesBothAndElevationIsTheZ) {
  DrawingSession drawing("vertex.dwg");
  PolylineEntity pl;
  pl.kind = 15;
  pl.elevation = 3.5;
  for (double width : {-2.5, 1.0}) {
    BitWriter d, own;
    d.RC(0x20);
    d.P3(1, 2, 99);  // the z gives way to the elevation
    d.BD(width);
    // The end width is written only for the non-negative case; the position check in the loop
    // shows that the reader makes the same choice.
    if (width >= 0) d.BD(0.25);
    d.BD(0.5);  // bulge
    d.BD(0.0);
    Read x;
    x.bytes = Entity(true, 10, d, own);
    bool stored = false;
    ASSERT_NO_FATAL_FAILURE(ReadVertex(x, true, drawing, pl, &stored));
    ASSERT_TRUE(stored);
    EXPECT_FALSE(x.failed);
    EXPECT_TRUE(x.dataEndedAtHandles) << width;
  }
  ASSERT_EQ(pl.VertexCount(), 2);
  const Vertex2dSlot& a = pl.firstBlock->v2[0];
  EXPECT_EQ(a.flags, 0x20);
  EXPECT_EQ(a.point[2], 3.5);
  EXPECT_EQ(a.startWidth, 2.5);
  EXPECT_EQ(a.endWidth, 2.5);
  EXPECT_EQ(a.bulge, 0.5);
  // This is the handle passed to ReadVertexData, not the 0x50 stored in the object.
  EXPECT_EQ(HandleValue(a.handle), 0x77u);
  const Vertex2dSlot& b = pl.firstBlock->v2[1];
  EXPECT_EQ(b.startWidth, 1.0);
  EXPECT_EQ(b.endWidth, 0.25);
}

// A block holds 39 two-dimensional vertices. The fortieth must open a second block linked through
// `next`, leaving the first at 39 and the second at 1.
TEST(VertexObject, FortiethTwoDVertexStartsASecondBlock) {
  DrawingSession drawing("vertex.dwg");
  PolylineEntity pl;
  pl.kind = 15;
  BitWriter d, own;
  d.RC(0);
  d.P3(1, 2, 0);
  d.BD(0);
  d.BD(0);
  d.BD(0);
  d.BD(0);
  // Every pass reads the same bytes through a new Read; only `pl` and the session last from one
  // pass to the next, so the vertices add up there.
  for (int i = 0; i < 40; ++i) {
    Read x;
    x.bytes = Entity(false, 10, d, own);
    bool stored = false;
    ASSERT_NO_FATAL_FAILURE(ReadVertex(x, false, drawing, pl, &stored));
    ASSERT_TRUE(stored);
  }
  ASSERT_NE(pl.firstBlock, nullptr);
  EXPECT_EQ(pl.firstBlock->count, 39);
  ASSERT_NE(pl.firstBlock->next, nullptr);
  EXPECT_EQ(pl.firstBlock->next->count, 1);
}

// The object holds just two bytes, curve and closed. Flags start at 8 and closed adds 1. A curve
// byte of 1 adds 4 and sets curve type 5 in R2000 only, so curve and closed together give 8 + 4 +
// 1 = 13; in R13 the same curve byte leaves flags 8 and type 0.
TEST(PolylineObject, ThreeDFlagsAndCurveTypeByForm) {
  struct Case {
    bool r2000;
    unsigned curve, closed;
    int32_t flags, curveType;
  };
  for (const Case c : {Case{false, 1, 0, 8, 0}, Case{false, 0, 1, 9, 0}, Case{true, 1, 0, 12, 5},
                       Case{true, 1, 1, 13, 5}, Case{true, 0, 1, 9, 0}}) {
    BitWriter d, own;
    d.RC(c.curve);
    d.RC(c.closed);
    Read x;
    x.bytes = Entity(c.r2000, 16, d, own);
    ASSERT_NO_FATAL_FAILURE(ReadEntity(x, c.r2000));
    EXPECT_FALSE(x.failed);
    EXPECT_TRUE(x.dataEndedAtHandles);
    auto* pl = static_cast<PolylineEntity*>(x.entity);
    EXPECT_EQ(pl->kind, 16);
    // Set on reading, though neither of the two bytes says anything about vertices.
    EXPECT_EQ(pl->verticesFollow, 1);
    EXPECT_EQ(pl->flags, c.flags) << c.r2000 << " " << c.curve << " " << c.closed;
    EXPECT_EQ(pl->curveType, c.curveType) << c.r2000 << " " << c.curve;
  }
}

// The R2000 LINE: with its z-are-zero bit set no z is stored; otherwise
// the start z is an RD and the end z a DD against it.
TEST(LineObject, R2000ZeroZBitAndDefaultCodedEnd) {
  // Coordinates are stored by axis, not by point: both x, then both y, then both z if there are
  // any. Each end coordinate has the start coordinate just read as its default.
  for (bool zZero : {true, false}) {
    BitWriter d;
    d.Bit(zZero ? 1 : 0);
    d.RD(1.0);           // start x
    DD(d, 1.0, 1.0);     // end x: the start's
    d.RD(2.0);           // start y
    DD(d, 5.0, 2.0);     // end y
    if (!zZero) {
      d.RD(3.0);
      // The end z of 4 differs from the start z of 3, so it is stored whole; a z taken from the
      // default would read 3.
      DD(d, 4.0, 3.0);
    }
    d.Bit(1);            // thickness 0
    d.Bit(1);            // extrusion (0, 0, 1)
    Read x;
    x.bytes = Entity(true, 19, d, BitWriter());
    ASSERT_NO_FATAL_FAILURE(ReadEntity(x, true));
    EXPECT_FALSE(x.failed);
    EXPECT_TRUE(x.dataEndedAtHandles) << zZero;
    auto* l = static_cast<LineEntity*>(x.entity);
    EXPECT_EQ(l->end[0], 1.0);
    EXPECT_EQ(l->end[1], 5.0);
    EXPECT_EQ(l->start[2], zZero ? 0.0 : 3.0);
    EXPECT_EQ(l->end[2], zZero ? 0.0 : 4.0);
    EXPECT_EQ(l->extrusion[2], 1.0);
  }
}

// Callers have to expect null for such types. Type 10, the 2D vertex, is among them because its
// values go through ReadVertexData into the polyline's blocks and never become an entity object of
// their own.
TEST(EntityObjects, TypesWithoutAReaderGiveNoObject) {
  MemoryPool pool;
  for (int16_t t : {0, 4, 5, 10, 42, 500}) EXPECT_EQ(NewEntityObject(pool, t), nullptr) << t;
}

}  // namespace
