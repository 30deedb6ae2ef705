// The Modify/Change dialog on the headless host: its lists, the switch
// between a D-code and a shape, the size completed when its edit is left,
// and OK's refusal and results.
#include <gtest/gtest.h>

#include "app/core/modifydialog.h"
#include "document/orvanedoc.h"
#include "fakes.h"
#include "platform/profile.h"
#include "platform/ui/headless_dialog.h"
#include "platform/ui/uihost.h"
#include "resources/resource.h"

namespace shelltest {
namespace {

using namespace vorplex;
namespace r = vorplex::res;
using ui::HeadlessDialog;

// Fixture for driving the modal dialog: a test queues its actions with Script, and they run
// against the headless dialog during DoModal, after which the test reads the dialog's results, the
// document and the host's messages. Members are destroyed in reverse order, so the profile folder
// outlasts the host and the document.
class ModifyDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::SetHost(&host);
    WriteProfileString("PrefGeneral", "Path", folder.dir + "/");
    doc.OnNewDocument();
    // Clearing the names first leaves only layers 1 and 3 named below, which makes 2 the first
    // free layer for the New Layer test.
    for (int l = 1; l <= kMaxLayer; ++l) doc.m_astrLayerName[static_cast<size_t>(l)].clear();
    doc.m_astrLayerName[1] = "/boards/top.gbr";
    doc.m_astrLayerName[3] = "silk";
    // Sizes are in ten-thousandths of an inch, so 100 is listed as 0.0100 and 500 as 0.0500. Slot
    // n is listed as D-code n + 10: slot 0 is D10 and slot 1 is D11.
    doc.SetAperture(0, "Round", 100, 100, "");
    doc.SetAperture(1, "Rect", 200, 500, "");
  }
  // The host is a member of the fixture, so the global pointer to it has to be cleared before the
  // fixture is destroyed.
  void TearDown() override { ui::SetHost(nullptr); }
  // Has to be called before DoModal. The actions often capture the test's locals by reference, so
  // those must stay alive until DoModal returns.
  void Script(std::function<void(HeadlessDialog&)> act) { host.dialogScripts.push_back({r::IDD_MODIFY, std::move(act)}); }
  static std::vector<std::string> Items(HeadlessDialog& d, int id) {
    std::vector<std::string> items;
    for (int i = 0; i < d.GetCount(id); ++i) items.push_back(d.GetItemText(id, i));
    return items;
  }
  ProfileFolder folder;
  ui::HeadlessHost host;
  COrvaneDoc doc;
};

TEST_F(ModifyDialogTest, ListsApertureShapesAndLayersAndSwitchesTheChoice) {
  Script([&](HeadlessDialog& d) {
    EXPECT_EQ(d.GetCaption(), "Modify/Change...");
    // The empty first entry means no choice and shifts the rest by one, so D11 is at index 2. In
    // the layer list below, a layer named by a path shows only its file name.
    EXPECT_EQ(Items(d, r::IDC_MODIFY_APERTURE),
              (std::vector<std::string>{"", "D10    Round    0.0100 : 0.0100", "D11    Rect    0.0200 : 0.0500"}));
    EXPECT_EQ(Items(d, r::IDC_MODIFY_SHAPE),
              (std::vector<std::string>{"Diamond", "Donut", "Oblong", "Octagon", "Round", "RoundRect", "Rect", "Square",
                                        "Target", "Thermal", "Polygon", "Polygon Void"}));
    EXPECT_EQ(Items(d, r::IDC_MODIFY_LAYER), (std::vector<std::string>{"", "New Layer", "L1    top.gbr", "L3    silk"}));
    EXPECT_EQ(d.GetCheck(r::IDC_MODIFY_USEDCODE), 1);
    EXPECT_TRUE(d.IsEnabled(r::IDC_MODIFY_APERTURE));
    EXPECT_FALSE(d.IsEnabled(r::IDC_MODIFY_SHAPE));
    EXPECT_FALSE(d.IsEnabled(r::IDC_MODIFY_SIZE));
    d.Click(r::IDC_MODIFY_USEDCODE);
    EXPECT_FALSE(d.IsEnabled(r::IDC_MODIFY_APERTURE));
    EXPECT_TRUE(d.IsEnabled(r::IDC_MODIFY_SHAPE));
    EXPECT_TRUE(d.IsEnabled(r::IDC_MODIFY_SIZE));
    d.Click(r::IDC_MODIFY_USEDCODE);
    EXPECT_TRUE(d.IsEnabled(r::IDC_MODIFY_APERTURE));
    d.Click(ui::IDCANCEL);
  });
  CModify dlg(doc);
  EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
}

TEST_F(ModifyDialogTest, MetricDocumentListsMillimetres) {
  doc.m_nUnits = 1;
  Script([&](HeadlessDialog& d) {
    // The same 100 units are 0.0100 inch, and times 25.4 that gives 0.2540 mm.
    EXPECT_EQ(d.GetItemText(r::IDC_MODIFY_APERTURE, 1), "D10    Round    0.2540 : 0.2540");
    d.Click(ui::IDCANCEL);
  });
  CModify dlg(doc);
  dlg.DoModal();
}

TEST_F(ModifyDialogTest, NothingChosenIsRefusedAndTheDialogStaysOpen) {
  int result = -1;
  Script([&](HeadlessDialog& d) {
    d.Click(ui::IDOK);
    // Stays 0 only if the first OK left the dialog open. The starting value -1 would reveal a
    // script that never ran.
    result = d.Ended() ? d.Result() : 0;
    d.Select(r::IDC_MODIFY_APERTURE, 2);
    d.Click(ui::IDOK);
  });
  CModify dlg(doc);
  ASSERT_EQ(dlg.DoModal(), ui::IDOK);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(host.Messages(),
            std::vector<std::string>{"No New Modifications have been Made,\nthus Nothing will be done!"});
  // The dialog reports the D-code, 11, while the document's current aperture is the slot, 1. A
  // layer result of 0 means that no layer was chosen.
  EXPECT_EQ(dlg.m_nNewDcode, 11);
  EXPECT_EQ(dlg.m_nNewLayer, 0);
  EXPECT_EQ(doc.m_nCurrentAperture, 1);
}

TEST_F(ModifyDialogTest, SizeIsCompletedForTheShapeWhenItsEditIsLeft) {
  struct Case {
    const char* shape;
    const char* typed;
    const char* shown;
  };
  // A lone value is used for both dimensions. Round takes the first value twice and ignores 0.5, a
  // Donut typed with two equal values gets 0.0750 as its second, x separates as well as a colon,
  // and a negative size empties the edit.
  const Case cases[] = {
      {"Donut", "0.1:0.1", "0.1000:0.0750"}, {"Donut", "0.1", "0.1000:0.1000"}, {"Rect", "0.02x0.05", "0.0200:0.0500"},
      {"Round", "0.03:0.5", "0.0300:0.0300"}, {"Oblong", "-1:2", ""},
  };
  for (const Case& c : cases) {
    // The Oblong case expects an empty text, so a start value of "?" keeps it from passing when
    // the script has not run.
    std::string shown = "?";
    Script([&](HeadlessDialog& d) {
      d.Click(r::IDC_MODIFY_USEDCODE);
      const std::vector<std::string> shapes = Items(d, r::IDC_MODIFY_SHAPE);
      d.Select(r::IDC_MODIFY_SHAPE, static_cast<int>(std::find(shapes.begin(), shapes.end(), c.shape) - shapes.begin()));
      d.Type(r::IDC_MODIFY_SIZE, c.typed);
      // Moving the focus to another control is what triggers the completion, so the text must be
      // read after this step.
      d.FocusOn(r::IDC_MODIFY_LAYER);
      shown = d.GetText(r::IDC_MODIFY_SIZE);
      d.Click(ui::IDCANCEL);
    });
    CModify dlg(doc);
    dlg.DoModal();
    EXPECT_EQ(shown, c.shown) << c.shape << " " << c.typed;
  }
}

TEST_F(ModifyDialogTest, ShapeAndNewLayerBecomeTheResults) {
  Script([&](HeadlessDialog& d) {
    d.Click(r::IDC_MODIFY_USEDCODE);
    d.Select(r::IDC_MODIFY_SHAPE, 10);  // Polygon
    d.Type(r::IDC_MODIFY_SIZE, "0.05");
    d.Select(r::IDC_MODIFY_LAYER, 1);   // New Layer
    d.Click(ui::IDOK);
  });
  CModify dlg(doc);
  ASSERT_EQ(dlg.DoModal(), ui::IDOK);
  EXPECT_EQ(dlg.m_strSize, "0.0500:0.0500");
  // The D-code is again slot plus 10. The shape is stored under its own short name, not under the
  // text shown in the list.
  EXPECT_EQ(dlg.m_nNewDcode, 12);  // the first free slot, 2
  EXPECT_EQ(doc.m_astrApertureShape[2], "Poex");
  EXPECT_EQ(doc.m_nCurrentAperture, 2);
  // Layers 1 and 3 are named, so the new layer takes the gap at 2 rather than a place after 3, and
  // it becomes the current layer.
  EXPECT_EQ(dlg.m_nNewLayer, 2);
  EXPECT_EQ(doc.m_astrLayerName[2], "Layer2");
  EXPECT_EQ(doc.m_nCurrentLayer, 2);
  EXPECT_TRUE(host.Messages().empty());
}

}  // namespace
}  // namespace shelltest
