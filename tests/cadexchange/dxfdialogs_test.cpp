// The dialogs of the DXF/DWG import driven as a user drives them (the
// import dialog and its layer grid, the wizard, the advanced options, the
// layer merge), the merge into composite layers, and the whole command
// File > Import > DXF/DWG... with its file dialog.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tabledialogs/layercompos.h"
#include "cadexchange/dxfadvanced.h"
#include "cadexchange/dxfcommand.h"
#include "cadexchange/dxfimport.h"
#include "cadexchange/dxfimportdlg.h"
#include "cadexchange/dxfmerge.h"
#include "cadexchange/dxfwizard.h"
#include "cadexchange/layermerge.h"
#include "document/orvanedoc.h"
#include "platform/format.h"
#include "platform/profile.h"
#include "platform/ui/headless_dialog.h"
#include "platform/ui/uihost.h"
#include "resources/resource.h"
#include "tests/cadexchange/dxfdrawing.h"
#include "tests/cadexchange/dxfdialogfixture.h"

namespace dxfdialogstest {
namespace {

using namespace vorplex;
using dxfdrawing::Drawing;
using dxfdrawing::Line;
using tolvex_test::DxfBuilder;
namespace res = vorplex::res;

// Rows of this grid are drawing layers: the caption of column 0 is the layer name and its value, 1
// or 0, says whether the layer is on. Columns 1 to 4 hold the per-layer options, and row -1
// addresses the header when a tooltip is asked for.
constexpr int kGrid = res::IDC_OPENDXF_GRID;
// Shown() compares whole strings, so this text has to match the message box to the last character,
// line breaks included.
constexpr char kTooMany[] =
    "Maximum DXF Layers Exceeded:\n\nOnly 50 Total DXF Layers can be Processed!\nPlease turn Off any DXF Layers that "
    "do not need to be used.";

// A drawing with the named layers, one line on each (x = its index).
Drawing LinesOn(const std::vector<std::string>& layers) {
  Drawing d;
  for (const std::string& name : layers) d.layers.push_back({name, 7});
  // The names are captured by value because the lambda is stored in the drawing and runs later,
  // when Text() is built and the caller's vector may be gone. Line i runs from x = i to x = i +
  // 0.5, so the lines never touch and each object can be told apart by its coordinates.
  d.entities = [layers](DxfBuilder& b) {
    for (size_t i = 0; i < layers.size(); ++i) Line(b, layers[i], static_cast<double>(i), 0, i + 0.5, 0);
  };
  return d;
}

// Reads the layer names from the captions of column 0. GridColumn below reads cell values instead,
// so for column 0 it gives "1" or "0" and not the names.
std::vector<std::string> GridCaptions(ui::HeadlessDialog& d) {
  std::vector<std::string> out;
  for (int r = 0; r < d.GetGridRowCount(kGrid); ++r) out.push_back(d.CellCaption(kGrid, r, 0));
  return out;
}
std::vector<std::string> GridColumn(ui::HeadlessDialog& d, int col) {
  std::vector<std::string> out;
  for (int r = 0; r < d.GetGridRowCount(kGrid); ++r) out.push_back(d.GetCellText(kGrid, r, col));
  return out;
}

// Every dialog here runs from a script queued on host_ before the call that opens it. Scripts are
// found by template id, so a nested dialog's script may be queued ahead of its parent's, while two
// scripts for the same id are used in the order they were queued.
class DxfDialogsTest : public DxfDialogFixture {
 protected:
  // With the default name a second call overwrites the first drawing; pass another name when both
  // files are needed.
  std::string Write(const Drawing& d, const std::string& name = "t.dxf") { return WriteBytes(name, d.Text()); }
  // Opens the drawing and runs the import dialog with `act`.
  int RunOpenDxf(const Drawing& drawing, const std::function<void(ui::HeadlessDialog&)>& act,
                 std::unique_ptr<COpenDXF>* keep = nullptr) {
    // The drawing has to be open before the dialog is built, since the layer rows come from the
    // importer. It stays open afterwards, so a test that calls this twice closes it in between.
    const std::string path = Write(drawing);
    EXPECT_TRUE(importer_->OpenDrawing(path));
    auto dlg = std::make_unique<COpenDXF>(*importer_);
    dlg->m_strPath = path;
    host_.dialogScripts.push_back({res::IDD_OPENDXF, act});
    const int result = dlg->DoModal();
    // Handing the dialog over lets a test read its members and Selection() after DoModal has
    // returned. Without `keep` it is destroyed here and only the result code is left.
    if (keep) *keep = std::move(dlg);
    return result;
  }
  // Turns each object into one line of text, so two documents can be compared with a single
  // EXPECT_EQ. The comparison depends on the order of the objects as well as on layer, pass,
  // D-code, kind and vertices; coordinates are rounded to three decimals, so smaller differences
  // do not show.
  std::vector<std::string> ObjectsText(const COrvaneDoc& doc) const {
    std::vector<std::string> out;
    // GetNextBeam moves the position on, which is why the loop has no step of its own.
    for (POSITION p = doc.GetFirstBeamPosition(); p;) {
      const COrvaneBeam* b = doc.GetNextBeam(p);
      std::string t = StrFormat("L%d P%d D%d K%d V%d", b->m_nLayer, b->m_nPass, b->m_nDcode, b->m_nKind, b->m_nVertices);
      for (int i = 0; i < b->m_nVertices; ++i) t += StrFormat(" %.3f,%.3f", b->m_pVertices[i].m_dX, b->m_pVertices[i].m_dY);
      out.push_back(t);
    }
    return out;
  }
  // Counts over the whole test, not since the last command, because the host keeps every dialog it
  // has opened.
  int CountDialogs(unsigned id) const {
    int n = 0;
    for (const auto& d : host_.dialogs) n += d.templateId == id;
    return n;
  }

};

// ---- Merge definitions and passes ----

TEST(DxfMergeDefinitionTest, ParseKeepsFieldsAndDropsTheLineEnd) {
  // The text is a name, a negative flag and then groups of three: layer, clear flag, spread.
  // Spread stays text in the parsed form, so "0.000" comes back from Format() with all its zeros.
  const DxfMergeDefinition d = DxfMergeDefinition::Parse("TOP,1,Copper,0,0.000,Clear Part,1,0.005\r\n");
  EXPECT_EQ(d.m_strName, "TOP");
  EXPECT_EQ(d.m_cNegative, '1');
  ASSERT_EQ(d.m_aMembers.size(), 2u);
  EXPECT_EQ(d.m_aMembers[0].m_strLayer, "Copper");
  EXPECT_EQ(d.m_aMembers[0].m_cClear, '0');
  EXPECT_EQ(d.m_aMembers[0].m_strSpread, "0.000");
  EXPECT_EQ(d.m_aMembers[1].m_strLayer, "Clear Part");
  EXPECT_EQ(d.m_aMembers[1].m_cClear, '1');
  EXPECT_EQ(d.m_aMembers[1].m_strSpread, "0.005");
  EXPECT_EQ(d.Format(), "TOP,1,Copper,0,0.000,Clear Part,1,0.005");
}

// Missing fields get defaults: the negative and clear flags become 0 and the spread stays empty,
// so "N,0,A" is written back as "N,0,A,0,". The seven commas make eight empty fields: name, flag
// and two groups of three, hence two members.
TEST(DxfMergeDefinitionTest, ShortAndOddTextsParseWithoutOverrun) {
  struct Case {
    const char* text;
    size_t members;
    const char* formatted;
  };
  const Case cases[] = {
      {"", 0, ",0"},
      {"N", 0, "N,0"},
      {"N,1", 0, "N,1"},
      {"N,0,A", 1, "N,0,A,0,"},
      {"N,0,A,1", 1, "N,0,A,1,"},
      {",,,,,,,", 2, ",0"},  // members without layer names are not written
  };
  for (const Case& c : cases) {
    const DxfMergeDefinition d = DxfMergeDefinition::Parse(c.text);
    EXPECT_EQ(d.m_aMembers.size(), c.members) << c.text;
    EXPECT_EQ(d.Format(), c.formatted) << c.text;
  }
}

// Renaming works on the text itself, so everything after the first comma stays as it was, and an
// empty new name leaves a leading comma.
TEST(DxfMergeDefinitionTest, RenameChangesOnlyTheFirstField) {
  EXPECT_EQ(DxfMergeDefinition::Renamed("OLD,0,A,1,0.0", "NEW"), "NEW,0,A,1,0.0");
  EXPECT_EQ(DxfMergeDefinition::Renamed("OLD,0,A,1,0.0", ""), ",0,A,1,0.0");
  EXPECT_EQ(DxfMergeDefinition::NameOf("COMP,0,A,0,0.0"), "COMP");
}

// A member at index i gets pass 2*i when dark and 2*i+1 when clear, except that darks before the
// first clear all share pass 0. Dark, clear, dark at indexes 0, 1, 2 therefore gives 0, 3, 4,
// while a second leading dark at index 1 gives 0 and not 2.
TEST(DxfMergePassTest, DarkClearDarkAndLeadingDarks) {
  bool leading = true;
  EXPECT_EQ(DxfMergePass(false, 0, &leading), 0);  // A dark
  EXPECT_EQ(DxfMergePass(true, 1, &leading), 3);   // B clear
  EXPECT_EQ(DxfMergePass(false, 2, &leading), 4);  // C dark
  // The first clear member switches the flag off through the pointer, so a new composite has to
  // start with it set to true again.
  leading = true;
  EXPECT_EQ(DxfMergePass(false, 0, &leading), 0);
  EXPECT_EQ(DxfMergePass(false, 1, &leading), 0);
  EXPECT_TRUE(leading);
  EXPECT_EQ(DxfMergePass(true, 2, &leading), 5);
  // The amount covers both sides of a line in units of 0.0001: 2 x 0.005 is 100. Text that is no
  // number counts as no spread, and a value too large for an int stops at the largest int.
  EXPECT_EQ(DxfMergeSpreadAmount("0.005"), 100);
  EXPECT_EQ(DxfMergeSpreadAmount("junk"), 0);
  EXPECT_EQ(DxfMergeSpreadAmount("1e300"), 2147483647);
}

// The merge over an imported drawing: layers A, B, C, D and a missing X.
TEST_F(DxfDialogsTest, MergeBuildsCompositesOfPassesAndDropsTheRest) {
  ASSERT_TRUE(importer_->OpenDrawing(Write(LinesOn({"A", "B", "C", "D", "E"}))));
  DxfImportSelection sel = importer_->BuildFirstSelection();
  // X has no layer in the drawing and D is named by neither definition; these are the two ways a
  // layer can be absent from a merge. E is named twice, which shows that one source layer can
  // serve two members with different settings.
  sel.m_astrMergeDefinitions = {"COMP,0,A,0,0.0,X,1,0.0,B,1,0.0,C,0,0.0", "SECOND,1,E,0,0.005,E,1,0.0"};
  ASSERT_EQ(1, importer_->RunDxfImport(sel));
  EXPECT_EQ(doc_->m_astrLayerName[1], "COMP");
  EXPECT_EQ(doc_->m_astrLayerName[2], "SECOND");
  // The layers the import made for the single drawing layers must be gone after the merge, so
  // every name past the two composites is empty.
  for (int i = 3; i <= kMaxLayer; ++i) EXPECT_TRUE(doc_->m_astrLayerName[static_cast<size_t>(i)].empty()) << i;
  EXPECT_EQ(doc_->m_anLayerLastPass[1], 4);
  EXPECT_EQ(doc_->m_anLayerNegative[1], 0);
  EXPECT_EQ(doc_->m_anLayerNegative[2], 1);
  std::vector<std::pair<int, int>> layerPass;
  std::vector<double> widthsOnSecond;
  for (POSITION p = doc_->GetFirstBeamPosition(); p;) {
    const COrvaneBeam* b = doc_->GetNextBeam(p);
    layerPass.push_back({b->m_nLayer, b->m_nPass});
    // D-codes start at 10, so D10 sits in slot 0 of the aperture table and the code less 10 is the
    // index.
    if (b->m_nLayer == 2) widthsOnSecond.push_back(doc_->m_pApertureSize[static_cast<size_t>(b->m_nDcode - 10)].x);
  }
  // A pass 0, X skipped and not counted, B clear 2*1+1, C 2*2; D is gone;
  // E twice: dark leading (0) with the spread, then clear (3).
  const std::vector<std::pair<int, int>> expected = {{1, 0}, {1, 3}, {1, 4}, {2, 0}, {2, 3}};
  EXPECT_EQ(layerPass, expected);
  ASSERT_EQ(widthsOnSecond.size(), 2u);
  EXPECT_DOUBLE_EQ(widthsOnSecond[0], 150.0);  // the 0.005 line grown by 2 x 0.005
  EXPECT_DOUBLE_EQ(widthsOnSecond[1], 50.0);   // the second member has no spread of its own
}

// ---- The import dialog ----

TEST_F(DxfDialogsTest, LayersAreListedWithoutRegardToCase) {
  std::vector<std::string> seen;
  RunOpenDxf(LinesOn({"b", "A", "c"}), [&](ui::HeadlessDialog& d) { seen = GridCaptions(d); });
  // Layer "0" is listed although the drawing did not name it, so the row of a named layer is one
  // further down than its place among the sorted names.
  EXPECT_EQ(seen, (std::vector<std::string>{"0", "A", "b", "c"}));
  importer_->CloseDrawing();
  // This pair is the one that tells the two orders apart: by character code "B" would come before
  // "a", whereas the first list comes out the same either way.
  RunOpenDxf(LinesOn({"B", "a"}), [&](ui::HeadlessDialog& d) { seen = GridCaptions(d); });
  EXPECT_EQ(seen, (std::vector<std::string>{"0", "a", "B"}));
}

TEST_F(DxfDialogsTest, GridShowsProfileValuesTooltipsAndCountsLayers) {
  // The profile has to be written before the dialog opens, because the grid takes its starting
  // values from it.
  WriteProfileInt("DXFIn", "OutPoly", 1);
  std::unique_ptr<COpenDXF> dlg;
  RunOpenDxf(LinesOn({"P", "Q"}), [&](ui::HeadlessDialog& d) {
    EXPECT_EQ(d.GetCaption(), "Import DXF/DWG - t.dxf");
    EXPECT_EQ(d.GetText(res::IDC_OPENDXF_TOTAL), "3 Total Dxf/Dwg Layer(s)");
    EXPECT_EQ(d.GetText(res::IDC_OPENDXF_SCALE), "1.0");
    EXPECT_EQ(GridColumn(d, 0), (std::vector<std::string>{"1", "1", "1"}));
    EXPECT_EQ(GridColumn(d, 1), (std::vector<std::string>{"0", "0", "0"}));  // FillClosed default 0
    EXPECT_EQ(GridColumn(d, 2), (std::vector<std::string>{"1", "1", "1"}));  // OutPoly from the profile
    EXPECT_EQ(GridColumn(d, 3), (std::vector<std::string>{"1", "1", "1"}));  // FlashRound default 1
    EXPECT_EQ(GridColumn(d, 4), (std::vector<std::string>{"0", "0", "0"}));
    EXPECT_EQ(d.GridToolTip(kGrid, -1, 1), "Fill Closed Boundaries (Use Rt.button to select All)");
    EXPECT_EQ(d.GridToolTip(kGrid, 0, 0), "Dxf/Dwg Layer Name");
    EXPECT_EQ(d.GridToolTip(kGrid, 1, 4), "Flash Rect/Sqr Pads");
    // Clicking a cell toggles it. Row 0 is layer "0", so row 1 is "P" and row 2 is "Q".
    d.ClickCell(kGrid, 1, 0);  // "P" off
    d.ClickCell(kGrid, 2, 1);  // FCB on "Q"
    d.Click(ui::IDOK);
  }, &dlg);
  ASSERT_TRUE(dlg);
  EXPECT_EQ(dlg->m_astrLayerNames, (std::vector<std::string>{"0", "P", "Q"}));
  EXPECT_EQ(dlg->m_astrLayerFlags, (std::vector<std::string>{"ON", "OFF", "ON"}));
  // A layer that is off still keeps its option row, so the three lists stay the same length and
  // share one index. The first field of a row is the fill option: only "Q", where it was clicked,
  // starts with 1.
  EXPECT_EQ(dlg->m_astrLayerRows, (std::vector<std::string>{"0,1,0,1,0", "0,1,0,1,0", "1,1,0,1,0"}));
}

TEST_F(DxfDialogsTest, HeaderRightClickClearsThenSetsTheColumn) {
  WriteProfileInt("DXFIn", "FillClosed", 1);
  std::vector<std::string> afterFirst, afterSecond;
  RunOpenDxf(LinesOn({"A", "B"}), [&](ui::HeadlessDialog& d) {
    // The column now reads 1, 0, 1. The header click looks at the first row alone: it is 1, so all
    // rows are cleared, and on the second click it is 0, so all are set.
    d.ClickCell(kGrid, 1, 1);  // one row off: the first row decides
    d.RightClickHeader(kGrid, 1);
    afterFirst = GridColumn(d, 1);
    d.RightClickHeader(kGrid, 1);
    afterSecond = GridColumn(d, 1);
  });
  EXPECT_EQ(afterFirst, (std::vector<std::string>{"0", "0", "0"}));
  EXPECT_EQ(afterSecond, (std::vector<std::string>{"1", "1", "1"}));
}

// The limit counts the layers that are on, not those in the drawing. With "0" there are 51, one
// too many; switching row 0 off leaves 50, which is just allowed.
TEST_F(DxfDialogsTest, FiftyOneLayersOnAreRefusedUntilOneIsOff) {
  std::vector<std::string> names;
  for (int i = 1; i <= 50; ++i) names.push_back(StrFormat("L%02d", i));  // with "0": 51 layers
  bool stayed = false;
  const int result = RunOpenDxf(LinesOn(names), [&](ui::HeadlessDialog& d) {
    d.Click(ui::IDOK);
    // Whether the dialog stayed open has to be noted inside the script, between the two OK clicks,
    // since afterwards it has ended in any case.
    stayed = !d.Ended();
    d.ClickCell(kGrid, 0, 0);
    d.Click(ui::IDOK);
  });
  EXPECT_TRUE(stayed);
  EXPECT_TRUE(Shown(kTooMany));
  EXPECT_EQ(result, ui::IDOK);
}

TEST_F(DxfDialogsTest, StyleFontsTakeFaceNamesOrShx) {
  Drawing d = LinesOn({"A"});
  // TrueType paths lose folder and extension and become a face name. Names without an extension
  // get ".shx", so the empty font turns into ".shx" alone, and a name that already has it is left
  // as it is.
  d.styleFonts = {"C:\\WINDOWS\\FONTS\\ARIAL.TTF", "fonts/Alger.TTF", "txt", "", "simplex.shx"};
  std::unique_ptr<COpenDXF> dlg;
  RunOpenDxf(d, [](ui::HeadlessDialog& h) { h.Click(ui::IDOK); }, &dlg);
  ASSERT_TRUE(dlg);
  // The size is asserted before the resize, as resize would otherwise fill a short list with empty
  // strings and blur the cause of a failure.
  ASSERT_GE(dlg->m_astrStyleFonts.size(), 5u);  // the reader may add its STANDARD style behind
  dlg->m_astrStyleFonts.resize(5);
  EXPECT_EQ(dlg->m_astrStyleFonts,
            (std::vector<std::string>{"Arial", "Alger", "txt.shx", ".shx", "simplex.shx"}));
  // One handle is expected for each style font of the selection, so the two lists have to agree in
  // length.
  EXPECT_EQ(importer_->m_aDxfStyleHandles.size(), dlg->Selection().m_astrStyleFonts.size());
}

TEST_F(DxfDialogsTest, HideWizardUnitsAndScaleAreTaken) {
  std::unique_ptr<COpenDXF> dlg;
  RunOpenDxf(LinesOn({"A"}), [](ui::HeadlessDialog& d) {
    d.Click(res::IDC_OPENDXF_HIDEWIZARD);
    d.Select(res::IDC_OPENDXF_UNITS, 3);
    d.Type(res::IDC_OPENDXF_SCALE, "2.5");
    // Focus leaves the scale field before OK, as it does when a user moves on to the next control.
    d.FocusOn(res::IDC_OPENDXF_UNITS);
    d.Click(ui::IDOK);
  }, &dlg);
  // The profile value "Wizard" is set when the wizard is hidden, not when it is shown. The units
  // are stored as the index in the list.
  EXPECT_EQ(GetProfileInt("DXFIn", "Wizard", 0), 1);
  EXPECT_EQ(GetProfileInt("DXFIn", "Units", 0), 3);
  EXPECT_EQ(dlg->Selection().m_strScale, "2.5");
  EXPECT_EQ(dlg->Selection().m_nUnits, 3);
}

// Results are whole units of 0.0001 inch with the fraction cut off: 0.5 mm is 196.85 units and
// gives 196, 0.25 mm is 98.4 and gives 98. Units 1 and 4 are read as millimetres here and 0, 3 and
// 5 as inches. Round and Octagon copy X into Y, and Donut and Thermal put the larger number first
// whichever way it was typed.
TEST(DxfApertureSizeTest, UnitsShapesAndBadTexts) {
  struct Case {
    const char* text;
    int units;
    const char* shape;
    bool ok;
    int x, y;
  };
  const Case cases[] = {
      {"0.5:0.5", 1, "Round", true, 196, 196},    // 0.5 mm
      {"0.02:0.03", 0, "Rect", true, 200, 300},
      {"0.02:0.03", 0, "Round", true, 200, 200},  // Y = X
      {"0.02:0.03", 3, "Octagon", true, 200, 200},
      {"0.02:0.05", 0, "Donut", true, 500, 200},  // the larger first
      {"0.05:0.02", 5, "Thermal", true, 500, 200},
      {"0.5:0.25", 4, "Oblong", true, 196, 98},
      {"0.5", 0, "Round", false, 0, 0},
      {"abc:1", 0, "Round", false, 0, 0},
      {"1e300:1", 0, "Round", false, 0, 0},
  };
  for (const Case& c : cases) {
    int x = 0, y = 0;
    EXPECT_EQ(ParseDxfApertureSize(c.text, c.units, c.shape, &x, &y), c.ok) << c.text;
    // The outputs are compared only for accepted texts; nothing is asked of them when parsing
    // fails.
    if (!c.ok) continue;
    EXPECT_EQ(x, c.x) << c.text << " " << c.shape;
    EXPECT_EQ(y, c.y) << c.text << " " << c.shape;
  }
}

TEST_F(DxfDialogsTest, AperturesBindBlocksAndTakeMetricSizes) {
  Drawing drawing = LinesOn({"A"});
  drawing.blocks.push_back([](DxfBuilder& b) {
    b.G(0, "BLOCK").G(8, "0").G(2, "PAD1").G(70, "0").Point(10, 0, 0, 0).G(3, "PAD1");
    b.G(0, "CIRCLE").G(8, "0").Point(10, 0, 0, 0).G(40, 0.01);
    b.G(0, "ENDBLK").G(8, "0");
  });
  doc_->SetAperture(3, "Square", 400, 400, "");  // kept: its row is not touched
  std::unique_ptr<COpenDXF> dlg;
  std::vector<std::string> offered;
  // Runs when the import dialog's Apertures button is clicked, although it is queued before that
  // dialog's own script.
  host_.dialogScripts.push_back({res::IDD_APERTURES, [&](ui::HeadlessDialog& a) {
    for (int k = 0; k < a.GetCount(res::IDC_APT_NAME[0]); ++k) offered.push_back(a.GetItemText(res::IDC_APT_NAME[0], k));
    // The table holds 400 units, which is 0.04 inch or 1.016 mm. Sizes are shown in the units
    // chosen in the import dialog, so the units have to be selected before the Apertures button is
    // clicked.
    EXPECT_EQ(a.GetText(res::IDC_APT_SIZE[3]), "1.0160:1.0160");  // shown in mm
    a.Select(res::IDC_APT_SHAPE[0], 7);  // Round
    a.Type(res::IDC_APT_SIZE[0], "0.5:0.5");
    a.Select(res::IDC_APT_SHAPE[5], 9);  // Rect
    a.Type(res::IDC_APT_SIZE[5], "1.0:2.0");
    a.Type(res::IDC_APT_NAME[5], "PAD1");
    a.Click(ui::IDOK);
  }});
  RunOpenDxf(drawing, [](ui::HeadlessDialog& d) {
    d.Select(res::IDC_OPENDXF_UNITS, 1);  // mm.
    d.Click(res::IDC_OPENDXF_APERTURES);
    d.Click(ui::IDOK);
  }, &dlg);
  ASSERT_TRUE(dlg);
  EXPECT_NE(std::find(offered.begin(), offered.end(), "PAD1"), offered.end());
  EXPECT_EQ(doc_->m_astrApertureShape[0], "Round");
  EXPECT_DOUBLE_EQ(doc_->m_pApertureSize[0].x, 196.0);
  EXPECT_DOUBLE_EQ(doc_->m_pApertureSize[0].y, 196.0);
  EXPECT_EQ(doc_->m_astrApertureShape[5], "Rect");
  // 1.0 mm is 393.7 units and 2.0 mm is 787.4, both cut down to whole units.
  EXPECT_DOUBLE_EQ(doc_->m_pApertureSize[5].x, 393.0);
  EXPECT_DOUBLE_EQ(doc_->m_pApertureSize[5].y, 787.0);
  EXPECT_EQ(doc_->m_astrApertureDefinition[5], "PAD1*");
  // A bound block is recorded as its name and the slot index, not the D-code: slot 5 is D15. The
  // document's own definition text gets the name with a closing star.
  EXPECT_EQ(dlg->m_astrApertureBlocks, (std::vector<std::string>{"PAD1 - 5"}));
  EXPECT_EQ(doc_->m_astrApertureShape[3], "Square");
  EXPECT_DOUBLE_EQ(doc_->m_pApertureSize[3].x, 400.0);
}

TEST_F(DxfDialogsTest, OpenApertureFileReadsWithTheTemplateOfTheUnits) {
  // A list of the program's own inch form.
  doc_->SetAperture(0, "Round", 100, 100, "");
  doc_->SetAperture(2, "Rect", 200, 300, "");
  const std::string list = dir_ + "/own.LST";
  doc_->WriteApertureList(list);
  // Set after the list was written, so the file knows nothing of slot 7 and any shape left there
  // must have survived the reading.
  doc_->SetAperture(7, "Square", 50, 50, "");
  struct Case {
    int units;
    bool read;
  };
  // The second round starts with the table the first one read. Empty slots 0 and 2 after it
  // therefore show that reading an inch list with the mm template clears the table and puts
  // nothing back.
  for (const Case c : {Case{0, true}, Case{1, false}}) {
    AnswerFile(list);
    // Answers the question whether to display the aperture list. With Yes the aperture dialog
    // would open, and no script is queued for it.
    host_.messageAnswers.push_back(ui::IDNO);
    RunOpenDxf(LinesOn({"A"}), [&](ui::HeadlessDialog& d) {
      d.Select(res::IDC_OPENDXF_UNITS, c.units);
      d.ChooseMenu(res::IDM_OPENDXF_OPENAPERTURES);
      // Cancelling the import dialog does not take the aperture list back: the checks below find
      // it in the document.
      d.Click(ui::IDCANCEL);
    });
    importer_->CloseDrawing();
    EXPECT_EQ(host_.fileRequests.back().filter, "Vorplex! Aperture File (*.LST) |*.LST||");
    EXPECT_EQ(doc_->m_strApertureListFile, list);
    EXPECT_TRUE(Shown("Do you wish to Display Aperture List?"));
    EXPECT_TRUE(doc_->m_astrApertureShape[7].empty()) << "every slot is emptied first";
    EXPECT_EQ(doc_->m_astrApertureShape[0], c.read ? "Round" : "") << c.units;
    EXPECT_EQ(doc_->m_astrApertureShape[2], c.read ? "Rect" : "") << c.units;
    if (c.read) {
      EXPECT_DOUBLE_EQ(doc_->m_pApertureSize[2].y, 300.0);
    }
  }
}

TEST_F(DxfDialogsTest, FileMenuHoldsItsItemsAndExitCancels) {
  const int result = RunOpenDxf(LinesOn({"A"}), [](ui::HeadlessDialog& d) {
    const ui::DialogTemplate& t = d.Template();
    // A failed ASSERT leaves only this script, not the whole test, so the check of the result
    // below still runs.
    ASSERT_EQ(t.menus.size(), 1u);
    EXPECT_EQ(t.menus[0].title, "&File");
    std::vector<int> ids;
    for (const auto& i : t.menus[0].items) ids.push_back(i.id);
    // The ids are written as plain numbers on purpose of comparison with fixed values: a changed
    // resource constant or a changed order of the items both fail here.
    EXPECT_EQ(ids, (std::vector<int>{1250, 1251, 32858, 32850, 32859}));
    EXPECT_FALSE(d.ChooseMenu(res::IDM_OPENDXF_SAVEAPERTURES)) << "shown disabled";
    EXPECT_TRUE(d.ChooseMenu(res::IDM_OPENDXF_EXIT));
  });
  EXPECT_EQ(result, ui::IDCANCEL);
}

// ---- Advanced options ----

TEST_F(DxfDialogsTest, AdvancedLineWidthIsCheckedAndWrittenWithSixDecimals) {
  struct Case {
    const char* typed;
    bool taken;
    const char* stored;
  };
  // Both limits belong to the range, so 25.4 itself is taken while 30 and 0.00005 are refused. A
  // value that is taken is rewritten as "0.005000", so a stored "0.005" proves that nothing was
  // written.
  for (const Case c : {Case{"0.005", true, "0.005000"}, Case{"30", false, "0.005"}, Case{"25.4", true, "25.400000"},
                       Case{"0.00005", false, "0.005"}}) {
    // Every case starts from the same profile and an empty message list; otherwise values and
    // messages of the case before could satisfy the checks.
    WriteProfileString("DXFIn", "DefLine", "0.005");
    WriteProfileInt("DXFIn", "Mode", 0);
    WriteProfileInt("DXFIn", "IgnoreHatch", 0);
    host_.shown.clear();
    bool stayed = false;
    host_.dialogScripts.push_back({res::IDD_DXFADVANCED, [&](ui::HeadlessDialog& d) {
      EXPECT_EQ(d.GetText(res::IDC_DXFADV_RECTRATIO), "6.0");
      d.Type(res::IDC_DXFADV_DEFLINE, c.typed);
      d.Click(res::IDC_DXFADV_IGNOREHATCH);
      // The third mode button is stored as 2, since the profile counts the modes from 0.
      d.Click(res::IDC_DXFADV_MODE3);
      d.Click(ui::IDOK);
      stayed = !d.Ended();
    }});
    CDXFAdvanced dlg;
    // When the script returns with the dialog still open, the result is IDCANCEL; that is the
    // outcome of a refused width.
    EXPECT_EQ(dlg.DoModal(), c.taken ? ui::IDOK : ui::IDCANCEL) << c.typed;
    EXPECT_EQ(stayed, !c.taken) << c.typed;
    EXPECT_EQ(GetProfileString("DXFIn", "DefLine", ""), c.stored) << c.typed;
    if (!c.taken) {
      EXPECT_TRUE(Shown("Please enter a number between 0.0001 and 25.4.")) << c.typed;
    }
    // A refused width holds back the other options too, though they were valid: either all are
    // written or none.
    EXPECT_EQ(GetProfileInt("DXFIn", "Mode", -1), c.taken ? 2 : 0) << c.typed;
    EXPECT_EQ(GetProfileInt("DXFIn", "IgnoreHatch", -1), c.taken ? 1 : 0) << c.typed;
  }
}

// The text options write their values on their own OK, so cancelling the parent afterwards cannot
// undo them. The "none" defaults tell a key that was never written from one written as empty or
// zero.
TEST_F(DxfDialogsTest, AdvancedCancelKeepsWhatTextOptionsWrote) {
  host_.dialogScripts.push_back({res::IDD_DXFADVANCED, [](ui::HeadlessDialog& d) {
    d.Click(res::IDC_DXFADV_FLOATZERO);
    d.Type(res::IDC_DXFADV_DEFLINE, "0.02");
    d.Click(res::IDC_DXFADV_TEXTOPTIONS);
    d.Click(ui::IDCANCEL);
  }});
  host_.dialogScripts.push_back({res::IDD_DXFTEXT, [](ui::HeadlessDialog& t) {
    t.Type(res::IDC_DXFTEXT_TEXTRATIO, "12");
    t.Click(ui::IDOK);
  }});
  CDXFAdvanced dlg;
  EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
  EXPECT_EQ(GetProfileString("DXFIn", "TextRatio", ""), "12");
  EXPECT_EQ(GetProfileString("DXFIn", "DefLine", "none"), "none");
  EXPECT_EQ(GetProfileString("DXFIn", "FloatZero", "none"), "none");
}

// ---- The layer merge ----

// Runs CLayerMerge with `act`; the composite dialog answers with `compos`.
std::vector<std::string> RunMerge(ui::HeadlessHost& host, const std::vector<std::string>& in,
                                  const std::function<void(ui::HeadlessDialog&)>& act) {
  CLayerMerge dlg;
  for (const char* n : {"A", "B", "C", "D", "E"}) dlg.m_astrDxfLayers.push_back(n);
  // Entries count from 1, in step with the numbers on the dialog's rows, so definition i goes into
  // slot i + 1 and the reading loop below starts at 1. Names and definitions share the index and
  // have to be filled together.
  for (size_t i = 0; i < in.size(); ++i) {
    dlg.m_astrDefinitions[i + 1] = in[i];
    dlg.m_astrNames[i + 1] = DxfMergeDefinition::NameOf(in[i]);
  }
  host.dialogScripts.push_back({res::IDD_LAYERMERGE, act});
  std::vector<std::string> out;
  // A result of its own for Cancel, because an empty list already means OK without any definition.
  if (dlg.DoModal() != ui::IDOK) return {"cancelled"};
  for (size_t e = 1; e < dlg.m_astrDefinitions.size(); ++e)
    if (!dlg.m_astrDefinitions[e].empty()) out.push_back(dlg.m_astrDefinitions[e]);
  return out;
}

// A name alone is not carried into the result, because an entry counts only once it has a
// definition. Changing the name of a defined entry rewrites its first field and leaves the members
// alone, without the composite dialog being opened.
TEST_F(DxfDialogsTest, MergeNameWithoutDefinitionIsLostAndRenameKeepsTheRest) {
  const auto out = RunMerge(host_, {"ONE,0,A,0,0.0,B,1,0.005", "TWO,1,C,0,0.0"}, [](ui::HeadlessDialog& d) {
    EXPECT_EQ(d.GetText(res::IDC_LAYERMERGE_NAME[0]), "ONE");
    EXPECT_EQ(d.GetText(res::IDC_LAYERMERGE_NAME[1]), "TWO");
    d.Type(res::IDC_LAYERMERGE_NAME[2], "NEVER");  // no Composite Merge for it
    d.Type(res::IDC_LAYERMERGE_NAME[0], "FIRST");
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(out, (std::vector<std::string>{"FIRST,0,A,0,0.0,B,1,0.005", "TWO,1,C,0,0.0"}));
}

TEST_F(DxfDialogsTest, MergeScrollsToEntries41To50) {
  std::vector<std::string> buttons;
  RunMerge(host_, {}, [&](ui::HeadlessDialog& d) {
    d.Type(res::IDC_LAYERMERGE_NAME[9], "TEN");
    // The scroll position is the number of entries above the first row: at 40 the ten rows show 41
    // to 50. That is the end, so the page down that follows must change nothing.
    d.Scroll(res::IDC_LAYERMERGE_SCROLL, 40);
    for (int k = 0; k < 10; ++k) buttons.push_back(d.GetText(res::IDC_LAYERMERGE_ROW[k]));
    d.ScrollStep(res::IDC_LAYERMERGE_SCROLL, ui::ScrollCode::kPageDown);
    EXPECT_EQ(d.GetText(res::IDC_LAYERMERGE_ROW[0]), "41");
    // Four page steps and a line step have to cover the 40 entries back and stop at entry 1.
    d.ScrollStep(res::IDC_LAYERMERGE_SCROLL, ui::ScrollCode::kPageUp);
    d.ScrollStep(res::IDC_LAYERMERGE_SCROLL, ui::ScrollCode::kPageUp);
    d.ScrollStep(res::IDC_LAYERMERGE_SCROLL, ui::ScrollCode::kPageUp);
    d.ScrollStep(res::IDC_LAYERMERGE_SCROLL, ui::ScrollCode::kPageUp);
    d.ScrollStep(res::IDC_LAYERMERGE_SCROLL, ui::ScrollCode::kLineUp);
    EXPECT_EQ(d.GetText(res::IDC_LAYERMERGE_ROW[0]), "1");
    // The same edit control showed entry 50 in between, so "TEN" can only come back if names are
    // kept by entry and not by control.
    EXPECT_EQ(d.GetText(res::IDC_LAYERMERGE_NAME[9]), "TEN");
  });
  std::vector<std::string> expected;
  for (int e = 41; e <= 50; ++e) expected.push_back(std::to_string(e));
  EXPECT_EQ(buttons, expected);
}

// Gaps between the rows are not stored: only filled rows become members, so rows 2 and 5 come back
// as 1 and 2, and the row after them is empty.
TEST_F(DxfDialogsTest, MergeRowsTwoAndFiveReadBackAsRowsOneAndTwo) {
  std::vector<std::string> rowsOnReopen;
  std::vector<int> clearOnReopen;
  host_.dialogScripts.push_back({res::IDD_LAYERCOMPOS, [](ui::HeadlessDialog& c) {
    EXPECT_EQ(c.GetText(res::IDC_COMPOS_NAME), "NEW");
    // Item 0 of the layer list is empty, which makes A item 1, B item 2 and D item 4.
    c.Select(res::IDC_COMPOS_LAYER[1], 2);  // row 2: B
    c.Click(res::IDC_COMPOS_CLEAR[1]);
    c.Type(res::IDC_COMPOS_SPREAD[1], "0.002");
    c.Select(res::IDC_COMPOS_LAYER[4], 4);  // row 5: D
    c.Click(ui::IDOK);
  }});
  // The second script for the same dialog is used when the row button is clicked again, so it sees
  // what the first one stored.
  host_.dialogScripts.push_back({res::IDD_LAYERCOMPOS, [&](ui::HeadlessDialog& c) {
    for (int k = 0; k < 3; ++k) rowsOnReopen.push_back(c.GetText(res::IDC_COMPOS_LAYER[k]));
    for (int k = 0; k < 2; ++k) clearOnReopen.push_back(c.GetText(res::IDC_COMPOS_CLEAR[k]) == "Clear");
    c.Click(ui::IDCANCEL);
  }});
  const auto out = RunMerge(host_, {"KEEP,0,E,0,0.0"}, [](ui::HeadlessDialog& d) {
    d.Type(res::IDC_LAYERMERGE_NAME[1], "NEW");
    d.Click(res::IDC_LAYERMERGE_ROW[1]);
    EXPECT_EQ(d.GetText(res::IDC_LAYERMERGE_NAME[1]), "NEW");
    d.Click(res::IDC_LAYERMERGE_ROW[1]);  // reopened: Cancel changes nothing
    d.Click(ui::IDOK);
  });
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0], "KEEP,0,E,0,0.0");
  // The text is checked only up to the first digit of the spread; the parsed members below settle
  // the rest.
  EXPECT_EQ(out[1].substr(0, 12), "NEW,0,B,1,0.");
  const DxfMergeDefinition def = DxfMergeDefinition::Parse(out[1]);
  ASSERT_EQ(def.m_aMembers.size(), 2u);
  EXPECT_EQ(def.m_aMembers[0].m_strSpread, "0.002");
  EXPECT_EQ(def.m_aMembers[1].m_strLayer, "D");
  EXPECT_EQ(def.m_aMembers[1].m_cClear, '0');
  EXPECT_EQ(rowsOnReopen, (std::vector<std::string>{"B", "D", ""}));
  EXPECT_EQ(clearOnReopen, (std::vector<int>{1, 0}));
}

// ---- The wizard ----

TEST_F(DxfDialogsTest, WizardTypeTwoPresetsEveryLayerInTableOrder) {
  // Both values differ from the ones the wizard sets, so finding "0.005" and "6.0" afterwards
  // shows that it wrote them and did not merely leave them.
  WriteProfileString("DXFIn", "DefLine", "0.02");
  WriteProfileString("DXFIn", "RectRatio", "3.0");
  ASSERT_TRUE(importer_->OpenDrawing(Write(LinesOn({"Z", "M", "A"}))));
  host_.dialogScripts.push_back({res::IDD_DXFWIZARD, [](ui::HeadlessDialog& d) {
    EXPECT_EQ(d.GetCheck(res::IDC_DXFWIZ_TYPE[3]), 1);  // the default kind
    d.Click(res::IDC_DXFWIZ_TYPE[2]);
    d.Select(res::IDC_DXFWIZ_UNITS, 1);
    // The click switches filling off, which is why the profile holds 0 below.
    d.Click(res::IDC_DXFWIZ_FILL);
    d.Click(ui::IDOK);
  }});
  CDxfWizard wiz(*importer_);
  ASSERT_EQ(wiz.DoModal(), ui::IDOK);
  const DxfImportSelection sel = wiz.Selection();
  // The wizard keeps the order of the drawing's layer table with "0" in front, unlike the import
  // dialog, which sorts. Flags and rows follow the same order.
  EXPECT_EQ(sel.m_astrLayerNames, (std::vector<std::string>{"0", "Z", "M", "A"}));
  EXPECT_EQ(sel.m_astrLayerFlags, (std::vector<std::string>(4, "ON")));
  EXPECT_EQ(sel.m_astrLayerRows, (std::vector<std::string>(4, "1,1,0,1,0")));
  EXPECT_TRUE(sel.m_astrMergeDefinitions.empty());
  EXPECT_EQ(sel.m_nUnits, 1);
  EXPECT_EQ(GetProfileString("DXFIn", "DefLine", ""), "0.005");
  EXPECT_EQ(GetProfileString("DXFIn", "RectRatio", ""), "6.0");
  EXPECT_EQ(GetProfileInt("DXFIn", "Fill", -1), 0);
  EXPECT_EQ(GetProfileInt("DXFWiz", "Type", -1), 2);
  EXPECT_EQ(GetProfileInt("DXFWiz", "Units", -1), 1);
  // The preset belongs to the wizard type and is given to every layer alike: type 2 is the row
  // already seen in the selection above. Type 4 skips the wizard's presets and so is not in this
  // table.
  const char* const rows[4] = {"0,0,0,1,0", "1,0,0,1,0", "1,1,0,1,0", "0,0,0,0,0"};
  for (int t = 0; t < 4; ++t) EXPECT_EQ(CDxfWizard::PresetRow(t).Format(), rows[t]);
}

// ---- The whole command ----

TEST_F(DxfDialogsTest, CommandWithWizardHiddenNeverShowsIt) {
  WriteProfileInt("DXFIn", "Wizard", 1);
  AnswerFile(Write(LinesOn({"A"})));
  host_.dialogScripts.push_back({res::IDD_OPENDXF, [](ui::HeadlessDialog& d) { d.Click(ui::IDOK); }});
  EXPECT_EQ(OnImportDxfDwg(*importer_), 1);
  EXPECT_EQ(CountDialogs(res::IDD_DXFWIZARD), 0);
  EXPECT_EQ(CountDialogs(res::IDD_OPENDXF), 1);
  EXPECT_EQ(host_.fileRequests.front().filter, "DXF/DWG File (*.dxf;*.dwg) |*.dxf;*.dwg||");
  // Painting is suspended during the command and must be released by the time it returns, on
  // success here and on Cancel in the next test.
  EXPECT_EQ(doc_->m_bPaintSuspended, 0);
}

// The first call has no file answer queued, which the host treats as Cancel. Each later call gets
// one step further, so every exit of the command is taken once.
TEST_F(DxfDialogsTest, CommandCancelledAtEachStepImportsNothing) {
  // The file dialog, then the wizard, then the import dialog cancelled.
  EXPECT_EQ(OnImportDxfDwg(*importer_), 0);
  AnswerFile(Write(LinesOn({"A"})));
  host_.dialogScripts.push_back({res::IDD_DXFWIZARD, [](ui::HeadlessDialog& d) { d.Click(ui::IDCANCEL); }});
  EXPECT_EQ(OnImportDxfDwg(*importer_), 0);
  EXPECT_EQ(CountDialogs(res::IDD_OPENDXF), 0);
  AnswerFile(Write(LinesOn({"A"})));
  host_.dialogScripts.push_back({res::IDD_DXFWIZARD, [](ui::HeadlessDialog& d) {
    d.Click(res::IDC_DXFWIZ_TYPE[4]);
    d.Click(ui::IDOK);
  }});
  host_.dialogScripts.push_back({res::IDD_OPENDXF, [](ui::HeadlessDialog& d) { d.Click(ui::IDCANCEL); }});
  EXPECT_EQ(OnImportDxfDwg(*importer_), 0);
  EXPECT_EQ(doc_->GetFirstBeamPosition(), nullptr);
  // A cancelled command also has to close the drawing it opened.
  EXPECT_FALSE(importer_->Drawing().IsOpen());
  EXPECT_EQ(doc_->m_bPaintSuspended, 0);
}

TEST_F(DxfDialogsTest, SkipWizardLeadsToTheDialogAndIsRemembered) {
  WriteProfileString("DXFIn", "DefLine", "0.02");
  AnswerFile(Write(LinesOn({"A"})));
  host_.dialogScripts.push_back({res::IDD_DXFWIZARD, [](ui::HeadlessDialog& d) {
    d.Click(res::IDC_DXFWIZ_TYPE[4]);
    d.Click(ui::IDOK);
  }});
  host_.dialogScripts.push_back({res::IDD_OPENDXF, [](ui::HeadlessDialog& d) { d.Click(ui::IDOK); }});
  EXPECT_EQ(OnImportDxfDwg(*importer_), 1);
  EXPECT_EQ(CountDialogs(res::IDD_OPENDXF), 1);
  EXPECT_EQ(GetProfileString("DXFIn", "DefLine", ""), "0.02") << "Skip writes only the wizard's keys";
  EXPECT_EQ(GetProfileInt("DXFWiz", "Type", -1), 4);
  // The next import opens the wizard on Skip Wizard.
  AnswerFile(Write(LinesOn({"A"}), "u.dxf"));
  // Starts at -1 so that a wizard that never opened fails the check in its own way and is not
  // taken for an unchecked button.
  int skipChecked = -1;
  host_.dialogScripts.push_back({res::IDD_DXFWIZARD, [&](ui::HeadlessDialog& d) {
    skipChecked = d.GetCheck(res::IDC_DXFWIZ_TYPE[4]);
    d.Click(ui::IDCANCEL);
  }});
  OnImportDxfDwg(*importer_);
  EXPECT_EQ(skipChecked, 1);
}

TEST_F(DxfDialogsTest, WizardStopsAtTheFirstLayerWithoutAFreeOne) {
  // Only the names are filled in; a layer counts as used once it has one. With 49 taken, layer "0"
  // of the drawing uses up the last free one and there is none for "A".
  for (int i = 1; i <= 49; ++i) doc_->m_astrLayerName[static_cast<size_t>(i)] = StrFormat("USED%d", i);
  AnswerFile(Write(LinesOn({"A", "B"})));  // "0", "A", "B": two more than the one free layer
  host_.dialogScripts.push_back({res::IDD_DXFWIZARD, [](ui::HeadlessDialog& d) {
    d.Click(res::IDC_DXFWIZ_TYPE[0]);
    d.Click(ui::IDOK);
  }});
  EXPECT_EQ(OnImportDxfDwg(*importer_), 0);
  bool layerMessage = false;
  // Any message that mentions a layer will do, as the exact wording is not what this test is
  // about.
  for (const auto& s : host_.shown) layerMessage |= s.kind == "message" && s.text.find("layer") != std::string::npos;
  EXPECT_TRUE(layerMessage);
  // The import must not leave a part behind: even the layer that still found a place adds no
  // objects.
  EXPECT_EQ(doc_->GetFirstBeamPosition(), nullptr);
}

// The dialogs' road gives the objects RunDxfImport gives for the same
// selection: the wizard's type 2, and the import dialog with a layer off,
// a block bound to an aperture and a merge, into a document that held
// objects (the merging note answered Yes).
TEST_F(DxfDialogsTest, CommandObjectsEqualThoseOfTheSelectionRunHeadless) {
  Drawing drawing = LinesOn({"A", "B", "C"});
  drawing.blocks.push_back([](DxfBuilder& b) {
    dxfdrawing::Block(b, "PAD1", 0, 0, [](DxfBuilder& body) { body.G(0, "CIRCLE").G(8, "0").Point(10, 0, 0, 0).G(40, 0.02); });
  });
  // The old callback is copied first, because the new one calls it. Reaching for drawing.entities
  // inside the lambda would make it call itself.
  const auto lines = drawing.entities;
  drawing.entities = [lines](DxfBuilder& b) {
    lines(b);
    dxfdrawing::Insert(b, "A", "PAD1", 2.0, 2.0);
  };
  const std::string path = Write(drawing);

  // The wizard road.
  AnswerFile(path);
  host_.dialogScripts.push_back({res::IDD_DXFWIZARD, [](ui::HeadlessDialog& d) {
    d.Click(res::IDC_DXFWIZ_TYPE[2]);
    d.Click(ui::IDOK);
  }});
  DxfImportSelection used;
  // The command copies the selection it worked with into `used`, which is what makes the replay
  // below possible without any dialog.
  ASSERT_EQ(OnImportDxfDwg(*importer_, &used), 1);
  EXPECT_EQ(used.m_astrLayerRows, (std::vector<std::string>(4, "1,1,0,1,0")));
  auto other = NewDoc();
  {
    // The second importer works on its own document and opens the file afresh, so nothing the
    // first run left in importer_ can make the results agree.
    DxfImporter again(*other);
    again.m_strReportPath = importer_->m_strReportPath;
    ASSERT_TRUE(again.OpenDrawing(path));
    ASSERT_EQ(again.RunDxfImport(used, true), 1);
  }
  EXPECT_EQ(ObjectsText(*doc_), ObjectsText(*other));
  EXPECT_EQ(ObjectsText(*doc_).size(), 4u);  // three lines and the block's circle

  // The dialog road over a document with objects: the merge asks first.
  // The aperture table as it stands before: the comparison starts from it.
  auto third = NewDoc();
  // The compared text contains D-codes, and those are slots of this table. The first import has
  // already filled some of them, so the replay has to start from the same slots or it would number
  // its apertures differently.
  for (size_t i = 0; i < doc_->m_astrApertureShape.size(); ++i) {
    third->m_astrApertureShape[i] = doc_->m_astrApertureShape[i];
    third->m_pApertureSize[i] = doc_->m_pApertureSize[i];
    third->m_astrApertureDefinition[i] = doc_->m_astrApertureDefinition[i];
  }
  WriteProfileInt("DXFIn", "Wizard", 1);
  AnswerFile(path);
  host_.dialogScripts.push_back({res::IDD_OPENDXF, [](ui::HeadlessDialog& d) {
    // Rows are "0", "A", "B", "C", so row 2 is B.
    d.ClickCell(kGrid, 2, 0);  // B off
    d.Click(res::IDC_OPENDXF_APERTURES);
    d.Click(res::IDC_OPENDXF_MERGE);
    d.Click(ui::IDOK);
  }});
  host_.dialogScripts.push_back({res::IDD_APERTURES, [](ui::HeadlessDialog& a) {
    a.Select(res::IDC_APT_SHAPE[5], 7);  // D15 Round
    a.Type(res::IDC_APT_SIZE[5], "0.04:0.04");
    a.Type(res::IDC_APT_NAME[5], "PAD1");
    a.Click(ui::IDOK);
  }});
  host_.dialogScripts.push_back({res::IDD_LAYERMERGE, [](ui::HeadlessDialog& m) {
    m.Type(res::IDC_LAYERMERGE_NAME[0], "FILM");
    m.Click(res::IDC_LAYERMERGE_ROW[0]);
    m.Click(ui::IDOK);
  }});
  std::vector<std::string> offered;
  host_.dialogScripts.push_back({res::IDD_LAYERCOMPOS, [&](ui::HeadlessDialog& c) {
    // Only layers that are on can be merged: B was switched off before the merge dialog was opened
    // and is missing from the list. With the empty item first, A is item 2 and C item 3.
    for (int k = 0; k < c.GetCount(res::IDC_COMPOS_LAYER[0]); ++k) offered.push_back(c.GetItemText(res::IDC_COMPOS_LAYER[0], k));
    c.Select(res::IDC_COMPOS_LAYER[0], 2);  // A
    c.Select(res::IDC_COMPOS_LAYER[1], 3);  // C
    c.Click(res::IDC_COMPOS_CLEAR[1]);
    c.Click(ui::IDOK);
  }});
  // Agrees to delete the four objects of the wizard road, which a merge requires before it starts.
  host_.messageAnswers.push_back(ui::IDYES);
  ASSERT_EQ(OnImportDxfDwg(*importer_, &used), 1);
  EXPECT_EQ(offered, (std::vector<std::string>{"", "0", "A", "C"}));
  ASSERT_EQ(used.m_astrMergeDefinitions.size(), 1u);
  EXPECT_EQ(used.m_astrMergeDefinitions[0].substr(0, 13), "FILM,0,A,0,0.");
  EXPECT_EQ(used.m_astrLayerFlags, (std::vector<std::string>{"ON", "ON", "OFF", "ON"}));
  EXPECT_TRUE(Shown("DXF/DWG Import Merging Note: Data is Present\n\nTo Import DXF with Merging, an Empty database is "
                    "Required.\nDo you Wish to Delete Existing Contents?"));
  EXPECT_EQ(used.m_astrApertureBlocks, (std::vector<std::string>{"PAD1 - 5"}));
  // Slot 5 was filled by hand in the aperture dialog after the table had been copied. The
  // selection carries only the binding "PAD1 - 5", so shape, size and definition have to be
  // brought over for the replay.
  third->m_astrApertureShape[5] = doc_->m_astrApertureShape[5];
  third->m_pApertureSize[5] = doc_->m_pApertureSize[5];
  third->m_astrApertureDefinition[5] = doc_->m_astrApertureDefinition[5];
  {
    DxfImporter again(*third);
    again.m_strReportPath = importer_->m_strReportPath;
    ASSERT_TRUE(again.OpenDrawing(path));
    ASSERT_EQ(again.RunDxfImport(used), 1);
  }
  EXPECT_EQ(ObjectsText(*doc_), ObjectsText(*third));
  // A's line and PAD1 flashed as D15 (dark), C's line (clear), on the one composite.
  ASSERT_EQ(ObjectsText(*doc_).size(), 3u);
  int flashes = 0;
  for (POSITION p = doc_->GetFirstBeamPosition(); p;) flashes += doc_->GetNextBeam(p)->m_nDcode == 15;
  EXPECT_EQ(flashes, 1);
  EXPECT_EQ(doc_->m_astrLayerName[1], "FILM");
  // C is the second member, at index 1, and clear: 2*1+1 = 3. A leads as dark and stays on pass 0.
  EXPECT_EQ(doc_->m_anLayerLastPass[1], 3);
}

}  // namespace
}  // namespace dxfdialogstest
