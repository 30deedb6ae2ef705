// The NC sort method dialog: the method radios and the controls they
// enable, the scan box in mils, the refused box, Select Sequence....
#include <gtest/gtest.h>

#include "nc/ncsort.h"
#include "resources/resource.h"
#include "tests/nc/fixture.h"

namespace {

using namespace vorplex;
namespace res = vorplex::res;

// Drives the sort dialog with scripts on a headless UI and then reads the outcome from the members
// of CSort. A script has to be queued before DoModal, which plays it. The method is stored as 0
// for auto, 1 for none and 2 for user; it decides which controls are enabled and whether OK checks
// the scan box.
class SortDialogTest : public nctest::NcDocTest {};

TEST_F(SortDialogTest, AutoTakesTheScanBoxInMils) {
  Script(res::IDD_SORT, [](ui::HeadlessDialog& d) {
    EXPECT_EQ(d.GetCheck(res::IDC_SORT_AUTO), 1);
    EXPECT_EQ(d.GetText(res::IDC_SORT_SCANBOX), "1.000");
    EXPECT_TRUE(d.IsEnabled(res::IDC_SORT_SCANBOX));
    EXPECT_FALSE(d.IsEnabled(res::IDC_SORT_SEQUENCE));
    // The box shows inches and the member holds mils: 0.25 is read back as 250, as 1.000 stands
    // for 1000.
    d.Type(res::IDC_SORT_SCANBOX, "0.25");
    d.Click(ui::IDOK);
  });
  CSort dlg;
  ASSERT_EQ(dlg.DoModal(), ui::IDOK);
  EXPECT_EQ(dlg.m_nMethod, 0);
  EXPECT_EQ(dlg.m_nScanBox, 250);
}

TEST_F(SortDialogTest, DefaultScanBoxIsAThousandMils) {
  Script(res::IDD_SORT, [](ui::HeadlessDialog& d) { d.Click(ui::IDOK); });
  CSort dlg;
  // A size of 0 set by the caller is replaced before OK checks it; otherwise this untouched dialog
  // would be refused.
  dlg.m_nScanBox = 0;
  ASSERT_EQ(dlg.DoModal(), ui::IDOK);
  EXPECT_EQ(dlg.m_nScanBox, 1000);
}

TEST_F(SortDialogTest, AutoRefusesABoxOfZeroOrLess) {
  for (const char* box : {"0", "-0.5", ""}) {
    SCOPED_TRACE(box);
    // The rounds share one host, and the comparison below expects exactly one message.
    host_.shown.clear();
    Script(res::IDD_SORT, [box](ui::HeadlessDialog& d) {
      d.Type(res::IDC_SORT_SCANBOX, box);
      d.Click(ui::IDOK);
      // The refused OK leaves the dialog open. The script then runs out without closing it, and
      // DoModal answers IDCANCEL.
      EXPECT_FALSE(d.Ended());
    });
    CSort dlg;
    EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Invalid Scanbox Size\n\nScanbox Size cannot be Zero"});
  }
}

TEST_F(SortDialogTest, NoneAcceptsAnyBoxAndDisablesBothGroups) {
  Script(res::IDD_SORT, [](ui::HeadlessDialog& d) {
    // A zero is refused under auto, so accepting it here shows that the check depends on the
    // method.
    d.Type(res::IDC_SORT_SCANBOX, "0");
    d.Click(res::IDC_SORT_NONE);
    EXPECT_FALSE(d.IsEnabled(res::IDC_SORT_SCANBOX));
    EXPECT_FALSE(d.IsEnabled(res::IDC_SORT_INCHES));
    EXPECT_FALSE(d.IsEnabled(res::IDC_SORT_SEQUENCE));
    d.Click(ui::IDOK);
  });
  CSort dlg;
  EXPECT_EQ(dlg.DoModal(), ui::IDOK);
  EXPECT_EQ(dlg.m_nMethod, 1);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(SortDialogTest, UserSelectSequenceEndsWith22) {
  Script(res::IDD_SORT, [](ui::HeadlessDialog& d) {
    EXPECT_FALSE(d.Click(res::IDC_SORT_SEQUENCE)) << "disabled until User is chosen";
    d.Click(res::IDC_SORT_USER);
    EXPECT_FALSE(d.IsEnabled(res::IDC_SORT_SCANBOX));
    EXPECT_TRUE(d.IsEnabled(res::IDC_SORT_USERGROUP));
    // This button closes the dialog with its own return code, without an OK, and the method is
    // still stored.
    d.Click(res::IDC_SORT_SEQUENCE);
  });
  CSort dlg;
  EXPECT_EQ(dlg.DoModal(), CSort::kSortSelectSequence);
  EXPECT_EQ(dlg.m_nMethod, 2);
}

}  // namespace
