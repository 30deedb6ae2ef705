// Special... of the Apertures dialog and the Special Aperture Definition
// dialog: which rows offer it, the set-up per shape, the standard
// parameters that make nothing, the "CM_" names made and opened again in
// every display unit, the rotation prompts, and Cancel of the Apertures
// dialog taking a special definition back.
#include <string>
#include <vector>

#include "tabledialogs/apertures.h"
#include "tabledialogs/aperturecustomshape.h"
#include "platform/format.h"
#include "resources/resource.h"
#include "tests/tabledialogs/dialogs_fixture.h"

using namespace vorplex;
using ui::HeadlessDialog;

namespace {

// The second part of the message shown for a custom aperture that can't be opened. The test puts
// the aperture's name and a blank in front of it.
constexpr const char* kNoSpecial = "\n\nDoesn't contain any Special Aperture Definitions!";

// Each test starts with slot 0 in the first row and sizes shown in inches. Helpers write slots
// directly into the document and drive the dialogs by scripts, so a test can check both what was
// shown and what was stored.
class SpecialAperture : public dialogstest::DialogDocTest {
 protected:
  void SetUp() override {
    DialogDocTest::SetUp();
    // This slot is the one shown in row 0. RunSpecial presses only the button of row 0, so a test
    // that works on slot 1 sets this to 1 first.
    doc_->m_nCurrentAperture = 0;
    Inches();
  }
  // Puts an aperture into the slot as it is (no import remap).
  void Define(int slot, const std::string& shape, int x, int y, const std::string& def = "") {
    // Sizes are in tenths of a mil, so 600 is 0.0600 inch or 60 mils. Shape, size and definition
    // are all overwritten, so nothing of an earlier definition of the slot remains in them.
    doc_->m_astrApertureShape[static_cast<size_t>(slot)] = shape;
    doc_->m_pApertureSize[slot].x = x;
    doc_->m_pApertureSize[slot].y = y;
    doc_->m_astrApertureDefinition[static_cast<size_t>(slot)] = def;
    // The image is built only for a slot with a definition. Without one, the slot's region is left
    // as it was.
    if (!def.empty()) doc_->BuildCustomApertureRegion(def, slot);
  }
  static void Inches() { WriteProfileInt("PrefGeneral", "Apt", 0); }
  static void Mils() { WriteProfileInt("PrefGeneral", "Apt", 1); }
  // Opens Tables > Apertures..., presses Special... of row 0, lets `special`
  // act on the special dialog, then `after` on the Apertures dialog (which
  // ends with OK unless `after` ends it).
  void RunSpecial(std::function<void(HeadlessDialog&)> special,
                  std::function<void(HeadlessDialog&)> after = nullptr, bool ok = true) {
    // The lambda captures by value, so it holds its own copies of both callbacks when the dialog
    // runs it.
    Script(res::IDD_APERTURES, [=, this](HeadlessDialog& d) {
      // The inner script is set up before the click because the special dialog opens and closes
      // within that click. With a null callback no script is set, which suits rows that only give
      // a message.
      if (special) Script(res::IDD_APERTURESPECIAL, special);
      EXPECT_TRUE(d.Click(res::IDC_APT_SPECIAL[0]));
      if (after) after(d);
      // The callback may have closed the dialog already, so the button is pressed only if it is
      // still open.
      if (!d.Ended()) d.Click(ok ? ui::IDOK : ui::IDCANCEL);
    });
    doc_->OnApertureTable();
  }
  std::string Definition(int slot) const { return doc_->m_astrApertureDefinition[static_cast<size_t>(slot)]; }
  std::string NameOf(int slot) const { return doc_->GetCustomApertureName(slot); }
  bool SpecialShown() const {
    // The search covers the host's whole record since it was last cleared, not only the latest
    // run.
    for (const auto& rec : host_.dialogs)
      if (rec.templateId == res::IDD_APERTURESPECIAL) return true;
    return false;
  }
};

// Covers both outcomes of OK for a shape whose only setting is the rotation: 45 degrees replaces
// the shape by a custom one, and no rotation leaves the row as it was.
TEST_F(SpecialAperture, RotatedRectBecomesACustomRowAndUnrotatedMakesNothing) {
  Define(0, "Rect", 600, 300, "");
  RunSpecial(
      [](HeadlessDialog& s) {
        EXPECT_EQ(s.GetText(res::IDC_SPECIAL_HEADING), "DCode 10  Rect  0.0600:0.0300");
        EXPECT_FALSE(s.IsVisible(res::IDC_SPECIAL_WIDTH));
        EXPECT_FALSE(s.IsVisible(res::IDC_SPECIAL_COUNT));
        EXPECT_TRUE(s.Type(res::IDC_SPECIAL_ROTATION, "45"));
        s.Click(ui::IDOK);
      },
      [](HeadlessDialog& d) {
        EXPECT_EQ(d.GetText(res::IDC_APT_SHAPE[0]), "Custom");
        // After the shape letters the name holds rotation, count, width and the two sizes. Rect
        // has no count or width, so both are 0, and the lengths are in tenths of a mil: 600 and
        // 300 for 0.06 by 0.03 inch.
        EXPECT_EQ(d.GetText(res::IDC_APT_NAME[0]), "CM_RE_45_0_0_600_300");
        // The turned rectangle's box, (0.06 + 0.03) x cos 45 = 0.0636 each
        // way, as its image on the one-mil raster holds it (the sharp
        // corners lose a pixel or two).
        double x = 0, y = 0;
        ASSERT_EQ(StrScan(d.GetText(res::IDC_APT_SIZE[0]).c_str(), "%lf:%lf", &x, &y), 2);
        for (double v : {x, y}) {
          EXPECT_GT(v, 0.0600);
          EXPECT_LE(v, 0.0640);
        }
      });
  EXPECT_EQ(NameOf(0), "CM_RE_45_0_0_600_300");
  EXPECT_EQ(doc_->m_astrApertureShape[0], "Custom");
  // The numbers behind the 4 are the corners in inches, turned by 45 degrees. Corner (0.03, 0.015)
  // goes to x = (0.03 - 0.015) x 0.7071 = 0.0106 and y = (0.03 + 0.015) x 0.7071 = 0.0318, and the
  // other three follow in the same way.
  EXPECT_EQ(Definition(0), "CM_RE_45_0_0_600_300*0,1,4,0.0106,0.0318,-0.0318,-0.0106,-0.0106,-0.0318,0.0318,0.0106*");

  Define(1, "Rect", 600, 300, "");
  // Row 0 now shows slot 1, so the same button acts on the fresh rectangle and not on the custom
  // one made above.
  doc_->m_nCurrentAperture = 1;
  RunSpecial([](HeadlessDialog& s) { s.Click(ui::IDOK); },
             [](HeadlessDialog& d) { EXPECT_EQ(d.GetText(res::IDC_APT_SHAPE[0]), "Rect"); });
  EXPECT_EQ(Definition(1), "");
  EXPECT_EQ(doc_->m_astrApertureShape[1], "Rect");
}

TEST_F(SpecialAperture, RoundRectOpensWithAQuarterOfTheSmallerSide) {
  Define(0, "RoundRect", 400, 200, "");
  RunSpecial([](HeadlessDialog& s) {
    // The smaller side is 0.02 inch, and a quarter of it is 0.0050. OK with this value is the
    // plain RoundRect, so no definition is made.
    EXPECT_EQ(s.GetText(res::IDC_SPECIAL_WIDTH), "0.0050");
    EXPECT_EQ(s.GetText(res::IDC_SPECIAL_WIDTHLABEL), "Corner Radius:");
    EXPECT_EQ(s.GetText(res::IDC_SPECIAL_COUNTLABEL), "");
    EXPECT_FALSE(s.IsVisible(res::IDC_SPECIAL_COUNT));
    s.Click(ui::IDOK);
  });
  EXPECT_EQ(Definition(0), "");
  EXPECT_EQ(doc_->m_astrApertureShape[0], "RoundRect");

  // 0.0625 / 4 = 0.015625 shows as 0.0156, which is not the standard radius.
  Define(0, "RoundRect", 625, 625, "");
  RunSpecial([](HeadlessDialog& s) {
    EXPECT_EQ(s.GetText(res::IDC_SPECIAL_WIDTH), "0.0156");
    s.Click(ui::IDOK);
  });
  // The radius in the name comes from the rounded text of the field, 0.0156 or 156 tenths of a
  // mil. Pressing OK without typing therefore still makes a special aperture for this size.
  EXPECT_EQ(NameOf(0), "CM_RR_0_0_156_625_625");
}

TEST_F(SpecialAperture, TargetAndThermalInMilsOpenWithTheirStandardsAndOtherCountsMakeOne) {
  Mils();
  Define(0, "Target", 500, 500, "");
  RunSpecial([](HeadlessDialog& s) {
    EXPECT_EQ(s.GetText(res::IDC_SPECIAL_COUNT), "1");
    // Unlike the radius of a RoundRect, this default doesn't follow the size: the 60 by 40 mil
    // Target further down also opens with 7.5 mils.
    EXPECT_EQ(s.GetText(res::IDC_SPECIAL_WIDTH), "7.5000");
    EXPECT_EQ(s.GetText(res::IDC_SPECIAL_COUNTLABEL), "# of Rings:");
    EXPECT_EQ(s.GetText(res::IDC_SPECIAL_WIDTHLABEL), "Ring/Cross Width:");
    EXPECT_EQ(s.State(res::IDC_SPECIAL_COUNT)->items, (std::vector<std::string>{"1", "2", "3", "4"}));
    s.Click(ui::IDOK);
  });
  EXPECT_EQ(Definition(0), "");
  // Select takes an index into the list, so 2 picks "3". The first run left the slot a plain
  // Target, so the dialog opens with its defaults again, and the name gets count 3 with width 75.
  RunSpecial([](HeadlessDialog& s) {
    EXPECT_TRUE(s.Select(res::IDC_SPECIAL_COUNT, 2));
    s.Click(ui::IDOK);
  });
  EXPECT_EQ(NameOf(0), "CM_TA_0_3_75_500_500");

  Define(0, "Thermal", 600, 400, "");
  RunSpecial([](HeadlessDialog& s) {
    EXPECT_EQ(s.GetText(res::IDC_SPECIAL_HEADING), "DCode 10  Thermal  60.0:40.0");
    EXPECT_EQ(s.GetText(res::IDC_SPECIAL_COUNT), "4");
    // Half the difference of the sides: (60 - 40) / 2 = 10 mils, which the name below holds as
    // 100.
    EXPECT_EQ(s.GetText(res::IDC_SPECIAL_WIDTH), "10.0000");
    EXPECT_EQ(s.GetText(res::IDC_SPECIAL_WIDTHLABEL), "Width of Spokes:");
    s.Click(ui::IDOK);
  });
  EXPECT_EQ(Definition(0), "");
  RunSpecial([](HeadlessDialog& s) {
    EXPECT_TRUE(s.Select(res::IDC_SPECIAL_COUNT, 0));  // "2"
    s.Click(ui::IDOK);
  });
  EXPECT_EQ(NameOf(0), "CM_TH_0_2_100_600_400");
}

TEST_F(SpecialAperture, CustomRowsWithoutASpecialNameSayItAndChangeNothing) {
  // Each name fails for another reason: the first has no CM_ prefix, the second has all its fields
  // but no known shape letters, and the third stops after two numbers.
  const std::string names[] = {"PAD", "CM_ZZ_0_0_0_600_400", "CM_RE_45_0"};
  for (const std::string& name : names) {
    // The host collects messages and dialogs over the whole test, so they are cleared to let each
    // name be compared with exactly one message.
    host_.shown.clear();
    host_.dialogs.clear();
    const std::string def = name + "*1,1,0.0500,0.0000,0.0000*";
    Define(0, "Custom", 500, 500, def);
    // No script is given for the special dialog, since the button should answer with the message
    // only. The row must still show the old name afterwards.
    RunSpecial(nullptr, [&](HeadlessDialog& d) { EXPECT_EQ(d.GetText(res::IDC_APT_NAME[0]), name); });
    EXPECT_EQ(host_.Messages(), (std::vector<std::string>{"Custom Aperture: " + name + " " + kNoSpecial})) << name;
    EXPECT_EQ(Definition(0), def) << name;
  }
}

TEST_F(SpecialAperture, ThermalNameOpensAgainInEveryUnitAndIsMadeAlikeInMillimetres) {
  // Rotation in degrees, number of spokes and spoke width in inches. The width of 0.01 is the 100
  // in the name.
  const double params[3] = {30, 4, 0.01};
  doc_->ShapeToMacro("CM_TH_30_4_100_600_400", 0, "TH", 0.06, 0.04, params, 0);
  // ShapeToMacro leaves its text in m_strMacroText, and this stores it as the slot's definition,
  // so the row looks like one made earlier.
  Define(0, "Custom", 600, 400, doc_->m_strMacroText);
  RunSpecial([](HeadlessDialog& s) {
    EXPECT_EQ(s.GetText(res::IDC_SPECIAL_HEADING), "DCode 10  Thermal  0.0600:0.0400");
    EXPECT_EQ(s.GetText(res::IDC_SPECIAL_ROTATION), "30");
    EXPECT_EQ(s.GetText(res::IDC_SPECIAL_COUNT), "4");
    EXPECT_EQ(s.GetText(res::IDC_SPECIAL_WIDTH), "0.0100");
  });
  // Switches the display to millimetres without touching the slot: 0.06 x 25.4 = 1.5240, 0.04 x
  // 25.4 = 1.0160 and the spoke width 0.01 x 25.4 = 0.2540.
  doc_->m_nUnits = 1;
  RunSpecial([](HeadlessDialog& s) {
    EXPECT_EQ(s.GetText(res::IDC_SPECIAL_HEADING), "DCode 10  Thermal  1.5240:1.0160");
    EXPECT_EQ(s.GetText(res::IDC_SPECIAL_WIDTH), "0.2540");
  });

  // The same Thermal made from a millimetre row: the same name.
  Define(1, "Thermal", 600, 400, "");
  doc_->m_nCurrentAperture = 1;
  RunSpecial([](HeadlessDialog& s) {
    EXPECT_EQ(s.GetText(res::IDC_SPECIAL_WIDTH), "0.2540");
    EXPECT_TRUE(s.Type(res::IDC_SPECIAL_ROTATION, "30"));
    s.Click(ui::IDOK);
  });
  // The name must not depend on the display unit. The 0.2540 mm shown goes back to 0.01 inch and
  // is again written as 100; otherwise one aperture would get two names.
  EXPECT_EQ(NameOf(1), "CM_TH_30_4_100_600_400");
}

TEST_F(SpecialAperture, RotationOutsideWholeDegreesIsRefusedWhenLeftAndOnOk) {
  Define(0, "Square", 500, 500, "");
  RunSpecial([](HeadlessDialog& s) {
    EXPECT_TRUE(s.Type(res::IDC_SPECIAL_ROTATION, "361"));
    // Moving the focus to another control is what starts the check of the field just left; typing
    // alone gives no message.
    EXPECT_TRUE(s.FocusOn(ui::IDCANCEL));
    EXPECT_TRUE(s.Type(res::IDC_SPECIAL_ROTATION, "4.5"));
    EXPECT_TRUE(s.FocusOn(ui::IDCANCEL));
    EXPECT_TRUE(s.Type(res::IDC_SPECIAL_ROTATION, "361"));
    // Here OK is pressed with the bad value still in the field. The value has to be refused again
    // and the dialog must stay open.
    s.Click(ui::IDOK);
    EXPECT_FALSE(s.Ended());
  });
  const std::vector<std::string> msgs = host_.Messages();
  // At least three messages are needed for the indexing below. Further ones are allowed, as only
  // the first three are compared.
  ASSERT_GE(msgs.size(), 3u);
  EXPECT_EQ(msgs[0], "Please enter an integer between 0 and 360.");
  EXPECT_EQ(msgs[1], "Please enter an integer.");
  EXPECT_EQ(msgs[2], "Please enter an integer between 0 and 360.");
  EXPECT_EQ(Definition(0), "");
}

TEST_F(SpecialAperture, NamesTheListReaderMakesOpenAsStored) {
  struct Case {
    const char* shape;
    // The position of the shape in the Shape list, counted from 0 for Custom, so Diamond is 1 and
    // Thermal is 12.
    int choice;
    const char* count;  // shown for Target and Thermal, else kept as "0"
    const char* width;
    int rotation;
  };
  // Rotation 45 (a Thermal's name holds 45 more); default widths: a quarter
  // of the smaller side, 0.0075 for a Target, |X - Y| / 2 for a Thermal.
  const Case cases[] = {
      {"Diamond", 1, "0", "0", 45},       {"Oblong", 3, "0", "0", 45},       {"Octagon", 4, "0", "0", 45},
      {"RoundRect", 8, "0", "0.0100", 45}, {"Rect", 9, "0", "0", 45},         {"Square", 10, "0", "0", 45},
      {"Target", 11, "1", "0.0075", 45},  {"Thermal", 12, "4", "0.0100", 90},
  };
  int slot = 20;
  for (const Case& c : cases) {
    ++slot;  // a free slot each: the reader's definer keeps taken ones
    doc_->DefineSpecialAperture(slot, c.shape, 600, 400, 45, 0);
    const std::string name = NameOf(slot);
    ASSERT_EQ(name.substr(0, 3), "CM_") << c.shape;
    // The dialog is opened directly here, not from a row, so its members can be read after it
    // closes. Shape starts at 0, and the right choice has to come from the name alone.
    CApertureSpecial dlg(nullptr);
    dlg.m_nShape = 0;
    dlg.m_nSlot = slot;
    dlg.m_strName = name;
    bool shown = false;
    Script(res::IDD_APERTURESPECIAL, [&](HeadlessDialog& s) {
      shown = true;
      EXPECT_EQ(s.GetText(res::IDC_SPECIAL_HEADING), "DCode " + std::to_string(slot + 10) + "  " +
                                                         (c.choice == 9 ? "Rect" : c.shape) + "  0.0600:0.0400")
          << name;
      EXPECT_EQ(s.GetText(res::IDC_SPECIAL_ROTATION), std::to_string(c.rotation)) << name;
    });
    // The script only looks and presses nothing, so the dialog ends as cancelled. The members
    // checked below were therefore filled on opening and not by OK.
    EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
    EXPECT_TRUE(shown) << name;
    EXPECT_EQ(dlg.m_nShape, c.choice) << name;
    EXPECT_EQ(dlg.m_nRotation, c.rotation) << name;
    EXPECT_EQ(dlg.m_strCount, c.count) << name;
    EXPECT_EQ(dlg.m_strWidth, c.width) << name;
    EXPECT_EQ(dlg.m_strSize, "0.0600:0.0400") << name;
  }
}

TEST_F(SpecialAperture, OnlyShapesWithASpecialFormOfferTheButton) {
  const char* shapes[] = {"Custom", "Diamond", "Donut", "Oblong", "Octagon", "Poex", "Poin",
                          "Round",  "RoundRect", "Rect", "Square", "Target", "Thermal", "Undefined"};
  // The dialog has ten rows, so only the first ten shapes are covered here. All get a size, and
  // the custom one gets a definition whose name is not a special one: its button is still enabled,
  // and pressing it would give the message.
  for (int s = 0; s < 10; ++s) Define(s, shapes[s], 500, 400, s == 0 ? "X*1,1,0.0500,0.0000,0.0000*" : "");
  Script(res::IDD_APERTURES, [](HeadlessDialog& d) {
    const bool enabled[10] = {true, true, false, true, true, false, false, false, true, true};
    for (int r = 0; r < 10; ++r) EXPECT_EQ(d.IsEnabled(res::IDC_APT_SPECIAL[r]), enabled[r]) << r;
    // A shape chosen in a row changes its button at once.
    EXPECT_TRUE(d.Select(res::IDC_APT_SHAPE[1], 7));  // Round
    EXPECT_FALSE(d.IsEnabled(res::IDC_APT_SPECIAL[1]));
    EXPECT_TRUE(d.Select(res::IDC_APT_SHAPE[2], 9));  // Rect
    EXPECT_TRUE(d.IsEnabled(res::IDC_APT_SPECIAL[2]));
    d.Click(ui::IDCANCEL);
  });
  doc_->OnApertureTable();
}

TEST_F(SpecialAperture, RowWithoutSizesAsksForThemFirst) {
  // Slot 3 was never defined, so choosing a shape leaves its size fields empty. No script is set
  // for the special dialog, as it must not open.
  Script(res::IDD_APERTURES, [](HeadlessDialog& d) {
    EXPECT_TRUE(d.Select(res::IDC_APT_SHAPE[3], 9));  // a new Rect row without a size
    EXPECT_TRUE(d.Click(res::IDC_APT_SPECIAL[3]));
    d.Click(ui::IDCANCEL);
  });
  doc_->OnApertureTable();
  EXPECT_EQ(host_.Messages(),
            (std::vector<std::string>{"X & Y Sizes must be Defined before any Special Apertures can be created!"}));
  // The message alone wouldn't prove this, because the dialog could still have opened after it.
  EXPECT_FALSE(SpecialShown());
}

TEST_F(SpecialAperture, CancelOfTheAperturesDialogTakesTheSpecialDefinitionBack) {
  Define(0, "Rect", 600, 300, "");
  // The region's box is noted before the dialogs run, since the special dialog's OK may replace
  // the image while the Apertures dialog is still open.
  CRect before;
  if (doc_->m_argnAperture1[0].IsCreated()) doc_->m_argnAperture1[0].GetRgnBox(&before);
  RunSpecial(
      [](HeadlessDialog& s) {
        s.Type(res::IDC_SPECIAL_ROTATION, "30");
        s.Click(ui::IDOK);
      },
      nullptr, false);
  // OK of the inner dialog is only provisional: leaving the outer one with Cancel must bring back
  // the empty definition, the image and the shape together.
  EXPECT_EQ(Definition(0), "");
  // The slot's image is the one it had before.
  CRect box;
  if (doc_->m_argnAperture1[0].IsCreated()) doc_->m_argnAperture1[0].GetRgnBox(&box);
  EXPECT_EQ(box, before);
  EXPECT_EQ(doc_->m_astrApertureShape[0], "Rect");
  // Without this check the test would also pass if the special dialog had never opened and nothing
  // had been changed.
  EXPECT_TRUE(SpecialShown());
}

}  // namespace
