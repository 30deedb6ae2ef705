// The Film Box dialog: its checks and messages, the "BoxNames" keys, the
// fields of a chosen box, and the commands that run it.
#include "platform/ui/headless_dialog.h"
#include "resources/resource.h"
#include "tests/view/view_fixture.h"
#include "view/filmbox.h"

namespace vorplex {
namespace {

namespace res = vorplex::res;

// Runs the Film Box dialog without a screen: a queued script types the fields and presses OK, and
// the tests then read the result, the messages shown and the profile. Fields and "BoxNames"
// records are in inches, while the dialog's numbers and the view's film box are in mils. A script
// must be queued before whatever opens the dialog, be it DoModal, the view command or the Cutting
// Box preference. The profile links the parts: OK writes a record and marks it as current, and
// later dialogs and an unsized view read it back.
class FilmBoxTest : public ViewTest {
 protected:
  // Runs the dialog with the fields typed and OK pressed; its result.
  int RunTyped(const std::string& name, const std::string& w, const std::string& h, const std::string& x,
               const std::string& y, CBoundBox* pDlg) {
    ScriptTyped(name, w, h, x, y);
    return pDlg->DoModal();
  }
  // The next Film Box dialog gets the fields typed and OK pressed.
  void ScriptTyped(const std::string& name, const std::string& w, const std::string& h, const std::string& x,
                   const std::string& y) {
    // Captures by value, because the script runs later, when the caller's strings may already be
    // gone.
    host_.dialogScripts.push_back({res::IDD_BOUNDBOX, [=](ui::HeadlessDialog& d) {
                                     d.Type(res::IDC_BOUNDBOX_NAME, name);
                                     d.Type(res::IDC_BOUNDBOX_WIDTH, w);
                                     d.Type(res::IDC_BOUNDBOX_HEIGHT, h);
                                     d.Type(res::IDC_BOUNDBOX_CORNERX, x);
                                     d.Type(res::IDC_BOUNDBOX_CORNERY, y);
                                     d.Click(ui::IDOK);
                                   }});
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    // The host also records other things it has shown, so only entries of the kind "message" are
    // taken.
    for (const auto& s : host_.shown)
      if (s.kind == "message") out.push_back(s.text);
    return out;
  }
};

// One set of typed fields, all as text so that empty and non-numeric input can be tried, with the
// outcome expected for it.
struct BoxCase {
  const char* name;
  const char* w;
  const char* h;
  const char* x;
  const char* y;
  const char* message;  // null: accepted
};

TEST_F(FilmBoxTest, ChecksInOrder) {
  const char* xSize = "Film Box (X Size) Must Be Non-Zero and Less Than 65 Inches!";
  const char* ySize = "Film Box (Y Size) Must Be Non-Zero and Less Than 65 Inches!";
  const char* xOrg = "Film Box (X Orgin) Must Be Between -65 & 65 Inches!";
  const char* yOrg = "Film Box (Y Orgin) Must Be Between -65 & 65 Inches!";
  // Sizes must lie strictly between 0 and 65, so 64.999 passes and 65 does not, while corners may
  // be exactly -65 or 65. Text that is no number counts as a bad size. An empty corner is refused
  // although 0 is allowed.
  const BoxCase cases[] = {
      {"", "10", "10", "0", "0", "Missing  Film Box Name!"},
      {"A", "0", "10", "0", "0", xSize},
      {"A", "65", "10", "0", "0", xSize},
      {"A", "", "10", "0", "0", xSize},
      {"A", "abc", "10", "0", "0", xSize},
      {"A", "-3", "10", "0", "0", xSize},
      {"A", "64.999", "10", "0", "0", nullptr},
      {"A", "10", "0", "0", "0", ySize},
      {"A", "10", "65", "0", "0", ySize},
      {"A", "10", "10", "-65", "0", nullptr},
      {"A", "10", "10", "-65.1", "0", xOrg},
      {"A", "10", "10", "65", "65", nullptr},
      {"A", "10", "10", "0", "65.1", yOrg},
      {"A", "10", "10", "0", "", yOrg},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(std::string(c.w) + " " + c.x + " " + c.y);
    // Messages pile up in the host, so they are cleared to leave only those of this case.
    host_.shown.clear();
    CBoundBox dlg;
    const int result = RunTyped(c.name, c.w, c.h, c.x, c.y, &dlg);
    if (c.message) {
      // A refused OK must not come back as accepted; exactly one message is expected, so checking
      // stops at the first fault.
      EXPECT_EQ(result, ui::IDCANCEL);
      EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
    } else {
      EXPECT_EQ(result, ui::IDOK);
      EXPECT_TRUE(Messages().empty());
    }
  }
}

TEST_F(FilmBoxTest, AcceptedValuesInMilsAndTheRecordAsTyped) {
  CBoundBox dlg;
  // Values with more decimals than a mil can hold show the cut: 12.3456 inches is 12345.6 mils and
  // becomes 12345, and 9.9999 becomes 9999 where rounding would give 10000.
  ASSERT_EQ(RunTyped("Panel", "12.3456", "9.9999", "-1.5", "2", &dlg), ui::IDOK);
  EXPECT_EQ(dlg.m_nWidth, 12345);
  EXPECT_EQ(dlg.m_nHeight, 9999);
  EXPECT_EQ(dlg.m_nCornerX, -1500);
  EXPECT_EQ(dlg.m_nCornerY, 2000);
  // The record keeps the text as typed, in the order width, height, corner x, corner y, name, so
  // the digits lost in the mil values are still there.
  EXPECT_EQ(GetProfileString("BoxNames", "BoxName1", ""), "12.3456,9.9999,-1.5,2,Panel");
  // The current entry holds the key of the record, not the name of the box.
  EXPECT_EQ(GetProfileString("BoxNames", "Current", ""), "BoxName1");
}

TEST_F(FilmBoxTest, KnownNameOverwritesNewNameTakesTheFirstFreeKey) {
  WriteProfileString("BoxNames", "BoxName1", "1,1,0,0,Alpha");
  WriteProfileString("BoxNames", "BoxName2", "2,2,0,0,Beta");
  {
    CBoundBox dlg;
    // Beta is already stored under BoxName2, so its record is replaced there and its neighbour is
    // left alone.
    ASSERT_EQ(RunTyped("Beta", "5", "6", "1", "1", &dlg), ui::IDOK);
  }
  EXPECT_EQ(GetProfileString("BoxNames", "BoxName2", ""), "5,6,1,1,Beta");
  EXPECT_EQ(GetProfileString("BoxNames", "BoxName1", ""), "1,1,0,0,Alpha");
  EXPECT_EQ(GetProfileString("BoxNames", "Current", ""), "BoxName2");
  {
    CBoundBox dlg;
    // Gamma is unknown and keys 1 and 2 are taken, so it goes to BoxName3.
    ASSERT_EQ(RunTyped("Gamma", "7", "8", "0", "0", &dlg), ui::IDOK);
  }
  EXPECT_EQ(GetProfileString("BoxNames", "BoxName3", ""), "7,8,0,0,Gamma");
  EXPECT_EQ(GetProfileString("BoxNames", "Current", ""), "BoxName3");
}

TEST_F(FilmBoxTest, OpeningListsNamesAndLoadsTheCurrentBox) {
  WriteProfileString("BoxNames", "BoxName1", "1,1,0,0,Alpha");
  WriteProfileString("BoxNames", "BoxName2", "2.5,3,-1,0.25,Beta");
  WriteProfileString("BoxNames", "BoxName4", "9,9,9,9,Hidden");  // after the gap: not listed
  WriteProfileString("BoxNames", "Current", "BoxName2");
  WriteProfileInt("BoxNames", "StartUP", 1);
  // Set by the script itself. Without it the test would pass even if the dialog never opened and
  // none of the checks inside ran.
  bool checked = false;
  host_.dialogScripts.push_back({res::IDD_BOUNDBOX, [&](ui::HeadlessDialog& d) {
                                   checked = true;
                                   EXPECT_EQ(d.GetCaption(), "Film Box...");
                                   // Listing stops at the first missing key: BoxName3 does not
                                   // exist, so BoxName4 is not reached.
                                   EXPECT_EQ(d.GetCount(res::IDC_BOUNDBOX_NAME), 2);
                                   EXPECT_EQ(d.GetText(res::IDC_BOUNDBOX_NAME), "Beta");
                                   // Loaded values are shown with three decimals, whatever the
                                   // record holds: 2.5 becomes 2.500.
                                   EXPECT_EQ(d.GetText(res::IDC_BOUNDBOX_WIDTH), "2.500");
                                   EXPECT_EQ(d.GetText(res::IDC_BOUNDBOX_HEIGHT), "3.000");
                                   EXPECT_EQ(d.GetText(res::IDC_BOUNDBOX_CORNERX), "-1.000");
                                   EXPECT_EQ(d.GetText(res::IDC_BOUNDBOX_CORNERY), "0.250");
                                   EXPECT_EQ(d.GetCheck(res::IDC_BOUNDBOX_STARTUP), 1);
                                   // Choosing Alpha shows its fields.
                                   int alpha = -1;
                                   // The entry is looked up by its text, so the test does not
                                   // depend on the order of the list.
                                   for (int i = 0; i < d.GetCount(res::IDC_BOUNDBOX_NAME); ++i)
                                     if (d.GetItemText(res::IDC_BOUNDBOX_NAME, i) == "Alpha") alpha = i;
                                   ASSERT_GE(alpha, 0);
                                   d.Select(res::IDC_BOUNDBOX_NAME, alpha);
                                   EXPECT_EQ(d.GetText(res::IDC_BOUNDBOX_WIDTH), "1.000");
                                   EXPECT_EQ(d.GetText(res::IDC_BOUNDBOX_CORNERY), "0.000");
                                 }});
  CBoundBox dlg;
  dlg.DoModal();
  EXPECT_TRUE(checked);
}

TEST_F(FilmBoxTest, BadRecordChangesNothing) {
  // One number is missing, so the name stands where the fourth number belongs and the record
  // cannot be read.
  WriteProfileString("BoxNames", "BoxName1", "1,1,0,Broken");
  CBoundBox dlg;
  EXPECT_FALSE(dlg.LoadBox("Broken"));
  // A failed load must leave the fields as they were, here at their starting text.
  EXPECT_EQ(dlg.m_strWidth, "0.000");
  FilmBoxRecord r;
  // Four good numbers are not enough: an empty name after the last comma is refused too.
  EXPECT_FALSE(ParseFilmBoxRecord("1,2,3,4,", &r));
  EXPECT_TRUE(ParseFilmBoxRecord("1,2,3,4,N", &r));
  EXPECT_DOUBLE_EQ(r.y, 4.0);
  EXPECT_EQ(r.name, "N");
}

TEST_F(FilmBoxTest, FilmBoxCommandSetsTheViewsBox) {
  COrvaneView& v = View();
  SetActiveOrvaneDoc(doc_.get());
  ScriptTyped("Big", "4", "3", "0.5", "-0.5");
  // Taken before the command, since opening the view may already have asked for paints.
  const int paints = window_->m_nPaintRequests;
  EXPECT_TRUE(v.ExecuteCommand(ID_VIEW_FILM_BOX_SET));
  EXPECT_EQ(v.m_nFilmX, 500);
  EXPECT_EQ(v.m_nFilmY, -500);
  EXPECT_EQ(v.m_nFilmCX, 4000);
  EXPECT_EQ(v.m_nFilmCY, 3000);
  EXPECT_EQ(window_->m_nPaintRequests, paints);  // nothing repainted

  // The Cutting Box preference runs the same dialog and gives the active
  // view the box.
  v.OnActivateView(true);
  host_.dialogScripts.push_back({res::IDD_BOUNDBOX, [](ui::HeadlessDialog& d) {
                                   // Only the width is typed. OK still passes the checks, so the
                                   // name and the height must have come from the box stored as
                                   // current by the command above.
                                   d.Type(res::IDC_BOUNDBOX_WIDTH, "2");
                                   d.Click(ui::IDOK);
                                 }});
  EXPECT_TRUE(RunCuttingBoxPreferences());
  EXPECT_EQ(v.m_nFilmCX, 2000);
  // The width is held in two places, and both have to follow the dialog.
  EXPECT_EQ(v.m_anFilmBox[2], 2000);
  v.OnActivateView(false);
  // The active document is a global pointer, cleared here so that it does not outlive the
  // fixture's document.
  SetActiveOrvaneDoc(nullptr);
}

TEST_F(FilmBoxTest, UnsizedFilmBoxIsLoadedFromTheCurrentRecord) {
  WriteProfileString("BoxNames", "BoxName1", "2,1,0.1,0.2,Cur");
  WriteProfileString("BoxNames", "Current", "BoxName1");
  COrvaneView& v = View();
  doc_->m_bFilmBox = 1;
  // The view has no film box size yet, so drawing fetches the current record first and converts
  // it: 2 by 1 inches at (0.1, 0.2) becomes 2000 by 1000 mils at (100, 200). No dialog is
  // involved.
  v.DrawFilmBox();
  EXPECT_EQ(v.m_nFilmCX, 2000);
  EXPECT_EQ(v.m_nFilmCY, 1000);
  EXPECT_EQ(v.m_nFilmX, 100);
  EXPECT_EQ(v.m_nFilmY, 200);
}

}  // namespace
}  // namespace vorplex
