// Aperture macro parsing, expansion, expressions and primitives.
#include <gtest/gtest.h>

#include <cmath>

#include "gerber/reader/macro.h"
#include "tests/gerber/definition_geometry.h"

using namespace vorplex;

namespace {

struct StatementCase {
  const char* statement;
  const char* record;  // appended to the macro text
  const char* log;     // appended to the log
};

class MacroStatement : public ::testing::TestWithParam<StatementCase> {};

TEST_P(MacroStatement, Normalises) {
  const StatementCase& c = GetParam();
  // The text starts with M* already in it, so the comparison below also shows that the parser
  // appends its record; after a refused statement it must still be exactly M*.
  std::string work = "M*", log;
  ParseApertureMacro(work, log, c.statement);
  EXPECT_EQ(work, std::string("M*") + c.record);
  EXPECT_EQ(log, c.log);
}

// Accepted statements come out with spaces for commas, no line breaks and a closing star. Code 20
// is stored as 2, and surplus fields are dropped: 1,1,0.05,0,0,45 loses its 45 and
// 2,1,0.01,0,0,1,0,0,7 its 7. A field with arithmetic gets brackets, so $3+45 becomes ($3+45), and
// an assignment turns its leading $ into #, which keeps it apart from a use of the variable. A
// circle whose exposure is a variable is refused.
INSTANTIATE_TEST_SUITE_P(
    Statements, MacroStatement,
    ::testing::Values(
        StatementCase{"1,1,0.05,0,0,45", "1 1 0.05 0 0*", ""},
        StatementCase{"20,1,0.01,0,0,1,0,0", "2 1 0.01 0 0 1 0 0*", ""},
        StatementCase{"2,1,0.01,0,0,1,0,0,7", "2 1 0.01 0 0 1 0 0*", ""},
        StatementCase{"1,1,$1,0,0", "1 1 $1 0 0*", ""},
        StatementCase{"21,1,$1,$2,0,0,$3+45", "21 1 $1 $2 0 0 ($3+45)*", ""},
        StatementCase{"22,0,0.1,0.05,0,0,0", "22 0 0.1 0.05 0 0 0*", ""},
        StatementCase{"5,1,$1,0,0,0.1,0", "5 1 $1 0 0 0.1 0*", ""},
        StatementCase{"6,0,0,1.0,0.1,0.1,3,0.02,1.2,0", "6 0 0 1.0 0.1 0.1 3 0.02 1.2 0*", ""},
        StatementCase{"7,0,0,0.1,0.08,0.01,0", "7 0 0 0.1 0.08 0.01 0*", ""},
        StatementCase{"4,1,3,\r\n0,0,\r\n1,0,\r\n1,1,\r\n0,0,\r\n0", "4 1 3 0 0 1 0 1 1 0 0 0*", ""},
        StatementCase{"$4=$1X0.75", "#4=($1X0.75)*", ""},
        StatementCase{"$2=$1X2", "#2=($1X2)*", ""},
        // Brackets of the statement group its arithmetic and are kept.
        StatementCase{"$3=($1+$2)X0.5", "#3=(($1+$2)X0.5)*", ""},
        StatementCase{"21,1,0.5", "", "21 1 0.5\t\tInvalid Rectangle Aperture Macro\t\t\t@@14\n"},
        StatementCase{"22,1,0.5,1", "", "22 1 0.5 1\t\tInvalid Rectangle Aperture Macro\t\t\t@@15\n"},
        StatementCase{"1,$1,0.05,0,0", "", "1 $1 0.05 0 0\t\tInvalid Round Aperture Macro\t\t\t@@12\n"},
        StatementCase{"2,1,0.01,0,0", "", "2 1 0.01 0 0\t\tInvalid Line-Vector Aperture Macro\t\t\t@@13\n"},
        StatementCase{"5,1,6,0", "", "5 1 6 0\t\tInvalid Polygon Aperture Macro\t\t\t@@16\n"},
        StatementCase{"6,0,0,1", "", "6 0 0 1\t\tInvalid Moire Aperture Macro\t\t\t@@17\n"},
        StatementCase{"7,0,0,1", "", "7 0 0 1\t\tInvalid Thermal Aperture Macro\t\t\t@@18\n"},
        // A comment primitive is legal and silently skipped.
        StatementCase{"0 Rectangle, rotated", "", ""},
        StatementCase{"0", "", ""},
        StatementCase{"$0=1", "", "$0=1\t\tInvalid Aperture Macro\t\t\t@@18\n"},
        StatementCase{"$=1", "", "$=1\t\tInvalid Aperture Macro\t\t\t@@18\n"},
        StatementCase{"3,1,2", "", "3 1 2\t\tInvalid Aperture Macro\t\t\t@@18\n"},
        StatementCase{"X", "", "X\t\tInvalid Aperture Macro\t\t\t@@18\n"}));

// Brackets go round a field with an operator between two operands, which marks it as one
// expression in the record. A lone number or variable stays bare, and so does -$1, whose minus is
// a sign and not a subtraction.
TEST(MacroField, Brackets) {
  EXPECT_EQ(BracketMacroField("$1"), "$1");
  EXPECT_EQ(BracketMacroField("$12"), "$12");
  EXPECT_EQ(BracketMacroField("-$1"), "-$1");
  EXPECT_EQ(BracketMacroField("$1+1"), "($1+1)");
  EXPECT_EQ(BracketMacroField("2X$1"), "(2X$1)");
  EXPECT_EQ(BracketMacroField("0.25"), "0.25");
}

struct ExpressionCase {
  const char* text;
  double value;
  bool ok;
};

class MacroExpression : public ::testing::TestWithParam<ExpressionCase> {};

TEST_P(MacroExpression, Evaluates) {
  // The index into v is the variable's own number. The row for $60 expects 0 and success, so a
  // variable that was not set reads as zero and is no error, while $0 is refused.
  MacroValues values;
  values.v[1] = 1.5;
  values.v[2] = 4;
  // No row expects -99, so a call that returns true without writing its result fails the
  // comparison.
  double v = -99;
  bool ok = EvalMacroExpression(GetParam().text, values, v);
  EXPECT_EQ(ok, GetParam().ok) << GetParam().text;
  if (ok) {
    EXPECT_NEAR(v, GetParam().value, 1e-12) << GetParam().text;
  }
}

// X and x both multiply and bind tighter than plus: $1+$2X2 is 1.5 + 4 x 2 = 9.5. Equal operators
// group from the left, so 1-2-3 is -4 and 8/2/2 is 2. A minus may follow an operator: $2x-3 is 4 x
// -3 = -12. Division by zero succeeds with 0. An unclosed bracket, a missing operand, a second
// decimal point and text left over after a whole expression, as in 1 2, are refused.
INSTANTIATE_TEST_SUITE_P(
    Expressions, MacroExpression,
    ::testing::Values(ExpressionCase{"1+2X3", 7, true}, ExpressionCase{"(1+2)X3", 9, true},
                      ExpressionCase{"1+2x3", 7, true}, ExpressionCase{"0.5000x2", 1, true},
                      ExpressionCase{"1-2-3", -4, true}, ExpressionCase{"8/2/2", 2, true},
                      ExpressionCase{"-$1", -1.5, true}, ExpressionCase{"$2x-3", -12, true},
                      ExpressionCase{"($1+$2)X0.5", 2.75, true}, ExpressionCase{"$1+$2X2", 9.5, true},
                      ExpressionCase{"((($2)))", 4, true}, ExpressionCase{"$60", 0, true},
                      ExpressionCase{"1/0", 0, true}, ExpressionCase{".5", 0.5, true},
                      ExpressionCase{"$0", 0, false}, ExpressionCase{"$", 0, false},
                      ExpressionCase{"(1+2", 0, false}, ExpressionCase{"1+", 0, false},
                      ExpressionCase{"1 2", 0, false}, ExpressionCase{"", 0, false},
                      ExpressionCase{"1.2.3", 0, false}));

// The brackets balance, so without a depth limit the text would be valid and give 1; the refusal
// comes from the nesting alone. Unlimited recursion could run out of stack on such input.
TEST(MacroExpression, DeepNestingIsRefused) {
  std::string deep(5000, '(');
  deep += "1";
  deep += std::string(5000, ')');
  double v = 0;
  EXPECT_FALSE(EvalMacroExpression(deep, MacroValues{}, v));
  // This overload returns the value itself, and 0 when the expression is refused. An even number
  // of minus signs before 1 would evaluate to 1, so the 0 shows that the long chain was refused.
  EXPECT_EQ(EvalMacroExpression(std::string(100000, '-') + "1", MacroValues{}), 0.0);
}

struct ExpandCase {
  const char* text;
  double v1, v2;
  const char* result;
};

class MacroExpand : public ::testing::TestWithParam<ExpandCase> {};

TEST_P(MacroExpand, Expands) {
  MacroValues values;
  values.v[1] = GetParam().v1;
  values.v[2] = GetParam().v2;
  EXPECT_EQ(ExpandMacroVariables(GetParam().text, values), GetParam().result);
}

// Assignments run from left to right and vanish from the text: with $1 = 0.05, #3=($1X2) sets $3
// to 0.1, written as 0.1000. Running #1=($1+1) twice from 1 gives 2 and then 3. Computed fields
// get four decimals, while a literal such as 0.25 is copied as it stands. A bad variable number or
// an unclosed bracket empties the whole result, so no half-expanded macro comes back; a text with
// no star is returned unchanged.
INSTANTIATE_TEST_SUITE_P(
    Macros, MacroExpand,
    ::testing::Values(
        ExpandCase{"T*#3=($1X2)*1 1 $3 0 0*", 0.05, 0, "T*1 1 0.1000 0 0*"},
        // Multiplication binds before addition: 1 + 2 x 2.
        ExpandCase{"R*21 1 ($1+$2X2) 0.5 0 0 0*", 1, 2, "R*21 1 5.0000 0.5 0 0 0*"},
        ExpandCase{"R*#3=(($1+$2)X2)*21 1 $3 0.5 0 0 0*", 1, 2, "R*21 1 6.0000 0.5 0 0 0*"},
        ExpandCase{"T*#3=(0.5)*1 1 0.25 0 0*", 0, 0, "T*1 1 0.25 0 0*"},
        ExpandCase{"T*1 1 ($1x2) 0 0*", 0.05, 0, "T*1 1 0.1000 0 0*"},
        ExpandCase{"O*4 1 2 0 0 $1/2 0 0 0 -$2*", 1, 30, "O*4 1 2 0 0 0.5000 0 0 0 -30.0000*"},
        ExpandCase{"T*#1=($1+1)*#1=($1+1)*1 1 $1 0 0*", 1, 0, "T*1 1 3.0000 0 0*"},
        ExpandCase{"T*1 1 $0 0 0*", 1, 0, ""}, ExpandCase{"T*1 1 ($1 0 0*", 1, 0, ""},
        ExpandCase{"T*#0=(1)*1 1 1 0 0*", 1, 0, ""}, ExpandCase{"T*#=(1)*1 1 1 0 0*", 1, 0, ""},
        ExpandCase{"NONAME", 0, 0, "NONAME"}));

struct PrimitiveCase {
  const char* record;
  bool metric;
  const char* result;
  const char* log;
};

class MacroPrimitive : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(MacroPrimitive, Writes) {
  std::string work = "D*", log;
  // The zero-size flag is left out here, and the zero-size rows then expect no log line. Records
  // with missing fields and polygons of 2 or 13 sides are dropped just as silently.
  MacroToPrimitives(work, log, GetParam().metric, GetParam().record);
  EXPECT_EQ(work, std::string("D*") + GetParam().result);
  EXPECT_EQ(log, GetParam().log);
}

// The results use three shapes: 1 is a disc, 3 a line and 0 a polygon with its corner count.
// Rotation is already worked into the coordinates, so a line to (1, 0) turned by 90 ends at (0,
// 1). An outline whose last point repeats the first drops it, giving a count of 3 where an end
// elsewhere gives 4. A thermal becomes a dark disc, a clear disc and two clear bars; the bars
// reach 0.055, past the outer radius of 0.05, so the gaps cut right through the ring.
INSTANTIATE_TEST_SUITE_P(
    Primitives, MacroPrimitive,
    ::testing::Values(
        PrimitiveCase{"1,1,0.0500,0.1,0.2", false, "1,1,0.0500,0.1000,0.2000*", ""},
        PrimitiveCase{"\n1,0,0.0500,0.1,0.2", false, "1,0,0.0500,0.1000,0.2000*", ""},
        // The exposure is dark when its whole part is 1; one beyond an int is clear.
        PrimitiveCase{"1,1.9,0.05,0,0", false, "1,1,0.0500,0.0000,0.0000*", ""},
        PrimitiveCase{"1,2,0.05,0,0", false, "1,0,0.0500,0.0000,0.0000*", ""},
        PrimitiveCase{"1,16666666666,1,0,0", false, "1,0,1.0000,0.0000,0.0000*", ""},
        // However thin, a primitive of positive size is kept; one of zero
        // size adds nothing.
        PrimitiveCase{"1,1,0.0002,0,0", false, "1,1,0.0002,0.0000,0.0000*", ""},
        PrimitiveCase{"1,1,0.0001,0,0", false, "1,1,0.0001,0.0000,0.0000*", ""},
        PrimitiveCase{"1,1,0,0,0", false, "", ""},
        PrimitiveCase{"20,1,0.0001,0,0,0.05,0.05,0", false, "3,1,0.0001,0.0000,0.0000,0.0500,0.0500*", ""},
        PrimitiveCase{"20,1,0,0,0,0.05,0.05,0", false, "", ""},
        PrimitiveCase{"1,1,1.27,0,0", true, "1,1,0.0500,0.0000,0.0000*", ""},
        PrimitiveCase{"1,1,0.05,0", false, "", ""},
        PrimitiveCase{"20,1,0.01,0,0,1,0,90", false, "3,1,0.0100,0.0000,0.0000,0.0000,1.0000*", ""},
        PrimitiveCase{"2,0,0.01,0,0,1,0,0", false, "3,0,0.0100,0.0000,0.0000,1.0000,0.0000*", ""},
        PrimitiveCase{"21,1,0.1,0.05,0,0,0", false,
                      "0,1,4,0.0500,0.0250,-0.0500,0.0250,-0.0500,-0.0250,0.0500,-0.0250*", ""},
        PrimitiveCase{"22,0,0.1,0.05,0,0,0", false,
                      "0,0,4,0.1000,0.0500,0.0000,0.0500,0.0000,0.0000,0.1000,0.0000*", ""},
        PrimitiveCase{"21,1,0.0004,1,0,0,0", false,
                      "0,1,4,0.0002,0.5000,-0.0002,0.5000,-0.0002,-0.5000,0.0002,-0.5000*", ""},
        PrimitiveCase{"21,1,0,1,0,0,0", false, "", ""},
        PrimitiveCase{"22,1,0.0004,1,0,0,0", false,
                      "0,1,4,0.0004,1.0000,0.0000,1.0000,0.0000,0.0000,0.0004,0.0000*", ""},
        PrimitiveCase{"21,1,2.54,1.27,0,0,0", true,
                      "0,1,4,0.0500,0.0250,-0.0500,0.0250,-0.0500,-0.0250,0.0500,-0.0250*", ""},
        PrimitiveCase{"4,1,3,0,0,1,0,1,1,0,0,0", false, "0,1,3,0.0000,0.0000,1.0000,0.0000,1.0000,1.0000*", ""},
        PrimitiveCase{"4,1,3,0,0,1,0,1,1,0,1,0", false,
                      "0,1,4,0.0000,0.0000,1.0000,0.0000,1.0000,1.0000,0.0000,1.0000*", ""},
        PrimitiveCase{"4,1,1,0,0,1,1,0", false, "",
                      "Custom Aperture Definition Exceeds 2500 boundaries - Skipped\t\t\t@@11\n"},
        PrimitiveCase{"4,1,2501,0,0", false, "",
                      "Custom Aperture Definition Exceeds 2500 boundaries - Skipped\t\t\t@@11\n"},
        PrimitiveCase{"4,1,3,0,0,1,0,1,1", false, "", ""},
        PrimitiveCase{"5,1,13,0,0,0.1,0", false, "", ""},
        PrimitiveCase{"5,1,2,0,0,0.1,0", false, "", ""},
        PrimitiveCase{"7,0,0,0.1,0.08,0.01,0", false,
                      "1,1,0.1000,0.0000,0.0000*1,0,0.0800,0.0000,0.0000*"
                      "0,0,4,0.0050,0.0550,-0.0050,0.0550,-0.0050,-0.0550,0.0050,-0.0550*"
                      "0,0,4,0.0550,0.0050,-0.0550,0.0050,-0.0550,-0.0050,0.0550,-0.0050*",
                      ""},
        PrimitiveCase{"3,1,0.1,0,0", false, "", ""}, PrimitiveCase{"", false, "", ""},
        PrimitiveCase{"abc", false, "", ""}));

// The caller keeps one flag for each macro: the first zero-size primitive logs and sets it, and
// the later ones find it set and stay silent.
TEST(MacroPrimitiveSize, ZeroSizeIsLoggedOncePerMacro) {
  const std::string line = "Custom Aperture Primitive of Zero Size - Skipped\t\t\t@@11\n";
  std::string work = "M*", log;
  bool logged = false;
  MacroToPrimitives(work, log, false, "1,1,0,0,0", &logged);
  MacroToPrimitives(work, log, false, "20,1,0,0,0,1,1,0", &logged);
  MacroToPrimitives(work, log, false, "21,1,0.1,0,0,0,0", &logged);
  // The set flag silences the message and nothing else: this line of positive width is still
  // written.
  MacroToPrimitives(work, log, false, "20,1,0.0001,0,0,1,1,0", &logged);
  EXPECT_EQ(work, "M*3,1,0.0001,0.0000,0.0000,1.0000,1.0000*");
  EXPECT_EQ(log, line);
  bool next = false;  // the next macro's own flag
  MacroToPrimitives(work, log, false, "1,1,0,0,0", &next);
  EXPECT_EQ(log, line + line);
}

// Vertices of one polygon record, as (x, y) pairs.
std::vector<double> PolygonOf(const std::string& def) {
  auto recs = gerbertest::ParseDefinition(def);
  // A fatal ASSERT_EQ cannot be used in a function that returns a value, so the next line repeats
  // the check before recs[0] is touched. The empty vector it returns then fails the callers' size
  // check.
  EXPECT_EQ(recs.size(), 1u);
  if (recs.size() != 1 || recs[0].code != 0) return {};
  return std::vector<double>(recs[0].v.begin() + 2, recs[0].v.end());
}

TEST(MacroPrimitive, PolygonStartsAtItsRotation) {
  std::string work = "D*", log;
  // Diameter 0.1 puts the corners at radius 0.05, the first at the rotation angle and the rest
  // counter-clockwise: 0, 90, 180 and 270 degrees.
  MacroToPrimitives(work, log, false, "5,1,4,0,0,0.1,0");
  std::vector<double> xy = PolygonOf(work);
  const double expect[] = {0.05, 0, 0, 0.05, -0.05, 0, 0, -0.05};
  ASSERT_EQ(xy.size(), 8u);
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(xy[i], expect[i], 1e-9) << i;

  // PolygonOf expects a single record, so the text starts afresh. The log is carried over, and the
  // check at the end covers both calls.
  work = "D*";
  MacroToPrimitives(work, log, false, "5,1,6.0000,1,2,0.2,30");
  xy = PolygonOf(work);
  ASSERT_EQ(xy.size(), 12u);
  // First vertex at 30 degrees from the centre, radius 0.1.
  EXPECT_NEAR(xy[0], 1 + 0.1 * std::cos(M_PI / 6), 1e-4);
  EXPECT_NEAR(xy[1], 2 + 0.1 * std::sin(M_PI / 6), 1e-4);
  // The second corner is 60 degrees further on, at 90, straight above the centre. The tolerance is
  // wider than for the square because coordinates are written with four decimals: 1.0866025
  // becomes 1.0866.
  EXPECT_NEAR(xy[2], 1.0, 1e-4);
  EXPECT_NEAR(xy[3], 2.1, 1e-4);
  EXPECT_TRUE(log.empty());
}

// Rings are made by painting discs over one another, so their order matters: dark 1.0, clear 0.8,
// dark 0.6, clear 0.4, dark 0.2. A thickness or gap of 0.1 takes 0.2 off the diameter. The third
// ring's clear disc would have diameter 0 and is left out, so five discs and two cross-hair bars
// make seven records.
TEST(MacroPrimitive, MoireRings) {
  std::string work = "D*", log;
  MacroToPrimitives(work, log, false, "6,0,0,1.0,0.1,0.1,3,0.02,1.2,0");
  auto recs = gerbertest::ParseDefinition(work);
  ASSERT_EQ(recs.size(), 7u);
  const double diam[] = {1.0, 0.8, 0.6, 0.4, 0.2};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(recs[i].code, 1);
    EXPECT_EQ(recs[i].v[0], i % 2 == 0 ? 1.0 : 0.0);
    EXPECT_NEAR(recs[i].v[1], diam[i], 1e-9);
  }
  EXPECT_EQ(recs[5].code, 0);
  EXPECT_NEAR(recs[5].v[2], 0.01, 1e-9);  // first corner of the 0.02 x 1.2 bar
  EXPECT_NEAR(recs[5].v[3], 0.6, 1e-9);
  EXPECT_NEAR(recs[6].v[2], 0.6, 1e-9);
  EXPECT_NEAR(recs[6].v[3], 0.01, 1e-9);
}

TEST(MacroPrimitive, MoireWithoutShrinkingRingsEnds) {
  std::string work = "D*", log;
  // With no thickness and no gap the next disc would be as large as the first, so the rings must
  // stop there whatever count is asked for.
  MacroToPrimitives(work, log, false, "6,0,0,1.0,0,0,2000000000,0.02,1.2,0");
  auto recs = gerbertest::ParseDefinition(work);
  EXPECT_EQ(recs.size(), 3u);  // the outer disc and the two cross-hairs
  work = "D*";
  MacroToPrimitives(work, log, false, "6,0,0,1.0,-0.1,0,2000000000,0.02,1.2,0");
  EXPECT_EQ(gerbertest::ParseDefinition(work).size(), 3u);
  work = "D*";
  // Here the discs do shrink, by 0.0002 a ring, but two billion rings take just 400000 off a
  // diameter of 10000000. Neither the count nor a vanishing diameter would end the loop soon, so
  // the number of records needs a bound of its own.
  MacroToPrimitives(work, log, false, "6,0,0,10000000,0.0001,0,2000000000,0.02,1.2,0");
  EXPECT_LE(gerbertest::ParseDefinition(work).size(), 2000u + 3u);
}

// Point tests over every primitive kind, rotated and not, dark and clear
// (a clear primitive cut out of a dark 4 x 4 square).  Points are placed by
// hand well inside, outside and just either side of each edge.
struct PointCase {
  // A leading '!' is the test's own mark and no part of the record: it asks for the dark square to
  // be laid down first.
  const char* record;
  double x, y;
  bool inside;
};

class MacroRegion : public ::testing::TestWithParam<PointCase> {};

TEST_P(MacroRegion, PointTest) {
  const PointCase& c = GetParam();
  std::string work = "D*", log;
  bool clear = c.record[0] == '!';
  // The square spans -2 to 2 on both axes and so covers the points tested. It has to go in first,
  // since a clear primitive cuts only what was painted before it.
  if (clear) MacroToPrimitives(work, log, false, "21,1,4,4,0,0,0");
  MacroToPrimitives(work, log, false, c.record + (clear ? 1 : 0));
  // Without this check the rows that expect an outside point would pass on a definition to which
  // nothing was added.
  ASSERT_GT(work.size(), 2u) << c.record;
  EXPECT_EQ(gerbertest::InsideDefinition(work, c.x, c.y), c.inside)
      << c.record << " at " << c.x << "," << c.y << " -> " << work;
}

// The points in the ring shapes follow from radii. In the moire, (0.45, 0.1) lies 0.461 from the
// centre, in the dark ring from 0.4 to 0.5, and (0.35, 0.1) lies 0.364 out, in the gap from 0.3 to
// 0.4; a y of 0.1 keeps both off the cross-hair. In the thermal, (0.4, 0.06) is 0.404 out, between
// the radii 0.3 and 0.5, and just past the gap's half width of 0.05, so it is dark.
INSTANTIATE_TEST_SUITE_P(
    Points, MacroRegion,
    ::testing::Values(
        // Circle diameter 1 at (0.5, 0): edge at x = 1.0.
        PointCase{"1,1,1,0.5,0", 0.5, 0, true}, PointCase{"1,1,1,0.5,0", 0.99, 0, true},
        PointCase{"1,1,1,0.5,0", 1.01, 0, false}, PointCase{"1,1,1,0.5,0", 0.5, 0.51, false},
        PointCase{"!1,0,1,0.5,0", 0.5, 0, false}, PointCase{"!1,0,1,0.5,0", 1.01, 0, true},
        // Vector line width 0.2 from (0,0) to (1,0); turned 90 degrees it
        // runs from (0,0) to (0,1).
        PointCase{"2,1,0.2,0,0,1,0,0", 0.5, 0.09, true}, PointCase{"2,1,0.2,0,0,1,0,0", 0.5, 0.11, false},
        PointCase{"2,1,0.2,0,0,1,0,90", 0.09, 0.5, true}, PointCase{"2,1,0.2,0,0,1,0,90", 0.5, 0.09, false},
        PointCase{"!2,0,0.2,0,0,1,0,90", 0.0, 0.5, false}, PointCase{"!2,0,0.2,0,0,1,0,90", 0.2, 0.5, true},
        // Centre line 2 x 1 at (1, 0): x in 0..2, y in -0.5..0.5.  Turned
        // 90 degrees about the origin: x in -0.5..0.5, y in 0..2.
        PointCase{"21,1,2,1,1,0,0", 1.99, 0.49, true}, PointCase{"21,1,2,1,1,0,0", 2.01, 0, false},
        PointCase{"21,1,2,1,1,0,0", 1, 0.51, false}, PointCase{"21,1,2,1,1,0,90", 0.49, 1.99, true},
        PointCase{"21,1,2,1,1,0,90", 1.5, 0, false}, PointCase{"21,1,2,1,1,0,90", 0.51, 1, false},
        PointCase{"!21,0,2,1,1,0,90", 0, 1, false}, PointCase{"!21,0,2,1,1,0,90", 1, 0.2, true},
        // Lower-left line 1 x 0.5 at (0, 0); turned 180 degrees it covers
        // x in -1..0, y in -0.5..0.
        PointCase{"22,1,1,0.5,0,0,0", 0.99, 0.49, true}, PointCase{"22,1,1,0.5,0,0,0", 1.01, 0.25, false},
        PointCase{"22,1,1,0.5,0,0,180", -0.99, -0.49, true}, PointCase{"22,1,1,0.5,0,0,180", 0.5, 0.25, false},
        PointCase{"!22,0,1,0.5,0,0,180", -0.5, -0.25, false},
        // Outline triangle (0,0) (1,0) (0,1); turned 90 degrees it becomes
        // (0,0) (0,1) (-1,0).
        PointCase{"4,1,3,0,0,1,0,0,1,0,0,0", 0.45, 0.45, true}, PointCase{"4,1,3,0,0,1,0,0,1,0,0,0", 0.55, 0.55, false},
        PointCase{"4,1,3,0,0,1,0,0,1,0,0,90", -0.45, 0.45, true},
        PointCase{"4,1,3,0,0,1,0,0,1,0,0,90", 0.45, 0.45, false},
        PointCase{"!4,0,3,0,0,1,0,0,1,0,0,0", 0.2, 0.2, false}, PointCase{"!4,0,3,0,0,1,0,0,1,0,0,0", -0.2, -0.2, true},
        // Square polygon diameter 2 (corners on the axes at rotation 0, a
        // diamond); at 45 degrees its sides lie on the axes (x, y in
        // -0.7071..0.7071).
        PointCase{"5,1,4,0,0,2,0", 0.99, 0, true}, PointCase{"5,1,4,0,0,2,0", 0.6, 0.6, false},
        PointCase{"5,1,4,0,0,2,45", 0.69, 0.69, true}, PointCase{"5,1,4,0,0,2,45", 0.73, 0, false},
        PointCase{"5,1,4,0,0,2,45", 0.99, 0, false}, PointCase{"!5,0,4,0,0,2,45", 0.6, 0.6, false},
        PointCase{"!5,0,4,0,0,2,45", 0.8, 0, true},
        // Triangle diameter 2: vertex on +X at (1, 0); the left side lies on
        // x = -0.5.
        PointCase{"5,1,3,0,0,2,0", 0.95, 0, true}, PointCase{"5,1,3,0,0,2,0", -0.49, 0, true},
        PointCase{"5,1,3,0,0,2,0", -0.51, 0, false}, PointCase{"5,1,3,0,0,2,180", 0.49, 0, true},
        PointCase{"5,1,3,0,0,2,180", -0.95, 0, true}, PointCase{"5,1,3,0,0,2,180", 0.51, 0, false},
        // Moire: outer disc 1.0, rings 0.1 thick with 0.1 gaps, cross-hair
        // 0.02 x 1.2.
        PointCase{"6,0,0,1.0,0.1,0.1,3,0.02,1.2,0", 0.45, 0.1, true},
        PointCase{"6,0,0,1.0,0.1,0.1,3,0.02,1.2,0", 0.35, 0.1, false},
        PointCase{"6,0,0,1.0,0.1,0.1,3,0.02,1.2,0", 0.0, 0.58, true},
        PointCase{"6,0,0,1.0,0.1,0.1,3,0.02,1.2,0", 0.0, 0.62, false},
        PointCase{"6,0,0,1.0,0.1,0.1,3,0.02,1.2,45", 0.41, 0.41, true},
        PointCase{"6,0,0,1.0,0.1,0.1,3,0.02,1.2,45", 0.0, 0.58, false},
        // Thermal: outer 1.0, inner 0.6, gap 0.1.  The ring is dark at
        // radius 0.4 off the gaps; the gaps run along the axes, or along
        // the diagonals when turned 45 degrees.
        PointCase{"7,0,0,1.0,0.6,0.1,0", 0.28, 0.28, true}, PointCase{"7,0,0,1.0,0.6,0.1,0", 0.4, 0.0, false},
        PointCase{"7,0,0,1.0,0.6,0.1,0", 0.0, 0.0, false}, PointCase{"7,0,0,1.0,0.6,0.1,0", 0.4, 0.06, true},
        PointCase{"7,0,0,1.0,0.6,0.1,45", 0.4, 0.0, true}, PointCase{"7,0,0,1.0,0.6,0.1,45", 0.28, 0.28, false}));

}  // namespace
