// Fill Boundaries, Vector to Outline, Spread / Reduce Sizes and Add Epoxy
// Bars driven headless: their lists, the checks of OK and the profile
// keys they keep.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <unistd.h>

#include "document/orvanedoc.h"
#include "fab/fabdialogs.h"
#include "platform/profile.h"
#include "platform/ui/headless_dialog.h"
#include "platform/ui/uihost.h"
#include "tests/support/tempprofile.h"
#include "resources/resource.h"

namespace vorplex {
namespace {

// Each test queues a script for a dialog's template, runs the dialog to its end, then compares the
// result code, the messages, the dialog's output fields and the stored profile keys with fixed
// values. The dialogs work on one shared document, in which they find or add apertures, so the
// tests look in its aperture table too. Googletest builds a new fixture for each test, but within
// a test the document and profile carry over from one dialog to the next. The order of runs there
// matters: a later dialog starts from what an earlier one stored.
class FabDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    // The profile is given the address of host_, so host_ has to stay alive as long as the profile
    // does.
    profile_ = std::make_unique<testsupport::TempProfile>(
        "fab", testsupport::TempProfile::Options{.programFolder = false, .host = &host_});
    dir_ = profile_->Dir();
    ASSERT_FALSE(dir_.empty());
    res::InstallResources();
    doc_.OnNewDocument();
    // Layers 1 and 3 are named with a gap between them, so a list index differs from a layer
    // number: after the two fixed entries, index 2 is layer 1 and index 3 is layer 3.
    doc_.m_astrLayerName[1] = "/boards/TOP.GBR";
    doc_.m_astrLayerName[3] = "Silk";
    // The dialogs are constructed without a document, so the fixture makes doc_ the active one
    // before any of them runs.
    SetActiveOrvaneDoc(&doc_);
  }
  void TearDown() override {
    SetActiveOrvaneDoc(nullptr);
    // Members are destroyed in reverse order of declaration, which would end host_ before
    // profile_. The explicit reset ends the profile while its host still exists.
    profile_.reset();
  }
  // Runs the dialog with the script; the messages shown and the result.
  int Run(ui::CDialog& dlg, std::function<void(ui::HeadlessDialog&)> script) {
    // Cleared for each run, so that Messages() holds only what this dialog showed.
    host_.shown.clear();
    // The script must be queued before DoModal, which has no other source of input here.
    host_.dialogScripts.push_back({dlg.GetTemplateId(), std::move(script)});
    return dlg.DoModal();
  }
  std::vector<std::string> Messages() const { return host_.Messages(); }
  // Finds the first Round aperture whose two sizes equal x exactly, or returns -1. Sizes are in
  // ten-thousandths of an inch, so 0.005 in is 50.0. The D-code of a slot is the slot plus 10.
  int RoundSlot(double x) const {
    for (int s = 0; s < kUsedApertureSlots; ++s)
      if (doc_.m_astrApertureShape[s] == "Round" && doc_.m_pApertureSize[s].x == x && doc_.m_pApertureSize[s].y == x)
        return s;
    return -1;
  }

  std::string dir_;
  std::unique_ptr<testsupport::TempProfile> profile_;
  ui::HeadlessHost host_;
  COrvaneDoc doc_;
};

TEST_F(FabDialogs, TargetLayerListAndChoices) {
  EXPECT_EQ(TargetLayerEntries(doc_), (std::vector<std::string>{"Same Layer", "New Layer", "L1: TOP.GBR", "L3: Silk"}));
  struct Case {
    int index;
    const char* entry;
    int layer;
  };
  // Indexes 0 and 1 decide by position alone. From 2 on the number in the text decides, not the
  // index: index 3 with "L50: x" gives 50. A number of 51, or no number, gives 0, the same as Same
  // Layer.
  const Case cases[] = {{0, "Same Layer", 0}, {1, "New Layer", -1}, {2, "L1: TOP.GBR", 1},
                        {3, "L50: x", 50},    {2, "L51: x", 0},     {2, "Lx", 0}};
  for (const Case& c : cases) EXPECT_EQ(TargetLayerOf(c.index, c.entry), c.layer) << c.entry;
}

TEST_F(FabDialogs, FillToolSizeIsCheckedAndFoundInDocumentUnits) {
  const char* const kRefused = "Fill Boundaries:  Invalid Tool Size!\n\nMust be a Positive value.";
  for (const char* bad : {"0", "-0.005", "abc"}) {
    CVectorFill dlg;
    // A refused OK leaves the dialog open for the Cancel after it.
    const int result = Run(dlg, [&](ui::HeadlessDialog& d) {
      // The default is back on every pass because a refused size is never stored.
      EXPECT_EQ(d.GetText(res::IDC_VFILL_TOOLSIZE), "0.005");
      d.Select(res::IDC_VFILL_LAYER, 1);
      d.Type(res::IDC_VFILL_TOOLSIZE, bad);
      d.Click(ui::IDOK);
      d.Click(ui::IDCANCEL);
    });
    EXPECT_EQ(result, ui::IDCANCEL) << bad;
    EXPECT_EQ(Messages(), std::vector<std::string>{kRefused}) << bad;
    // The New Layer choice was stored before the check.
    EXPECT_EQ(GetProfileInt("VectFill", "Layer", 0), 1);
    EXPECT_EQ(GetProfileString("VectFill", "ToolSize", "none"), "none");
  }
  // "0.005" in a millimetre document is 0.005 mm (0.00019685 in).
  doc_.m_nUnits = 1;
  CVectorFill dlg;
  ASSERT_EQ(Run(dlg, [](ui::HeadlessDialog& d) {
              d.Select(res::IDC_VFILL_LAYER, 3);
              d.Click(res::IDC_VFILL_SNAKE);
              d.Click(ui::IDOK);
            }),
            ui::IDOK);
  const int slot = RoundSlot(2.0);  // 0.005 mm * 393.7 = 1.97 ten-thousandths of an inch
  // A result of -1 means that no such aperture was made; stopping here keeps the D-code checks
  // below from comparing with 9.
  ASSERT_GE(slot, 1);
  EXPECT_EQ(dlg.m_nToolDcode, slot + 10);
  EXPECT_EQ(dlg.m_nTargetLayer, 3);
  EXPECT_EQ(dlg.m_bSnake, 1);
  EXPECT_EQ(GetProfileInt("VectFill", "Snake", -1), 1);
  // The size is kept as the text in document units, not as the converted value.
  EXPECT_EQ(GetProfileString("VectFill", "ToolSize", ""), "0.005");
  // A layer entry is not remembered: the stored New Layer stays.
  EXPECT_EQ(GetProfileInt("VectFill", "Layer", 0), 1);
  // The same size again finds the same aperture.
  CVectorFill again;
  // This script changes nothing before OK, so size and layer both come from the profile.
  Run(again, [](ui::HeadlessDialog& d) { d.Click(ui::IDOK); });
  EXPECT_EQ(again.m_nToolDcode, slot + 10);
  EXPECT_EQ(again.m_nTargetLayer, -1);  // the stored choice, New Layer
}

TEST_F(FabDialogs, OutlineDcodeListAndFallBack) {
  // Slots 2 and 5 appear in the list as D12 and D15, after the two fixed entries.
  doc_.m_astrApertureShape[2] = "Rect";
  doc_.m_pApertureSize[2] = {200.0, 100.0};
  doc_.m_astrApertureShape[5] = "Custom";
  CVect2Out dlg;
  std::vector<std::string> entries;
  ASSERT_EQ(Run(dlg, [&](ui::HeadlessDialog& d) {
              for (int i = 0; i < d.GetCount(res::IDC_V2OUT_DCODE); ++i)
                entries.push_back(d.GetItemText(res::IDC_V2OUT_DCODE, i));
              EXPECT_EQ(d.GetCheck(res::IDC_V2OUT_MODE3), 1);
              // The mode is stored counting from zero, so the first button gives 0.
              d.Click(res::IDC_V2OUT_MODE1);
              d.Select(res::IDC_V2OUT_DCODE, 2);
              d.Select(res::IDC_V2OUT_LAYER, 2);
              d.Click(ui::IDOK);
            }),
            ui::IDOK);
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0], "0.005in (0.127mm) Default");
  EXPECT_EQ(entries[1], "Polygon");
  EXPECT_EQ(entries[2], "D12    Rect    0.0200 : 0.0100");
  // Only the start is compared, because the test sets no size for slot 5.
  EXPECT_EQ(entries[3].rfind("D15    Custom    ", 0), 0u);
  EXPECT_EQ(dlg.m_nOutlineDcode, 12);
  EXPECT_EQ(dlg.m_nMode, 0);
  EXPECT_EQ(dlg.m_nTargetLayer, 1);
  EXPECT_EQ(GetProfileInt("Vect2Out", "Mode", -1), 0);
  EXPECT_EQ(GetProfileInt("Vect2Out", "Layer", -1), -1);  // a layer entry is not remembered
  EXPECT_EQ(GetProfileInt("Vect2Out", "Dcode", -1), -1);
  // Entries outside 10..1000 fall back to the Round default of 0.005 in.
  for (const char* entry : {"D5    Round    0.0100 : 0.0100", "D1001    Round", "Dx"}) {
    // This call may add the default aperture, so it has to come before the RoundSlot lookup.
    const int d = OutlineDcodeOf(doc_, 2, entry);
    EXPECT_EQ(d, RoundSlot(50.0) + 10) << entry;
    EXPECT_EQ(doc_.m_astrApertureShape[static_cast<size_t>(d - 10)], "Round");
  }
  // Polygon finds or adds a Poex aperture; New Layer and Polygon are kept.
  CVect2Out poly;
  ASSERT_EQ(Run(poly, [](ui::HeadlessDialog& d) {
              d.Select(res::IDC_V2OUT_DCODE, 1);
              d.Select(res::IDC_V2OUT_LAYER, 1);
              d.Click(ui::IDOK);
            }),
            ui::IDOK);
  EXPECT_EQ(doc_.m_astrApertureShape[static_cast<size_t>(poly.m_nOutlineDcode - 10)], "Poex");
  EXPECT_EQ(poly.m_nTargetLayer, -1);
  // The key holds the list index 1, while the dialog's field holds -1 for the same choice.
  EXPECT_EQ(GetProfileInt("Vect2Out", "Layer", -1), 1);
  EXPECT_EQ(GetProfileInt("Vect2Out", "Dcode", -1), 1);
  // The millimetre default is 0.127 mm.
  doc_.m_nUnits = 1;
  // 0.127 mm / 25.4 is 0.005 in, so the millimetre default lands on the same 50.0 aperture as the
  // inch one.
  EXPECT_EQ(OutlineDcodeOf(doc_, 0, ""), RoundSlot(50.0) + 10);
}

TEST_F(FabDialogs, SpreadSizeSignAndRefusals) {
  const char* const kRefused = "Spread Compensation Size Cannot be 0 or Non-Numeric Value";
  // "0.000" shows that the check is on the numeric value, not on the text.
  for (const char* bad : {"0", "abc", "0.000"}) {
    CSpread dlg;
    EXPECT_EQ(Run(dlg,
                  [&](ui::HeadlessDialog& d) {
                    d.Type(res::IDC_SPREAD_SIZE, bad);
                    d.Click(ui::IDOK);
                    d.Click(ui::IDCANCEL);
                  }),
              ui::IDCANCEL)
        << bad;
    EXPECT_EQ(Messages(), std::vector<std::string>{kRefused}) << bad;
  }
  struct Case {
    int units;
    const char* size;
    int layerIndex;
    double delta;
    int layer;
  };
  // The typed size is per side and the delta covers both: -0.002 in is -20 units a side, so -40.
  // In millimetres, 0.254 is 0.01 in or 100 units, so 200.
  const Case cases[] = {{0, "-0.002", 0, -40.0, 0}, {0, "0.001", 2, 20.0, 1}, {1, "0.254", 1, 200.0, -1}};
  for (const Case& c : cases) {
    // Set before the dialog runs, since both the label and the conversion depend on the units.
    doc_.m_nUnits = c.units;
    CSpread dlg;
    std::string label;
    ASSERT_EQ(Run(dlg, [&](ui::HeadlessDialog& d) {
                label = d.GetText(res::IDC_SPREAD_SIZELABEL);
                d.Type(res::IDC_SPREAD_SIZE, c.size);
                d.Select(res::IDC_SPREAD_LAYER, c.layerIndex);
                d.Click(ui::IDOK);
              }),
              ui::IDOK)
        << c.size;
    EXPECT_NEAR(dlg.m_dSizeDelta, c.delta, 1e-9) << c.size;
    EXPECT_EQ(dlg.m_nTargetLayer, c.layer) << c.size;
    EXPECT_EQ(GetProfileString("Spread", "Size", ""), c.size);
    EXPECT_EQ(label, c.units ? "Size(mm.): (per side)\n (Use (-) value for Reduction)"
                             : "Size(in.): (per side)\n (Use (-) value for Reduction)");
  }
}

TEST_F(FabDialogs, EpoxyToleranceAndFactorBounds) {
  struct Case {
    const char *tol, *length, *width;
    const char* message;  // empty: accepted
  };
  // Both factors are accepted at 10 and at 100 and refused at 9 and at 101. A tolerance of 0
  // passes.
  const Case cases[] = {
      {"0", "100", "50", ""},
      {"0.002", "10", "100", ""},
      {"-0.001", "100", "50", "Homebase Warning:\n\nTolerance Must have a Positive Value."},
      {"0", "9", "50", "Homebase Warning:\n\nLength Factor Must have a Positive Value between (1-50%)."},
      {"0", "101", "50", "Homebase Warning:\n\nLength Factor Must have a Positive Value between (1-50%)."},
      {"0", "50", "9", "Homebase Warning:\n\nWidth Factor Must have a Positive Value between (1-50%)."},
      {"0", "50", "101", "Homebase Warning:\n\nWidth Factor Must have a Positive Value between (1-50%)."},
  };
  for (const Case& c : cases) {
    CEpoxy dlg;
    int offered = 0;
    const int result = Run(dlg, [&](ui::HeadlessDialog& d) {
      offered = d.GetCount(res::IDC_EPOXY_LENGTH);
      d.Type(res::IDC_EPOXY_TOLERANCE, c.tol);
      d.Type(res::IDC_EPOXY_LENGTH, c.length);
      d.Type(res::IDC_EPOXY_WIDTH, c.width);
      d.Select(res::IDC_EPOXY_LAYER, 1);
      d.Click(ui::IDOK);
      // One script serves both outcomes: after an accepted OK this click must leave the result at
      // IDOK, and after a refusal it closes the dialog.
      d.Click(ui::IDCANCEL);
    });
    EXPECT_EQ(offered, 5);
    if (*c.message) {
      EXPECT_EQ(result, ui::IDCANCEL) << c.length << " " << c.width;
      EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
    } else {
      EXPECT_EQ(result, ui::IDOK) << c.length << " " << c.width;
      EXPECT_TRUE(Messages().empty());
      EXPECT_EQ(GetProfileString("Epoxy", "Length", ""), c.length);
      EXPECT_EQ(GetProfileString("Epoxy", "Wide", ""), c.width);
      EXPECT_EQ(GetProfileString("Epoxy", "Tol", ""), c.tol);
      // This dialog stores the target layer, -1 for New Layer, not the list index. The default of
      // 9 cannot be mistaken for either.
      EXPECT_EQ(GetProfileInt("Epoxy", "Layer", 9), -1);
    }
  }
}

}  // namespace
}  // namespace vorplex
