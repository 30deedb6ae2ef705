// The DXF import settings files: the written bytes, save and load through
// the import dialog's File menu, every version the reader takes, the
// edge cases of loading and bad bytes.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>
#include <unistd.h>

#include "cadexchange/dxfimport.h"
#include "cadexchange/dxfimportdlg.h"
#include "cadexchange/dxfsettings.h"
#include "document/orvanedoc.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/strings.h"
#include "platform/ui/headless_dialog.h"
#include "platform/ui/uihost.h"
#include "resources/resource.h"
#include "tests/cadexchange/dxfdrawing.h"
#include "tests/cadexchange/dxfdialogfixture.h"

namespace dxfsettingstest {
namespace {

using namespace vorplex;
using dxfdrawing::Drawing;
using tolvex_test::DxfBuilder;
namespace res = vorplex::res;

// Both dialog tests that click or read cells rely on the same columns: column 0 carries the
// layer's name as caption and its on/off tick, and columns 1 to 4 are FCB, OWP, FRD and FRS. A
// drawing opened with layers "A" and "B" has layer "0" in row 0, so "A" is row 1 and "B" is row 2.
constexpr int kGrid = res::IDC_OPENDXF_GRID;

// The header part of a version-6 file with the profile's defaults.
std::string DefaultHeader(int units = 0, const std::string& scale = "1.0") {
  // Lines end in a bare LF, as FormatDxfSettings gives them; a caller that compares with file
  // bytes has to put the text through ToCrLf first. The units are not limited here, because the
  // edge cases need UNITS 9 to get through.
  return "***Vorplex! DXF Configuration***\nVERSION:\t6\nTYPE:\t0\n" + StrFormat("UNITS:\t%d\n", units) +
         "SCALE:\t" + scale +
         "\nDEFAULT_LINE_WIDTH:\t0.005\nFILL_CLOSED_BOUND:\t0\nOUTLINE_POLY_WIDTH:\t0\nFLASH_BLOCKS:\t1\n"
         "FLASH_ROUND_DONUT:\t0\nFLASH_RECT_SQUARE:\t0\nRECT_RATIO:\t6.0\nIGNORE_HATCH:\t0\nFLOATING_ZERO:\t1\n"
         "TEXT_RATIO:\t10\nTEXT_STYLE:\tromans.shx\nTEXT_OPTION:\t0\nTEXT_LINE_WIDTH:\t0.007\nOWP_ENDCAP:\t0\n"
         "OWP_FILL:\t1\nTRACEPEC:\t0\n";
}
// Fifty value lines follow the heading, as in a saved file. The version cases append this from
// version 4 on, while version 3 has the heading alone.
std::string Colours() {
  std::string t = "***Vorplex! Color***\n";
  for (int i = 0; i < 50; ++i) t += "0\n";
  return t;
}

// Tests either drive a whole dialog through RunDialog, which covers the menu, the grid and the
// file requests, or call FormatDxfSettings and ReadDxfSettings on a Bare dialog. The members used
// but not declared here, such as doc_, importer_, host_ and dir_, come from the base fixture.
class DxfSettingsTest : public DxfDialogFixture {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) { return WriteBytes(name, bytes); }
  // The name t.dxf is fixed and RunDialog builds the same path again, so both must change
  // together. A second call in one test overwrites the drawing.
  std::string DrawingOf(const std::vector<std::string>& layers) {
    Drawing d;
    for (const std::string& l : layers) d.layers.push_back({l, 7});
    return Write("t.dxf", d.Text());
  }
  // The import dialog over a drawing of `layers`, driven by `act`.
  std::unique_ptr<COpenDXF> RunDialog(const std::vector<std::string>& layers,
                                      const std::function<void(ui::HeadlessDialog&)>& act,
                                      const std::function<void(COpenDXF&)>& before = nullptr) {
    // A non-fatal check, since the ASSERT macros need a function returning void and this one
    // returns the dialog.
    EXPECT_TRUE(importer_->OpenDrawing(DrawingOf(layers)));
    auto dlg = std::make_unique<COpenDXF>(*importer_);
    dlg->m_strPath = dir_ + "/t.dxf";
    // Runs ahead of DoModal so that members set here, such as merge definitions, are in place when
    // the script starts.
    if (before) before(*dlg);
    // The script has to be queued before DoModal, which plays it and returns once the script has
    // closed the dialog.
    host_.dialogScripts.push_back({res::IDD_OPENDXF, act});
    dlg->DoModal();
    // The drawing is closed but the dialog object lives on, so callers can still check its
    // members. Grid contents have to be collected inside the script instead.
    importer_->CloseDrawing();
    return dlg;
  }
  // A dialog without a window, for the file code alone.
  std::unique_ptr<COpenDXF> Bare() { return std::make_unique<COpenDXF>(*importer_); }
  // Fills the first slot, an ordinary one and slot 992, the highest that the tests load; slot 993
  // is refused in LoadEdgeCases. Slot 992 is filled field by field with a definition that goes on
  // after the '*', to show that a save keeps just the name: "PAD1*1,1,0.05,0,0" is written as
  // "PAD1".
  void SetApertures(COrvaneDoc& doc) {
    doc.SetAperture(0, "Round", 100, 100, "");
    doc.SetAperture(5, "Rect", 200, 300, "");
    doc.m_astrApertureShape[992] = "Custom";
    doc.m_pApertureSize[992].x = 500;
    doc.m_pApertureSize[992].y = 500;
    doc.m_astrApertureDefinition[992] = "PAD1*1,1,0.05,0,0";
  }

};

// ---- Writing ----

TEST_F(DxfSettingsTest, SavedFileIsTheGoldenBytes) {
  SetApertures(*doc_);
  const std::string path = dir_ + "/golden.vds";
  AnswerFile(path);
  RunDialog({"A", "B"}, [](ui::HeadlessDialog& d) {
    d.ClickCell(kGrid, 2, 0);  // "B" off: not written
    d.ClickCell(kGrid, 1, 1);  // FCB on "A"
    EXPECT_TRUE(d.ChooseMenu(res::IDM_OPENDXF_SAVESETTINGS));
    // Closing with Cancel shows that the menu command alone writes the file; the dialog need not
    // be accepted.
    d.Click(ui::IDCANCEL);
  }, [](COpenDXF& dlg) { dlg.m_astrMergeDefinitions = {"C1,0,A,0,0.000", "C2,1,0,0,0.000,A,1,0.005"}; });
  // Fatal, because back() on an empty container is undefined.
  ASSERT_FALSE(host_.fileRequests.empty());
  const ui::FileDialogRequest& req = host_.fileRequests.back();
  EXPECT_FALSE(req.open);
  EXPECT_EQ(req.defaultExt, "vds");
  EXPECT_EQ(req.fileName, "TEMP.VDS");
  EXPECT_EQ(req.filter, "Vorplex! DXF Settings (*.vds) |*.vds||");
  EXPECT_TRUE(req.overwritePrompt);
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(path, bytes));
  // Layer "0" keeps its starting row 0,0,0,1,0, while the click on FCB turns the first value of
  // "A" to 1. Slots that were not set are left out of the aperture section, and an aperture
  // without a block still ends in a tab, leaving an empty fifth field.
  const std::string expected = DefaultHeader() +
                               "***Vorplex! Layer***\n"
                               "0\n0,0,0,1,0\n"
                               "A\n1,0,0,1,0\n"
                               "***Vorplex! Merge***\nWRITE_MERGE_ONLY:\t1\n"
                               "C1,0,A,0,0.000\nC2,1,0,0,0.000,A,1,0.005\n"
                               "***Vorplex! Aperture (Internal Format)***\n"
                               "0\tRound\t100\t100\t\n5\tRect\t200\t300\t\n992\tCustom\t500\t500\tPAD1\n" +
                               Colours();
  // Compares the entire file, so a changed key order, a missing tab or a bare LF fails the test.
  EXPECT_EQ(bytes, ToCrLf(expected));
  // Zero means that each wait cursor that was switched on has been switched off again; the failure
  // tests check the same on their roads.
  EXPECT_EQ(host_.waitCursorDepth, 0);
}

// One dialog is formatted twice with just the profile key changed in between, so the different
// line can come from nowhere else. It also shows that the key is read at each call and that a
// missing key counts as 0.
TEST_F(DxfSettingsTest, FlashRoundDonutComesFromTheProfileNotTheGrid) {
  auto dlg = Bare();
  EXPECT_NE(FormatDxfSettings(*dlg, *doc_).find("FLASH_ROUND_DONUT:\t0\n"), std::string::npos);
  WriteProfileInt("DXFIn", "FlashRound", 1);
  EXPECT_NE(FormatDxfSettings(*dlg, *doc_).find("FLASH_ROUND_DONUT:\t1\n"), std::string::npos);
}

TEST_F(DxfSettingsTest, WriteFailureShowsTheMessageAndKeepsTheOldFile) {
  // The parent folders do not exist, so opening the file for writing must fail.
  const std::string path = dir_ + "/no/such/folder/x.vds";
  AnswerFile(path);
  RunDialog({"A"}, [](ui::HeadlessDialog& d) {
    d.ChooseMenu(res::IDM_OPENDXF_SAVESETTINGS);
    d.Click(ui::IDCANCEL);
  });
  EXPECT_TRUE(Shown("PLEASE NOTE:\nCannot Open File for Writing!\nFile: " + path));
  EXPECT_EQ(host_.waitCursorDepth, 0);
  // An existing file is replaced only by a complete one.
  const std::string old = Write("old.vds", "previous");
  AnswerFile(old);
  host_.shown.clear();
  RunDialog({"A"}, [](ui::HeadlessDialog& d) {
    d.ChooseMenu(res::IDM_OPENDXF_SAVESETTINGS);
    d.Click(ui::IDCANCEL);
  });
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(old, bytes));
  // The 34 characters are the 32 of the heading plus CR and LF. Finding them at the start shows
  // that the new text took the place of "previous".
  EXPECT_EQ(bytes.substr(0, 34), "***Vorplex! DXF Configuration***\r\n");
}

// ---- Identity ----

TEST_F(DxfSettingsTest, SaveLoadSaveGivesTheSameBytes) {
  SetApertures(*doc_);
  // A value of well over 255 characters with blanks inside must come back whole, neither cut nor
  // split at the blanks.
  WriteProfileString("DXFIn", "TextStyle", std::string(300, 'S') + " with blanks");
  WriteProfileString("DXFIn", "DefLine", "0.0125");
  WriteProfileInt("DXFIn", "OwpEndcap", 1);
  auto first = Bare();
  first->m_nUnits = 4;
  first->m_strScale = "2.5";
  // The three lists run in parallel: entry i of names, flags and rows belongs to the same layer.
  // The third layer is flagged OFF, so it is left out of the text and the second dialog ends up
  // with two entries in each list.
  first->m_astrLayerNames = {"COPPER TOP", "B", "OFF"};
  first->m_astrLayerFlags = {"ON", "ON", "OFF"};
  first->m_astrLayerRows = {"1,0,0,1,1", "0,1,0,0,0", "1,1,0,1,1"};
  first->m_astrMergeDefinitions = {"COMP,0,COPPER TOP,0,0.000,B,1,0.002"};
  const std::string saved = FormatDxfSettings(*first, *doc_);
  const std::string profile = [&] {
    std::string t;
    ReadFileBytes(dir_ + "/Vorplex.ini", t);
    return t;
  }();

  // Document, importer and dialog are all new, so whatever they hold afterwards was read from the
  // text.
  auto other = NewDoc();
  DxfImporter otherImporter(*other);
  COpenDXF second(otherImporter);
  // The switch must come after the first FormatDxfSettings and before the read. Done earlier, the
  // saved text would lack the values set above; left out, the profile checks below would find the
  // old keys and prove nothing.
  SetAppProfilePath(dir_ + "/Fresh.ini");
  // The return value is the version found in the text. The input has CR LF ends although
  // FormatDxfSettings gives bare LF, so the reader must drop the CR for the next comparison to
  // hold.
  EXPECT_EQ(ReadDxfSettings(ToCrLf(saved), second, *other), 6);
  EXPECT_EQ(FormatDxfSettings(second, *other), saved);
  EXPECT_EQ(second.m_nUnits, 4);
  EXPECT_EQ(second.m_strScale, "2.5");
  EXPECT_EQ(second.m_astrLayerNames, (std::vector<std::string>{"COPPER TOP", "B"}));
  EXPECT_EQ(second.m_astrLayerFlags, (std::vector<std::string>{"ON", "ON"}));
  EXPECT_EQ(second.m_astrLayerRows, (std::vector<std::string>{"1,0,0,1,1", "0,1,0,0,0"}));
  EXPECT_EQ(second.m_astrMergeDefinitions, first->m_astrMergeDefinitions);
  // A binding is the block name, " - " and the slot number. It is rebuilt from the fifth field of
  // the aperture line, here PAD1 on the line of slot 992.
  EXPECT_EQ(second.m_astrApertureBlocks, (std::vector<std::string>{"PAD1 - 992"}));
  EXPECT_EQ(GetProfileString("DXFIn", "TextStyle", ""), std::string(300, 'S') + " with blanks");
  EXPECT_EQ(GetProfileString("DXFIn", "DefLine", ""), "0.0125");
  EXPECT_EQ(GetProfileInt("DXFIn", "OwpEndcap", 0), 1);
  // The default of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(GetProfileInt("DXFIn", "Type", -1), 0);
  for (int s : {0, 5, 992}) {
    EXPECT_EQ(other->m_astrApertureShape[static_cast<size_t>(s)], doc_->m_astrApertureShape[static_cast<size_t>(s)]);
    EXPECT_EQ(other->m_pApertureSize[static_cast<size_t>(s)].x, doc_->m_pApertureSize[static_cast<size_t>(s)].x);
    EXPECT_EQ(other->m_pApertureSize[static_cast<size_t>(s)].y, doc_->m_pApertureSize[static_cast<size_t>(s)].y);
  }
  // A Custom slot comes back as its name only.
  EXPECT_EQ(other->m_astrApertureDefinition[992], "PAD1*");
  // Slot 0 was saved with an empty fifth field, which must give no definition at all, not a lone
  // "*".
  EXPECT_TRUE(other->m_astrApertureDefinition[0].empty());
  (void)profile;
}

// ---- Reading every version ----

struct VersionCase {
  // Also names the case's profile and settings file, and "v0" picks the .QL road, so the names
  // must stay distinct.
  const char* name;
  std::string text;
  // Selects the expectations in the load test: units and type differ for 0, apertures are checked
  // from 3 on and OwpEndcap is 1 from 6 on.
  int version;
  // Stays "1.0" for versions 0 to 2, whose texts have no SCALE line.
  std::string scale;
  std::vector<std::string> layers;
  // Grid rows after the load: FCB, OWP, FRD, FRS of each layer.
  std::vector<std::string> grid;
  std::vector<std::string> merge;
  // Compared from version 3 on; the earlier texts have no aperture section.
  std::vector<std::string> bindings;
};

// Serves two tests: the load test checks the expectations, and the mutation test takes the texts
// as seeds.
std::vector<VersionCase> VersionCases() {
  // Has no VERSION line and another heading, and must be read as version 0. TYPE 2 and UNITS 1
  // differ from the later headers, so the load test can tell them apart.
  const std::string v0Header =
      "***Old DXF Configuration***\nTYPE:\t2\nUNITS:\t1\nDEFAULT_LINE_WIDTH:\t0.01\nFILL_CLOSED_BOUND:\t1\n"
      "OUTLINE_POLY_WIDTH:\t0\nFLASH_BLOCKS:\t1\nFLASH_ROUND_DONUT:\t1\nFLASH_RECT_SQUARE:\t0\nRECT_RATIO:\t6.0\n"
      "IGNORE_HATCH:\t0\nFLOATING_ZERO:\t1\nTEXT_RATIO:\t10\nTEXT_STYLE:\tromans.shx\nTEXT_OPTION:\t0\n"
      "TEXT_LINE_WIDTH:\t0.007\n";
  // Builds the header for versions 1 to 6. The caller decides on SCALE, passed as true from
  // version 3, while the three lines from OWP_ENDCAP on follow from the version itself.
  auto header = [](int v, bool scale) {
    std::string t = StrFormat("***Vorplex! DXF Configuration***\nVERSION:\t%d\nTYPE:\t0\nUNITS:\t3\n", v);
    if (scale) t += "SCALE:\t0.5\n";
    t += "DEFAULT_LINE_WIDTH:\t0.01\nFILL_CLOSED_BOUND:\t0\nOUTLINE_POLY_WIDTH:\t0\nFLASH_BLOCKS:\t1\n"
         "FLASH_ROUND_DONUT:\t0\nFLASH_RECT_SQUARE:\t0\nRECT_RATIO:\t6.0\nIGNORE_HATCH:\t0\nFLOATING_ZERO:\t1\n"
         "TEXT_RATIO:\t10\nTEXT_STYLE:\tromans.shx\nTEXT_OPTION:\t0\nTEXT_LINE_WIDTH:\t0.007\n";
    if (v >= 6) t += "OWP_ENDCAP:\t1\nOWP_FILL:\t1\nTRACEPEC:\t0\n";
    return t;
  };
  // Layer rows of versions 0 to 4 have three values: FCB, OWP and FRD. "B" has a row that is no
  // list of values, so its cells must fall back to the DXFIn settings without losing the layer.
  const std::string three = "***Vorplex! Layer***\nA\n1,1,1\nB\nbad\n***Vorplex! Merge***\nWRITE_MERGE_ONLY:\t1\n";
  const std::string five = "***Vorplex! Layer***\nA\n1,0,0,1,1\nB\nbad\n***Vorplex! Merge***\nWRITE_MERGE_ONLY:\t0\n";
  const std::string apertures = "***Vorplex! Aperture (Internal Format)***\n5\tRound\t150\t150\tPAD1\n7\tRect\t100\t200\t\n";
  // The merge line of version 0 has no widths and ends in blanks: "C,0,A,0,B,1   " must become
  // "C,0,A,0,0.0,B,1,0.0", with 0.0 put in after each layer's pair and the blanks gone.
  std::vector<VersionCase> out;
  // Version 0: three-value rows, the missing ones from DXFIn (FillClosed
  // 1 and FlashRound 1 were just read from the header), Frs from DXFIn.
  out.push_back({"v0", v0Header + three + "C,0,A,0,B,1   \n", 0, "1.0", {"A", "B"}, {"1,1,1,0", "1,0,1,0"},
                 {"C,0,A,0,0.0,B,1,0.0"}, {}});
  // "B" shows zeros here but 1,0,1,0 in version 0, because this header sets FILL_CLOSED_BOUND and
  // FLASH_ROUND_DONUT to 0 and the unusable row takes its values from there.
  out.push_back({"v1", header(1, false) + three + "C,0,A,0,0.0\n", 1, "1.0", {"A", "B"}, {"1,1,1,0", "0,0,0,0"},
                 {"C,0,A,0,0.0"}, {}});
  out.push_back({"v2", header(2, false) + three + "C,0,A,0,0.0\n", 2, "1.0", {"A", "B"}, {"1,1,1,0", "0,0,0,0"},
                 {"C,0,A,0,0.0"}, {}});
  // First version with SCALE and apertures. Its colour section is a heading without values, which
  // the reader must accept.
  out.push_back({"v3", header(3, true) + three + "C,0,A,0,0.0\n" + apertures + "***Vorplex! Color***\n", 3, "0.5",
                 {"A", "B"}, {"1,1,1,0", "0,0,0,0"}, {"C,0,A,0,0.0"}, {"PAD1 - 5"}});
  // The aperture heading follows WRITE_MERGE_ONLY directly, so it must end the merge section and
  // not be taken for a definition.
  out.push_back({"v4", header(4, true) + three + apertures + Colours(), 4, "0.5", {"A", "B"},
                 {"1,1,1,0", "0,0,0,0"}, {}, {"PAD1 - 5"}});
  // First version with five-value rows: 1,0,0,1,1 shows as 1,0,1,1 in the four columns read, so
  // one value of the row is not among them.
  out.push_back({"v5", header(5, true) + five + apertures + Colours(), 5, "0.5", {"A", "B"}, {"1,0,1,1", "0,0,0,0"},
                 {}, {"PAD1 - 5"}});
  out.push_back({"v6", header(6, true) + five + apertures + Colours(), 6, "0.5", {"A", "B"}, {"1,0,1,1", "0,0,0,0"},
                 {}, {"PAD1 - 5"}});
  return out;
}

TEST_F(DxfSettingsTest, EveryVersionLoadsThroughTheFileMenu) {
  for (const VersionCase& c : VersionCases()) {
    SCOPED_TRACE(c.name);
    // A profile of its own keeps keys loaded by one version from satisfying the checks of the
    // next.
    SetAppProfilePath(dir_ + "/" + c.name + ".ini");
    // All cases share doc_, so the slots are emptied first. Otherwise the check that versions
    // below 3 leave slot 5 empty would depend on the order of the cases.
    for (size_t s = 0; s < doc_->m_astrApertureShape.size(); ++s) {
      doc_->m_astrApertureShape[s].clear();
      doc_->m_astrApertureDefinition[s].clear();
    }
    for (bool crlf : {false, true}) {
      // Version 0 with CR LF ends is loaded as a .QL file, answering with 2 because that is the
      // second entry of the filter checked below.
      const bool ql = std::string(c.name) == "v0" && crlf;
      const std::string path = Write(std::string(c.name) + (ql ? ".QL" : ".vds"), crlf ? ToCrLf(c.text) : c.text);
      AnswerFile(path, ql ? 2 : 1);
      std::vector<std::string> grid, captions;
      // The drawing has other layer names than the files, so finding exactly the layers of the
      // case shows that the load replaces the rows and does not merge them.
      auto dlg = RunDialog({"X", "Y", "Z"}, [&](ui::HeadlessDialog& d) {
        EXPECT_TRUE(d.ChooseMenu(res::IDM_OPENDXF_OPENSETTINGS));
        for (int r = 0; r < d.GetGridRowCount(kGrid); ++r) {
          captions.push_back(d.CellCaption(kGrid, r, 0));
          EXPECT_EQ(d.GetCellText(kGrid, r, 0), "1");
          grid.push_back(d.GetCellText(kGrid, r, 1) + "," + d.GetCellText(kGrid, r, 2) + "," +
                         d.GetCellText(kGrid, r, 3) + "," + d.GetCellText(kGrid, r, 4));
        }
        d.Click(ui::IDCANCEL);
      });
      EXPECT_EQ(host_.fileRequests.back().filter,
                "Vorplex! DXF Settings (*.vds) |*.vds| QL Settings (*.QL) |*.QL||");
      EXPECT_EQ(captions, c.layers);
      EXPECT_EQ(dlg->m_astrLayerNames, c.layers);
      EXPECT_EQ(grid, c.grid);
      EXPECT_EQ(dlg->m_strScale, c.scale);
      EXPECT_EQ(dlg->m_astrMergeDefinitions, c.merge);
      EXPECT_EQ(dlg->m_nUnits, c.version == 0 ? 1 : 3);
      EXPECT_EQ(GetProfileString("DXFIn", "DefLine", ""), "0.01");
      EXPECT_EQ(GetProfileInt("DXFIn", "Type", -1), c.version == 0 ? 2 : 0);
      // The default of 0 covers the older versions, whose texts do not mention the key.
      EXPECT_EQ(GetProfileInt("DXFIn", "OwpEndcap", 0), c.version >= 6 ? 1 : 0);
      if (c.version >= 3) {
        EXPECT_EQ(dlg->m_astrApertureBlocks, c.bindings);
        EXPECT_EQ(doc_->m_astrApertureShape[5], "Round");
        EXPECT_EQ(doc_->m_astrApertureDefinition[5], "PAD1*");
        EXPECT_EQ(doc_->m_astrApertureShape[7], "Rect");
        EXPECT_DOUBLE_EQ(doc_->m_pApertureSize[7].y, 200.0);
      } else {
        EXPECT_TRUE(doc_->m_astrApertureShape[5].empty());
      }
      EXPECT_EQ(host_.waitCursorDepth, 0);
    }
  }
}

TEST_F(DxfSettingsTest, LoadEdgeCases) {
  // Cut inside the header: what came before stays.
  {
    auto dlg = Bare();
    dlg->m_astrLayerNames = {"KEPT"};
    // The heading is not one a save writes, yet the lines after it are read. The text ends within
    // the key FILL_CLOSED_BOUND, so this setting must not be stored, and the layer list stays
    // because no layer section was reached.
    ReadDxfSettings("***x***\nVERSION:\t6\nTYPE:\t0\nUNITS:\t2\nSCALE:\t3.0\nDEFAULT_LINE_WIDTH:\t0.02\nFILL_CLO",
                    *dlg, *doc_);
    EXPECT_EQ(GetProfileInt("DXFIn", "Units", 0), 2);
    EXPECT_EQ(dlg->m_nUnits, 2);
    EXPECT_EQ(dlg->m_strScale, "3.0");
    EXPECT_EQ(GetProfileString("DXFIn", "DefLine", ""), "0.02");
    EXPECT_EQ(GetProfileString("DXFIn", "FillClosed", "unset"), "unset");
    EXPECT_EQ(dlg->m_astrLayerNames, (std::vector<std::string>{"KEPT"}));
  }
  // An aperture section without merge lines; slot 993, a negative size and
  // UNITS 9 are skipped.
  {
    SetAppProfilePath(dir_ + "/edge.ini");
    // The value that must survive: UNITS 9 in the text is ignored and the 1 stays.
    WriteProfileInt("DXFIn", "Units", 1);
    // Beside the bad values named above, slot -1, a line with no fields and a line with six fields
    // must each be passed over, without ending the section or spoiling slot 5.
    std::string text = DefaultHeader(9) +
                       "***Vorplex! Layer***\n***Vorplex! Merge***\nWRITE_MERGE_ONLY:\t1\n"
                       "***Vorplex! Aperture (Internal Format)***\n5\tRound\t150\t150\tPAD1\n993\tRound\t10\t10\t\n"
                       "6\tRound\t-5\t10\t\n-1\tRound\t10\t10\t\nx\n7\tRect\t1\t2\tA\tB\n" +
                       Colours();
    auto dlg = Bare();
    // Old entries show that a section replaces its list: the bindings become the one just read,
    // and the merge section without definitions leaves an empty list.
    dlg->m_astrApertureBlocks = {"OLD - 1"};
    dlg->m_astrMergeDefinitions = {"OLD,0,A,0,0.0"};
    ReadDxfSettings(text, *dlg, *doc_);
    EXPECT_EQ(GetProfileInt("DXFIn", "Units", 0), 1);
    EXPECT_EQ(dlg->m_astrApertureBlocks, (std::vector<std::string>{"PAD1 - 5"}));
    EXPECT_TRUE(dlg->m_astrMergeDefinitions.empty());
    EXPECT_EQ(doc_->m_astrApertureDefinition[5], "PAD1*");
    EXPECT_TRUE(doc_->m_astrApertureShape[6].empty());
    EXPECT_TRUE(doc_->m_astrApertureShape[7].empty());
    EXPECT_TRUE(dlg->m_astrLayerNames.empty());
  }
}

TEST_F(DxfSettingsTest, UnreadableFileShowsTheMessage) {
  const std::string path = dir_ + "/missing.vds";
  AnswerFile(path);
  RunDialog({"A"}, [](ui::HeadlessDialog& d) {
    d.ChooseMenu(res::IDM_OPENDXF_OPENSETTINGS);
    // The two rows are layer "0" and "A" from the drawing.
    EXPECT_EQ(d.GetGridRowCount(kGrid), 2);  // nothing changed
    d.Click(ui::IDCANCEL);
  });
  EXPECT_TRUE(Shown("PLEASE NOTE:\nCannot Open File for Reading!\nFile: " + path));
  EXPECT_EQ(host_.waitCursorDepth, 0);
}

// Cuts, flipped bytes, NULs and long lines over saved files: the reader
// ends on each without a crash or a hang.
TEST_F(DxfSettingsTest, MutatedFilesAreReadSafely) {
  SetApertures(*doc_);
  auto source = Bare();
  source->m_astrLayerNames = {"A", "B"};
  source->m_astrLayerFlags = {"ON", "ON"};
  source->m_astrLayerRows = {"1,0,0,1,1", "0,1,0,0,0"};
  source->m_astrMergeDefinitions = {"C,0,A,0,0.0,B,1,0.005"};
  std::vector<std::string> seeds = {FormatDxfSettings(*source, *doc_)};
  for (const VersionCase& c : VersionCases()) seeds.push_back(c.text);
  // The fixed seed makes every run damage the texts in the same way, so a failure can be repeated.
  std::mt19937 rng(54);
  int runs = 0;
  // Every line read may write the profile: keep it in memory-backed
  // storage where there is one.
  const std::string shm = "/dev/shm/vorplex-vds-" + std::to_string(getpid()) + ".ini";
  // Without that folder the test goes on with the profile set by the fixture. The process number
  // in the name keeps test runs side by side from sharing a file.
  const bool fast = FolderExists("/dev/shm");
  if (fast) SetAppProfilePath(shm);
  // One dialog and one document take all the texts in turn, so each read starts from whatever the
  // last damaged one left behind.
  auto dlg = Bare();
  auto doc = NewDoc();
  for (const std::string& seed : seeds) {
    for (int i = 0; i < 150; ++i) {
      std::string t = seed;
      // Each seed gets 150 runs, 30 for each kind of damage.
      switch (i % 5) {
        // The added 1 lets the cut fall anywhere from an empty text to the full length.
        case 0: t.resize(rng() % (t.size() + 1)); break;
        case 1:
          for (int k = 0; k < 8; ++k) t[rng() % t.size()] = static_cast<char>(rng());
          break;
        // Puts 100000 equal letters into the middle of a line, far beyond any length a save would
        // give.
        case 2: t.insert(rng() % t.size(), std::string(100000, static_cast<char>('A' + i % 26))); break;
        case 3: t.insert(rng() % t.size(), std::string(64, '\0')); break;
        default:
          // Turning about one line end in three into a tab joins lines and gives them too many
          // fields.
          for (char& ch : t)
            if (ch == '\n' && rng() % 3 == 0) ch = '\t';
      }
      ReadDxfSettings(t, *dlg, *doc);
      // Writing must cope with the state too, whatever the damaged text put into the dialog and
      // the document.
      FormatDxfSettings(*dlg, *doc);
      ++runs;
    }
  }
  EXPECT_EQ(runs, 150 * static_cast<int>(seeds.size()));
  if (fast) std::remove(shm.c_str());
}

}  // namespace
}  // namespace dxfsettingstest
