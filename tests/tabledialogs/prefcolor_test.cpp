// The colour preferences: defaults on an empty profile, the 100 keys of
// OK, scrolling, the swatches painted and picked.
#include <gtest/gtest.h>

#include "tabledialogs/prefcolor.h"
#include "dialogs_fixture.h"
#include "platform/format.h"
#include "resources/resource.h"

namespace dialogstest {
namespace {

using namespace vorplex;
using ui::HeadlessDialog;

class PrefColorTest : public DialogDocTest {
 protected:
  // Counts the keys present by reading each with the default -1, which no colour stored here
  // equals. A comparison adds 0 or 1, so a full profile of fifty layers with two colours gives
  // 100.
  static int StoredKeys() {
    int n = 0;
    for (int i = 1; i <= 50; ++i) {
      n += GetProfileInt("PrefGeneral", StrFormat("Color%d", i), -1) != -1;
      n += GetProfileInt("PrefGeneral", StrFormat("Flash%d", i), -1) != -1;
    }
    return n;
  }
  // Gives a point well inside a swatch, so the click tests do not depend on how its edges are
  // treated.
  static CPoint Centre(const CRect& r) { return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }
};

TEST_F(PrefColorTest, EmptyProfileShowsTheDefaultsAndOkWritesEveryKey) {
  Script(res::IDD_PREFCOLOR, [&](HeadlessDialog& d) {
    // The cast holds because this script is run for a CPrefColor. It lets the test look at the
    // colours while the dialog is open.
    auto& dlg = static_cast<CPrefColor&>(d.Dialog());
    EXPECT_EQ(dlg.m_anDrawColor[1], 0x0000FF);
    EXPECT_EQ(dlg.m_anFlashColor[1], 0x0000FF);
    EXPECT_EQ(dlg.m_anDrawColor[2], 0x00FFFF);
    EXPECT_EQ(dlg.m_anDrawColor[25], 0x408000);
    // The default colours repeat after 25 layers: layer 26 looks like layer 1 and layer 50 like
    // layer 25.
    EXPECT_EQ(dlg.m_anDrawColor[26], 0x0000FF);
    EXPECT_EQ(dlg.m_anFlashColor[50], 0x408000);
    // The swatches of row r at y 11 + 14 r dialog units, draw at x 20 and
    // flash at x 35, 10 units square (two pixels per unit headless).
    EXPECT_EQ(dlg.SwatchRect(0, false), CRect(40, 22, 60, 42));
    // Row 9 starts at 11 + 14 * 9 = 137 units, which is 274 pixels. The flash column at 35 units
    // is at 70, and 10 units of size are 20 pixels.
    EXPECT_EQ(dlg.SwatchRect(9, true), CRect(70, 274, 90, 294));
    const std::vector<HeadlessDialog::Fill> fills = d.Paint();
    // Ten rows with two swatches each. They are painted row by row, draw before flash, so fill 3
    // is the flash swatch of row 1.
    ASSERT_EQ(fills.size(), 20u);
    EXPECT_EQ(fills[0].rect, dlg.SwatchRect(0, false));
    EXPECT_EQ(fills[0].color, 0x0000FFu);
    EXPECT_EQ(fills[3].rect, dlg.SwatchRect(1, true));
    EXPECT_EQ(fills[3].color, 0x00FFFFu);
    EXPECT_EQ(d.GetText(res::IDC_PREFCOLOR_NUMBER[0]), "1");
    d.Click(ui::IDOK);
  });
  CPrefColor dlg;
  ASSERT_EQ(dlg.DoModal(), ui::IDOK);
  EXPECT_EQ(StoredKeys(), 100);
  EXPECT_EQ(GetProfileInt("PrefGeneral", "Color26", -1), 0x0000FF);
  EXPECT_EQ(GetProfileInt("PrefGeneral", "Flash14", -1), 0x008080);
}

TEST_F(PrefColorTest, ScrollingStopsAtLayersFortyOneToFifty) {
  Script(res::IDD_PREFCOLOR, [&](HeadlessDialog& d) {
    d.Scroll(res::IDC_PREFCOLOR_SCROLL, 40);
    // At position p, row 0 shows layer p + 1.
    EXPECT_EQ(d.GetText(res::IDC_PREFCOLOR_NUMBER[0]), "41");
    EXPECT_EQ(d.GetText(res::IDC_PREFCOLOR_NUMBER[9]), "50");
    d.Scroll(res::IDC_PREFCOLOR_SCROLL, 35);
    // A full page down from 35 would run past layer 50, so the position stops at 40.
    d.ScrollStep(res::IDC_PREFCOLOR_SCROLL, ui::ScrollCode::kPageDown);
    EXPECT_EQ(d.GetPos(res::IDC_PREFCOLOR_SCROLL), 40);
    EXPECT_EQ(d.GetText(res::IDC_PREFCOLOR_NUMBER[0]), "41");
    // One line up gives position 39, and so layer 40 in row 0.
    d.ScrollStep(res::IDC_PREFCOLOR_SCROLL, ui::ScrollCode::kLineUp);
    EXPECT_EQ(d.GetText(res::IDC_PREFCOLOR_NUMBER[0]), "40");
    // Row 0 now paints layer 40.
    EXPECT_EQ(d.Paint()[0].color, CPrefColor::DefaultColor(40));
  });
  CPrefColor dlg;
  EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
}

TEST_F(PrefColorTest, SwatchClicksPickColoursAndCancelWritesNothing) {
  WriteProfileInt("PrefGeneral", "Flash3", 0x010203);
  // The answers are used up in order, one for each colour dialog opened. The -1 is a cancelled
  // choice.
  host_.colorAnswers = {-1, 0x123456, 0x654321};
  Script(res::IDD_PREFCOLOR, [&](HeadlessDialog& d) {
    auto& dlg = static_cast<CPrefColor&>(d.Dialog());
    // Row 2 is layer 3 here. The request must offer the stored colour as the starting one, and a
    // cancel must leave it in place.
    d.MouseDown(Centre(dlg.SwatchRect(2, true)));  // cancelled
    ASSERT_EQ(host_.colorRequests.size(), 1u);
    EXPECT_EQ(host_.colorRequests[0].color, 0x010203u);
    EXPECT_TRUE(host_.colorRequests[0].full);
    EXPECT_EQ(dlg.m_anFlashColor[3], 0x010203);
    d.MouseDown(Centre(dlg.SwatchRect(2, true)));
    EXPECT_EQ(dlg.m_anFlashColor[3], 0x123456);
    // The two swatches of a row are independent: picking a flash colour leaves the draw colour at
    // its default.
    EXPECT_EQ(dlg.m_anDrawColor[3], 0x80FF80);
    d.Scroll(res::IDC_PREFCOLOR_SCROLL, 10);
    d.MouseDown(Centre(dlg.SwatchRect(0, false)));  // layer 11
    EXPECT_EQ(dlg.m_anDrawColor[11], 0x654321);
    EXPECT_EQ(d.Paint()[0].color, 0x654321u);
    d.MouseDown(CPoint(1, 1));  // beside every swatch
    // Still the three requests of the clicks on swatches; the click beside them opened nothing.
    EXPECT_EQ(host_.colorRequests.size(), 3u);
    d.Click(ui::IDCANCEL);
  });
  CPrefColor dlg;
  ASSERT_EQ(dlg.DoModal(), ui::IDCANCEL);
  // The single key is Flash3, stored before the dialog opened, and it must still have its old
  // value.
  EXPECT_EQ(StoredKeys(), 1);
  EXPECT_EQ(GetProfileInt("PrefGeneral", "Flash3", -1), 0x010203);
}

}  // namespace
}  // namespace dialogstest
