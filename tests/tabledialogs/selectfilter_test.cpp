// The Selection Filter dialog on the headless host.
#include <gtest/gtest.h>

#include "tabledialogs/selectfilter.h"
#include "dialogs_fixture.h"
#include "resources/resource.h"

namespace dialogstest {
namespace {

using namespace vorplex;
using ui::HeadlessDialog;

using SelectFilterTest = DialogDocTest;

// Checks the dialog's data in both directions: members set before DoModal appear in the controls,
// and what the script types and clicks is back in the members after OK. The script is registered
// first because it runs inside DoModal.
TEST_F(SelectFilterTest, OpensWithTheFiltersAndHistoriesNewestFirst) {
  Script(res::IDD_SELECTFILTER, [&](HeadlessDialog& d) {
    EXPECT_EQ(d.GetCaption(), "Selection Filter");
    EXPECT_EQ(d.GetText(res::IDC_SELFILTER_DCODE), "10,20-25");
    EXPECT_EQ(d.GetText(res::IDC_SELFILTER_LAYER), "");
    ASSERT_EQ(d.GetCount(res::IDC_SELFILTER_DCODE), 2);
    EXPECT_EQ(d.GetItemText(res::IDC_SELFILTER_DCODE, 0), "10,20-25");
    EXPECT_EQ(d.GetItemText(res::IDC_SELFILTER_DCODE, 1), "!10");
    EXPECT_EQ(d.GetCount(res::IDC_SELFILTER_LAYER), 1);
    EXPECT_EQ(d.GetCheck(res::IDC_SELFILTER_FLASH), 1);
    EXPECT_EQ(d.GetCheck(res::IDC_SELFILTER_BOTH), 0);
    d.Type(res::IDC_SELFILTER_LAYER, "2-4");
    d.Click(res::IDC_SELFILTER_TRACE);
    d.Click(ui::IDOK);
  });
  CSelectFilter dlg;
  dlg.m_strDcode = "10,20-25";
  dlg.m_nKind = 1;
  // The history is kept oldest first and listed in reverse, so the last entry here is item 0 of
  // the list.
  dlg.m_astrDcodeHistory = {"!10", "10,20-25"};
  dlg.m_astrLayerHistory = {"1"};
  ASSERT_EQ(dlg.DoModal(), ui::IDOK);
  EXPECT_EQ(dlg.m_strDcode, "10,20-25");
  EXPECT_EQ(dlg.m_strLayer, "2-4");
  // Kind 1 had Flash checked; the Trace click makes it 2.
  EXPECT_EQ(dlg.m_nKind, 2);
}

}  // namespace
}  // namespace dialogstest
