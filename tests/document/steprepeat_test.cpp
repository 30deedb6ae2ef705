// The step-and-repeat definition and extent records.
#include "document/steprepeat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorplex {
namespace {

// Checks two comma-separated text records, a step-and-repeat definition and its extent, in both
// directions. Parse returns an empty optional when the text does not fit, and Format writes the
// text back. StepRepeatAt picks one definition out of a table of such texts and parses it.
struct DefCase {
  const char* text;
  bool reads;
  int index, nx, ny;
  double dx, dy;
};

// A sixth field is ignored, but a missing or non-numeric one fails the whole record, with no
// partial result.
TEST(StepRepeat, DefinitionReadsItsFiveFields) {
  const DefCase cases[] = {
      {"3,2,4,0.500000,1.250000", true, 3, 2, 4, 0.5, 1.25},
      {"1,10,1,-0.1,0", true, 1, 10, 1, -0.1, 0.0},
      {"2,3,3,1.5,2.5,extra", true, 2, 3, 3, 1.5, 2.5},
      {"", false, 0, 0, 0, 0, 0},
      {"1,2,3,0.5", false, 0, 0, 0, 0, 0},
      {"a,2,3,0.5,0.5", false, 0, 0, 0, 0, 0},
  };
  for (const DefCase& c : cases) {
    const std::optional<StepRepeatDef> d = StepRepeatDef::Parse(c.text);
    ASSERT_EQ(d.has_value(), c.reads) << c.text;
    // After an expected failure there is no value to look into.
    if (!d) continue;
    EXPECT_EQ(d->index, c.index) << c.text;
    EXPECT_EQ(d->nx, c.nx) << c.text;
    EXPECT_EQ(d->ny, c.ny) << c.text;
    EXPECT_DOUBLE_EQ(d->dx, c.dx) << c.text;
    EXPECT_DOUBLE_EQ(d->dy, c.dy) << c.text;
  }
}

TEST(StepRepeat, DefinitionWritesTheStoredText) {
  StepRepeatDef d;
  d.index = 4;
  d.nx = 2;
  d.ny = 3;
  d.dx = 0.5;
  d.dy = -1.25;
  // Steps are written with six decimals, so finer digits would be lost on the way through text.
  EXPECT_EQ(d.Format(), "4,2,3,0.500000,-1.250000");
  const std::optional<StepRepeatDef> back = StepRepeatDef::Parse(d.Format());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Format(), d.Format());
}

// An index outside the table and an entry that does not parse give the same empty result.
TEST(StepRepeat, DefinitionOfATable) {
  const std::vector<std::string> defs = {"", "1,2,2,0.1,0.2", "junk"};
  EXPECT_FALSE(StepRepeatAt(defs, -1));
  EXPECT_FALSE(StepRepeatAt(defs, 0));  // the empty placeholder
  ASSERT_TRUE(StepRepeatAt(defs, 1));
  EXPECT_EQ(StepRepeatAt(defs, 1)->nx, 2);
  EXPECT_FALSE(StepRepeatAt(defs, 2));
  EXPECT_FALSE(StepRepeatAt(defs, 3));
}

// All eight fields are whole numbers and may be negative; seven are too few.
TEST(StepRepeat, ExtentReadsAndWritesEightFields) {
  const std::optional<StepRepeatExtent> e = StepRepeatExtent::Parse("2,3,500,-250,10,-20,30,40");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->nx, 2);
  EXPECT_EQ(e->ny, 3);
  EXPECT_EQ(e->dx, 500);
  EXPECT_EQ(e->dy, -250);
  EXPECT_EQ(e->x1, 10);
  EXPECT_EQ(e->y1, -20);
  EXPECT_EQ(e->x2, 30);
  EXPECT_EQ(e->y2, 40);
  EXPECT_EQ(e->Format(), "2,3,500,-250,10,-20,30,40");
  EXPECT_FALSE(StepRepeatExtent::Parse("2,3,500,-250,10,-20,30"));
  EXPECT_FALSE(StepRepeatExtent::Parse(""));
}

}  // namespace
}  // namespace vorplex
