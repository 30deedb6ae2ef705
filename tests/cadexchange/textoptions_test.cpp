// The Text Options dialog run headless: its keys and defaults, the
// Quality check, "&Select..." for an SHX file and for a TrueType face.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "cadexchange/textoptions.h"
#include "cadexchange/ttfglyphs.h"
#include "document/orvanedoc.h"
#include "platform/profile.h"
#include "platform/ui/headless_dialog.h"
#include "platform/ui/uihost.h"
#include "resources/resource.h"
#include "tests/document/doc_fixture.h"

namespace textoptionstest {
namespace {

using namespace vorplex;

// Supplies a fixed list of face names so the picker's contents don't depend on the fonts
// installed. OpenFont returns null because these tests only need the names.
class TwoFaces : public GlyphProvider {
 public:
  std::vector<std::string> FaceNames() override { return {"Alpha Sans", "Beta Serif"}; }
  std::unique_ptr<GlyphFont> OpenFont(const std::string&, int, bool, bool) override { return nullptr; }
};

// The profile keys of the dialog, all in the "DXFIn" section. NothingWritten looks at each of
// them, so a key added to the dialog has to be added here to be covered.
const char* const kKeys[] = {"TextStyle", "Shx", "Quality", "Fill", "TextOption", "DefText", "TextRatio"};

// Runs the dialog against the headless host inherited from the base fixture. A test queues its
// answers, passes a script to Run, then checks the return code, the requests the host recorded and
// the profile.
class TextOptions : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    SetGlyphProvider(&faces_);
  }
  void TearDown() override {
    // One test activates a document that is local to its body, and the provider is a member of
    // this fixture. Both global registrations are cleared so that neither outlasts its object.
    SetActiveOrvaneDoc(nullptr);
    SetGlyphProvider(nullptr);
    DocTest::TearDown();
  }
  // Checks for the presence of keys, not their values, so even storing a default counts as a
  // write.
  bool NothingWritten() const {
    for (const char* key : kKeys)
      if (AppProfile().HasKey("DXFIn", key)) return false;
    return true;
  }
  // The script must be queued before DoModal, which plays it against the dialog with the matching
  // resource id. A script that ends without closing the dialog yields IDCANCEL.
  int Run(std::function<void(ui::HeadlessDialog&)> act) {
    host_.dialogScripts.push_back({res::IDD_DXFTEXT, std::move(act)});
    CDxfText dlg;
    return dlg.DoModal();
  }

  TwoFaces faces_;
};

TEST_F(TextOptions, OpensWithTheDefaultsAndCancelWritesNothing) {
  const int result = Run([](ui::HeadlessDialog& d) {
    EXPECT_EQ(d.GetCaption(), "Text Options...");
    EXPECT_EQ(d.GetText(res::IDC_DXFTEXT_STYLE), "romans.shx");
    EXPECT_EQ(d.GetCheck(res::IDC_DXFTEXT_SHX), 1);
    EXPECT_EQ(d.GetCheck(res::IDC_DXFTEXT_TRUETYPE), 0);
    EXPECT_EQ(d.GetText(res::IDC_DXFTEXT_QUALITY), "5000");
    EXPECT_EQ(d.GetCheck(res::IDC_DXFTEXT_FILL), 1);
    EXPECT_EQ(d.GetCheck(res::IDC_DXFTEXT_SAMEWIDTH), 1);
    EXPECT_EQ(d.GetText(res::IDC_DXFTEXT_DEFTEXT), "0.007");
    EXPECT_EQ(d.GetText(res::IDC_DXFTEXT_TEXTRATIO), "10");
    EXPECT_EQ(d.GetText(res::IDC_DXFTEXT_SHX), "Use &SHX");
    EXPECT_TRUE(d.IsCentered());
    EXPECT_TRUE(d.MissingControls().empty());
    // An edit is made before cancelling, so the test also shows that a changed field is discarded.
    d.Type(res::IDC_DXFTEXT_QUALITY, "800");
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(result, ui::IDCANCEL);
  EXPECT_TRUE(NothingWritten());
}

TEST_F(TextOptions, OpensWithTheStoredValues) {
  WriteProfileString("DXFIn", "TextStyle", "DejaVu Sans");
  // The stored value runs opposite to the key's name: 1 selects TrueType and 0 selects SHX.
  WriteProfileInt("DXFIn", "Shx", 1);
  WriteProfileString("DXFIn", "Quality", "1200");
  WriteProfileInt("DXFIn", "Fill", 0);
  // 1 selects the ratio button; the default case above has the same-width button checked instead.
  WriteProfileInt("DXFIn", "TextOption", 1);
  WriteProfileString("DXFIn", "DefText", "0.01");
  WriteProfileString("DXFIn", "TextRatio", "8");
  Run([](ui::HeadlessDialog& d) {
    EXPECT_EQ(d.GetText(res::IDC_DXFTEXT_STYLE), "DejaVu Sans");
    EXPECT_EQ(d.GetCheck(res::IDC_DXFTEXT_TRUETYPE), 1);
    EXPECT_EQ(d.GetText(res::IDC_DXFTEXT_QUALITY), "1200");
    EXPECT_EQ(d.GetCheck(res::IDC_DXFTEXT_FILL), 0);
    EXPECT_EQ(d.GetCheck(res::IDC_DXFTEXT_RATIO), 1);
    EXPECT_EQ(d.GetText(res::IDC_DXFTEXT_DEFTEXT), "0.01");
    EXPECT_EQ(d.GetText(res::IDC_DXFTEXT_TEXTRATIO), "8");
  });
}

TEST_F(TextOptions, QualityOutsideTheRangeIsRefused) {
  // The first two values lie one step outside each end of the range; the other two are not numbers
  // at all and get the same message.
  for (const char* quality : {"99", "20001", "abc", ""}) {
    // The host outlives each round, so its record is cleared to let the count of one message apply
    // to the current value alone.
    host_.shown.clear();
    bool stayedOpen = false;
    const int result = Run([&](ui::HeadlessDialog& d) {
      d.Type(res::IDC_DXFTEXT_QUALITY, quality);
      d.Click(ui::IDOK);
      // Read inside the script, while the dialog still exists: after DoModal the return code alone
      // could not tell a refusal from a cancel.
      stayedOpen = !d.Ended();
    });
    EXPECT_TRUE(stayedOpen) << quality;
    EXPECT_EQ(result, ui::IDCANCEL) << quality;
    ASSERT_EQ(host_.Messages().size(), 1u) << quality;
    EXPECT_EQ(host_.Messages()[0], "The value for Text Quality is Invalid!\n\nIt must be a value between 100 - 20000.");
    EXPECT_TRUE(NothingWritten()) << quality;
  }
}

// Both ends of the range are accepted. One OK stores all seven keys, including the font name and
// SHX choice that the script never touches.
TEST_F(TextOptions, QualityAtTheBoundsIsStoredWithTheOtherKeys) {
  for (const char* quality : {"100", "20000"}) {
    const int result = Run([&](ui::HeadlessDialog& d) {
      d.Type(res::IDC_DXFTEXT_QUALITY, quality);
      // A click toggles the box, which is checked by default, so the stored value becomes 0.
      d.Click(res::IDC_DXFTEXT_FILL);
      d.Click(res::IDC_DXFTEXT_RATIO);
      d.Type(res::IDC_DXFTEXT_DEFTEXT, "thin");  // stored as typed
      d.Type(res::IDC_DXFTEXT_TEXTRATIO, "12.5");
      d.Click(ui::IDOK);
    });
    EXPECT_EQ(result, ui::IDOK) << quality;
    EXPECT_TRUE(host_.Messages().empty());
    EXPECT_EQ(GetProfileString("DXFIn", "Quality", ""), quality);
    EXPECT_EQ(GetProfileInt("DXFIn", "Fill", -1), 0);
    EXPECT_EQ(GetProfileInt("DXFIn", "TextOption", -1), 1);
    EXPECT_EQ(GetProfileString("DXFIn", "DefText", ""), "thin");
    EXPECT_EQ(GetProfileString("DXFIn", "TextRatio", ""), "12.5");
    EXPECT_EQ(GetProfileString("DXFIn", "TextStyle", ""), "romans.shx");
    EXPECT_EQ(GetProfileInt("DXFIn", "Shx", -1), 0);
    // Without this the second round would open with Fill stored as 0, and the same click would
    // turn it back to 1.
    AppProfile().Remove("DXFIn");
  }
}

TEST_F(TextOptions, AnShxFileFromAnotherFolderStoresItsNameOnly) {
  COrvaneDoc doc;
  doc.OnNewDocument();
  // The dialog looks in the SHXFONT folder below the active document's program folder. The path
  // here ends in a slash, and the expected folder has exactly one between the parts.
  doc.m_strProgramFolder = "/opt/vorplex/";
  SetActiveOrvaneDoc(&doc);
  // The working directory is recorded before and compared after, because choosing a file in
  // another folder must not change it for the rest of the process.
  char before[PATH_MAX];
  ASSERT_NE(getcwd(before, sizeof before), nullptr);
  ui::FileDialogResult chosen;
  chosen.ok = true;
  chosen.paths = {"/home/someone/fonts/Simplex.SHX"};
  host_.fileAnswers.push_back(chosen);
  const int result = Run([](ui::HeadlessDialog& d) {
    d.Click(res::IDC_DXFTEXT_SELECT);
    // The folder is dropped as soon as the file is chosen, not at OK, and the name keeps its upper
    // and lower case.
    EXPECT_EQ(d.GetText(res::IDC_DXFTEXT_STYLE), "Simplex.SHX");
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(GetProfileString("DXFIn", "TextStyle", ""), "Simplex.SHX");
  ASSERT_EQ(host_.fileRequests.size(), 1u);
  const ui::FileDialogRequest& r = host_.fileRequests[0];
  EXPECT_TRUE(r.open);
  EXPECT_EQ(r.initialFolder, "/opt/vorplex/SHXFONT");
  // Label and pattern are separated by a bar and the list ends with two; the space before the
  // first bar is part of the expected text.
  EXPECT_EQ(r.filter, "SHX Text/Shape File (*.shx) |*.shx||");
  EXPECT_EQ(r.defaultExt, "shx");
  EXPECT_FALSE(r.showReadOnly);
  char after[PATH_MAX];
  ASSERT_NE(getcwd(after, sizeof after), nullptr);
  EXPECT_STREQ(after, before);
}

// Select changes only the style field of the open dialog. Storing waits for OK, so a cancel
// afterwards leaves the profile without any of the keys.
TEST_F(TextOptions, CancelAfterSelectWritesNothing) {
  ui::FileDialogResult chosen;
  chosen.ok = true;
  chosen.paths = {dir_ + "/SHXFONT/txt.shx"};
  host_.fileAnswers.push_back(chosen);
  const int result = Run([](ui::HeadlessDialog& d) {
    d.Click(res::IDC_DXFTEXT_SELECT);
    EXPECT_EQ(d.GetText(res::IDC_DXFTEXT_STYLE), "txt.shx");
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(result, ui::IDCANCEL);
  EXPECT_TRUE(NothingWritten());
  // Without an active document the profile names the program folder.
  ASSERT_EQ(host_.fileRequests.size(), 1u);
  EXPECT_EQ(host_.fileRequests[0].initialFolder, dir_ + "/SHXFONT");
}

TEST_F(TextOptions, TrueTypeSelectOpensThePickerWithTheProvidersFaces) {
  host_.fontAnswers.push_back("Beta Serif");
  const int result = Run([](ui::HeadlessDialog& d) {
    // The button picks its dialog from the current radio choice, so TrueType must be clicked
    // first; otherwise the file dialog would open.
    d.Click(res::IDC_DXFTEXT_TRUETYPE);
    d.Click(res::IDC_DXFTEXT_SELECT);
    EXPECT_EQ(d.GetText(res::IDC_DXFTEXT_STYLE), "Beta Serif");
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(result, ui::IDOK);
  ASSERT_EQ(host_.fontRequests.size(), 1u);
  EXPECT_EQ(host_.fontRequests[0].faces, (std::vector<std::string>{"Alpha Sans", "Beta Serif"}));
  // The picker is offered the current style text as its starting face, even though it is still the
  // SHX file name from before the switch.
  EXPECT_EQ(host_.fontRequests[0].face, "romans.shx");
  EXPECT_TRUE(host_.fileRequests.empty());
  EXPECT_EQ(GetProfileString("DXFIn", "TextStyle", ""), "Beta Serif");
  EXPECT_EQ(GetProfileInt("DXFIn", "Shx", -1), 1);
}

TEST_F(TextOptions, ACancelledPickerKeepsTheFont) {
  WriteProfileString("DXFIn", "TextStyle", "Alpha Sans");
  // TrueType is preset through the profile, so the script can go straight to Select.
  WriteProfileInt("DXFIn", "Shx", 1);
  // An empty answer stands for a cancelled picker. The OK that follows then stores the name the
  // dialog opened with, not an empty one.
  host_.fontAnswers.push_back("");
  Run([](ui::HeadlessDialog& d) {
    d.Click(res::IDC_DXFTEXT_SELECT);
    EXPECT_EQ(d.GetText(res::IDC_DXFTEXT_STYLE), "Alpha Sans");
    d.Click(ui::IDOK);
  });
  ASSERT_EQ(host_.fontRequests.size(), 1u);
  EXPECT_EQ(host_.fontRequests[0].face, "Alpha Sans");
  EXPECT_EQ(GetProfileString("DXFIn", "TextStyle", ""), "Alpha Sans");
}

// Tests the host's own queue, which the dialog tests rely on. An answer is used up per call: "B"
// succeeds and sets face, while the empty answer and the exhausted queue both return false and
// leave face as it was.
TEST(FontPicker, HeadlessAnswersComeFromTheQueue) {
  ui::HeadlessHost host;
  ui::FontPickRequest request{"Font", {"A", "B"}, "A"};
  host.fontAnswers = {"B", ""};
  std::string face = "none";
  EXPECT_TRUE(host.PickFont(request, face));
  EXPECT_EQ(face, "B");
  EXPECT_FALSE(host.PickFont(request, face));
  EXPECT_FALSE(host.PickFont(request, face));  // an empty queue cancels
  EXPECT_EQ(face, "B");
  // Cancelled picks are recorded like successful ones, so three calls leave three entries in both
  // records.
  ASSERT_EQ(host.shown.size(), 3u);
  EXPECT_EQ(host.shown[0].kind, "font");
  EXPECT_EQ(host.fontRequests.size(), 3u);
}

}  // namespace
}  // namespace textoptionstest
