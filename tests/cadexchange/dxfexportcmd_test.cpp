// File > Export > DXF... without a screen: the Export DXF dialog's layer
// list, filter and settings, the command from the undefined-aperture
// check to the file, step-and-repeat copies and a document left as it
// was, a cancelled and a failed write.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "shell/commandtarget.h"
#include "cadexchange/dxfexport.h"
#include "document/beam.h"
#include "document/orvanedoc.h"
#include "gerber/undefined.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/ui/headless_dialog.h"
#include "platform/ui/uihost.h"
#include "resources/resource.h"
#include "tests/cadexchange/dxfexport_fixture.h"

namespace vorplex {
namespace {

using dxfexporttest::Count;
using ui::HeadlessDialog;

// Returns the zero-based numbers of the marked list entries. A dialog without the list also gives
// an empty result, so a test that expects no marks should know that the list is there.
std::vector<int> Marked(const HeadlessDialog& d) {
  std::vector<int> out;
  const auto* s = d.State(res::IDC_DXFOUT_LAYERS);
  if (s == nullptr) return out;
  for (size_t i = 0; i < s->marks.size(); ++i)
    if (s->marks[i] != 0) out.push_back(static_cast<int>(i));
  return out;
}

class DxfExportCommandTest : public dxfexporttest::DxfDocTest {
 protected:
  // The base SetUp has to run first, because the command is registered on *doc_. Slots 10 and 11
  // are the two sound apertures that the tests draw with.
  void SetUp() override {
    DxfDocTest::SetUp();
    Slot(10, "Round", 100, 100);
    Slot(11, "Square", 200, 200);
    RegisterDxfExportCommand(target_, *doc_);
  }
  // Makes a two-point path with D10. The argument sr is the index of a step-and-repeat record; the
  // default 0 leaves the path a single object.
  COrvaneBeam* Track(int layer, double x1, double y1, double x2, double y2, int sr = 0) {
    return Path(layer, {{x1, y1, 0, 0}, {x2, y2, 0, 0}}, 10, kBeamRoundPath, 10, 0, "", sr);
  }
  // The file dialog's answer.
  void SaveAs(const std::string& path) {
    // The answer only waits in a queue, so it must be queued before the command runs. A test can
    // also queue one to show that it is never asked for.
    ui::FileDialogResult r;
    r.ok = true;
    r.paths = {path};
    host_.fileAnswers.push_back(r);
  }
  void OnDialog(std::function<void(HeadlessDialog&)> act) {
    // The script is tied to the template id and runs while DoModal has the dialog open, so it must
    // be pushed before that call.
    host_.dialogScripts.push_back({res::IDD_DXFOUT, std::move(act)});
  }
  bool ShownMessage(const std::string& text) const {
    // The host records other things besides messages, hence the test of the kind. The text must
    // match in full.
    for (const auto& s : host_.shown)
      if (s.kind == "message" && s.text == text) return true;
    return false;
  }

  CommandTarget target_;
};

TEST_F(DxfExportCommandTest, DialogPreselectsNamedLayersAndAlwaysTheFirstEntry) {
  struct Case {
    std::vector<int> named;
    std::vector<int> entries;
  };
  // The left lists are layer numbers counted from 1, the right ones list entries counted from 0:
  // layer 3 is entry 2 and layer 50 is entry 49. Entry 0 is expected even where layer 1 has no
  // name.
  const Case cases[] = {{{1, 3}, {0, 2}}, {{3}, {0, 2}}, {{}, {0}}, {{50}, {0, 49}}};
  for (const Case& c : cases) {
    CDXFOut dlg;
    for (int n : c.named) dlg.m_astrLayers[static_cast<size_t>(n)] = "layer" + std::to_string(n);
    std::vector<int> marked;
    std::string first, third;
    // The script only looks and clicks no button, which is why DoModal ends with IDCANCEL below.
    host_.dialogScripts.push_back({res::IDD_DXFOUT, [&](HeadlessDialog& d) {
                                     marked = Marked(d);
                                     first = d.State(res::IDC_DXFOUT_LAYERS)->items.at(0);
                                     third = d.State(res::IDC_DXFOUT_LAYERS)->items.at(2);
                                     EXPECT_EQ(d.State(res::IDC_DXFOUT_LAYERS)->items.size(), 50u);
                                   }});
    EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
    EXPECT_EQ(marked, c.entries);
    // The size is tested first because back() on the empty case would be undefined. In the cases
    // {1, 3} and {3}, layer 3 has a name to show after its prefix.
    EXPECT_EQ(third, c.named.size() && c.named.back() == 3 ? "L3:  layer3" : "L3:  ");
    EXPECT_EQ(first.substr(0, 5), "L1:  ");
  }
}

TEST_F(DxfExportCommandTest, FilterAndLayerFlagsFollowTheControlsWhenTheyAreLeft) {
  CDXFOut dlg;
  dlg.m_astrLayers[1] = "top";
  dlg.m_astrLayers[2] = "bottom";
  // The flags are read from the dialog object itself while it is still open, to see at which
  // moment each control is taken over.
  OnDialog([](HeadlessDialog& d) {
    auto& out = static_cast<CDXFOut&>(d.Dialog());
    EXPECT_EQ(out.m_abLayers[0], 1);
    EXPECT_EQ(out.m_abLayers[1], 1);
    // Comma and blank both separate entries, and a dash makes a range. D-code n is flag n - 10, so
    // 10 sets flag 0, 12 sets flag 2 and 20 sets flag 10, while D11 leaves flag 1 clear.
    d.Type(res::IDC_DXFOUT_FILTER, "10,12-14 20");
    EXPECT_EQ(out.m_abDcodes[0], 0);  // the field has not been left yet
    d.ToggleItem(res::IDC_DXFOUT_LAYERS, 1);  // leaves the filter: it takes effect
    EXPECT_EQ(out.m_abDcodes[0], 1);
    EXPECT_EQ(out.m_abDcodes[2], 1);
    EXPECT_EQ(out.m_abDcodes[10], 1);
    EXPECT_EQ(out.m_abDcodes[1], 0);
    d.FocusOn(res::IDC_DXFOUT_EXPLODE);  // leaves the list: its flags follow
    EXPECT_EQ(out.m_abLayers[1], 0);
    // The end caps choice is the trace value 2 that is checked after the dialog closes.
    d.Click(res::IDC_DXFOUT_ENDCAPS);
    d.Click(ui::IDOK);
  });
  ASSERT_EQ(dlg.DoModal(), ui::IDOK);
  EXPECT_EQ(dlg.m_nTrace, 2);
  EXPECT_EQ(dlg.m_abLayers[0], 1);
  EXPECT_EQ(dlg.m_abLayers[1], 0);
  // The fallback -1 tells a stored value from a missing one. Explode was not touched in the
  // script, so the 1 stored for it is the dialog's default.
  EXPECT_EQ(GetProfileInt("GerberDXFOut", "Trace", -1), 2);
  EXPECT_EQ(GetProfileInt("GerberDXFOut", "Explode", -1), 1);
}

TEST_F(DxfExportCommandTest, SettingsComeFromTheProfile) {
  WriteProfileInt("GerberDXFOut", "Trace", 1);
  // Zero differs from the default of 1, so a cleared box shows that the profile was really read.
  WriteProfileInt("GerberDXFOut", "Explode", 0);
  CDXFOut dlg;
  dlg.m_astrLayers[1] = "top";
  OnDialog([](HeadlessDialog& d) {
    EXPECT_EQ(d.GetCheck(res::IDC_DXFOUT_FILLED), 1);
    EXPECT_EQ(d.GetCheck(res::IDC_DXFOUT_WIDTH), 0);
    EXPECT_EQ(d.GetCheck(res::IDC_DXFOUT_EXPLODE), 0);
    EXPECT_EQ(d.GetCaption(), "Export DXF...");
    EXPECT_EQ(d.GetText(ui::IDOK), "Save...");
    d.Click(ui::IDOK);
  });
  ASSERT_EQ(dlg.DoModal(), ui::IDOK);
  EXPECT_EQ(dlg.m_nTrace, 1);
  EXPECT_EQ(dlg.m_bExplode, 0);
}

TEST_F(DxfExportCommandTest, NoLayerSelectedKeepsTheDialogOpen) {
  CDXFOut dlg;
  dlg.m_astrLayers[2] = "bottom";
  bool stillOpen = false;
  OnDialog([&](HeadlessDialog& d) {
    // Entry 0 is marked from the start and entry 1 because layer 2 has a name. Both must be
    // switched off to get an empty selection.
    d.ToggleItem(res::IDC_DXFOUT_LAYERS, 0);
    d.ToggleItem(res::IDC_DXFOUT_LAYERS, 1);
    EXPECT_TRUE(Marked(d).empty());
    d.Click(ui::IDOK);
    // A refused OK must not end the dialog. The script then stops without another answer, and
    // DoModal returns IDCANCEL.
    stillOpen = !d.Dialog().IsEnded();
  });
  EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
  EXPECT_TRUE(stillOpen);
  EXPECT_TRUE(ShownMessage("PLEASE NOTE:\nNo Layers were Selected for DXF Output!"));
  EXPECT_EQ(GetProfileInt("GerberDXFOut", "Trace", -1), -1);  // nothing stored without OK
}

TEST_F(DxfExportCommandTest, UndefinedApertureStopsTheExportBeforeAnyQuestion) {
  Layer(1, "top");
  // The flash below uses this slot, and its shape name "Undefined" is what sets off the check.
  Slot(12, "Undefined", 0, 0);
  Flash(1, 0.1, 0.1, 12);
  SaveAs(P("never.dxf"));
  // True means that the command was handled, not that a file was written; the failed write at the
  // end of these tests returns true as well.
  ASSERT_TRUE(target_.ExecuteCommand(ID_FILE_EXPORT_DXF));
  bool undefinedShown = false;
  for (const auto& r : host_.dialogs) {
    undefinedShown = undefinedShown || r.templateId == CUndefApt::IDD;
    EXPECT_NE(r.templateId, res::IDD_DXFOUT);
  }
  EXPECT_TRUE(undefinedShown);
  EXPECT_TRUE(host_.fileRequests.empty());
  EXPECT_FALSE(FileExists(P("never.dxf")));
}

TEST_F(DxfExportCommandTest, CommandWritesTheChosenLayersWithoutTheFilteredDcodes) {
  Layer(1, "/boards/top.gbr");
  Layer(2, "bottom.gbr");
  Layer(3, "");  // entry 0 of the list stays selected; an empty layer is never written
  Flash(1, 0.1, 0.1, 10);
  Flash(1, 0.2, 0.1, 11);
  Track(1, 0.0, 0.0, 0.5, 0.0);
  Flash(2, 0.3, 0.3, 10);
  Flash(3, 0.4, 0.4, 10);
  doc_->SetPathName(P("board.cam"));
  OnDialog([](HeadlessDialog& d) {
    // Drops the D11 flash from the top layer, leaving one D10 flash and one track to write.
    d.Type(res::IDC_DXFOUT_FILTER, "11");
    d.ToggleItem(res::IDC_DXFOUT_LAYERS, 1);  // bottom
    d.ToggleItem(res::IDC_DXFOUT_LAYERS, 2);  // the empty layer 3
    // Filled is trace value 1, which the direct run further down has to repeat.
    d.Click(res::IDC_DXFOUT_FILLED);
    d.Click(ui::IDOK);
  });
  SaveAs(P("board.dxf"));
  ASSERT_TRUE(target_.ExecuteCommand(ID_FILE_EXPORT_DXF));
  ASSERT_EQ(host_.fileRequests.size(), 1u);
  const ui::FileDialogRequest& req = host_.fileRequests[0];
  EXPECT_FALSE(req.open);
  EXPECT_EQ(req.defaultExt, "dxf");
  EXPECT_EQ(req.filter, "DXF (*.dxf) |*.dxf||");
  // The proposed name is the document's own, without folder and extension: board.cam gives
  // "board".
  EXPECT_EQ(req.fileName, "board");
  EXPECT_TRUE(req.overwritePrompt);
  const std::string file = Read(P("board.dxf"));
  // A flash is written as an INSERT of a block named after its D-code. A second INSERT would mean
  // that the D11 flash or one from layers 2 and 3 had slipped through.
  EXPECT_EQ(Count(file, "\r\n  0\r\nINSERT\r\n  8\r\ntop\r\n  2\r\nD10\r\n"), 1u);
  EXPECT_EQ(Count(file, "INSERT"), 1u);
  EXPECT_EQ(Count(file, "POLYLINE\r\n  8\r\ntop\r\n"), 1u);
  EXPECT_EQ(file.find("bottom"), std::string::npos);
  EXPECT_EQ(Count(file, "\r\n  0\r\nLAYER\r\n"), 2u);  // "0" and top

  // The same choice through the run itself gives the same bytes.
  DxfExportChoice c;
  // The flags here are indexed by layer number, so 1 is the top layer. In the dialog object the
  // same layer is flag 0.
  c.m_abLayers[1] = 1;
  c.m_abLeftOut = ParseDcodeFilter("11");
  c.m_nTrace = 1;
  c.m_bExplode = 1;
  ASSERT_TRUE(WriteDxfExportFile(*doc_, c, P("direct.dxf")).m_bWritten);
  EXPECT_EQ(Read(P("direct.dxf")), file);
}

// Layers whose names differ only by folder or extension stay apart: the
// dialog lists the names the file will hold, one LAYER row and one layer
// name per document layer.
TEST_F(DxfExportCommandTest, LayersAlikeButForTheExtensionKeepTheirOwnDxfLayers) {
  Layer(1, "/boards/uno/arduino-uno.cmp");
  Layer(2, "/boards/uno/arduino-uno.sol");
  Layer(3, "/a/top.gbr");
  Layer(4, "/b/TOP.gbr");
  Layer(5, "outline.gko");
  for (int l = 1; l <= 5; ++l) Flash(l, 0.1 * l, 0.1, 10);
  const DxfLayerNameTable names = DxfLayerNames(*doc_);
  // The empty first string makes the index equal the layer number. A clash of bare names keeps the
  // extension; names that still clash when case is ignored also get the layer number, as in
  // top.gbr-L3. A name without a clash loses its extension.
  const char* expected[] = {"", "arduino-uno.cmp", "arduino-uno.sol", "top.gbr-L3", "TOP.gbr-L4", "outline"};
  for (int l = 1; l <= 5; ++l) EXPECT_EQ(names[static_cast<size_t>(l)], expected[l]) << l;
  EXPECT_EQ(names[6], "");
  std::vector<std::string> listed;
  OnDialog([&listed](HeadlessDialog& d) {
    if (const auto* st = d.State(res::IDC_DXFOUT_LAYERS)) listed = st->items;
    d.Click(ui::IDOK);
  });
  SaveAs(P("uno.dxf"));
  ASSERT_TRUE(target_.ExecuteCommand(ID_FILE_EXPORT_DXF));
  for (int l = 1; l <= 5; ++l) {
    const std::string name = expected[l];
    // The entries carry a prefix such as "L1:  ", so the name is searched for inside the item.
    EXPECT_NE(std::find_if(listed.begin(), listed.end(),
                           [&](const std::string& item) { return item.find(name) != std::string::npos; }),
              listed.end())
        << name;
  }
  const std::string file = Read(P("uno.dxf"));
  EXPECT_EQ(Count(file, "\r\n  0\r\nLAYER\r\n"), 6u);  // "0" and the five
  for (int l = 1; l <= 5; ++l) {
    // The line end after the name makes the match exact, so a longer name with the same beginning
    // is not counted.
    EXPECT_EQ(Count(file, "\r\n  0\r\nLAYER\r\n  2\r\n" + std::string(expected[l]) + "\r\n"), 1u) << expected[l];
    EXPECT_EQ(Count(file, "INSERT\r\n  8\r\n" + std::string(expected[l]) + "\r\n"), 1u) << expected[l];
  }
}

// A 2 x 3 block: six copies of each of its objects, 0.5 in and 0.25 in
// apart; the document is not changed by the export.
TEST_F(DxfExportCommandTest, StepAndRepeatBlocksAreWrittenAsCopiesAndTheDocumentStaysAsItWas) {
  Layer(1, "top");
  // Record 0 is a filler, since index 0 means no step and repeat. The block pushed next becomes
  // record 1, the index given to the flash and the track.
  doc_->m_astrStepRepeat.resize(1);
  doc_->m_astrStepRepeat.push_back("1,2,3,0.5,0.25");
  Flash(1, 0.1, 0.1, 10, 1);
  Track(1, 0.0, 0.0, 0.05, 0.0, 1);
  Flash(1, 2.0, 2.0, 10);
  doc_->UpdateStepRepeatRecord(1);
  doc_->RecalcExtents();
  doc_->SetModifiedFlag(false);
  ASSERT_TRUE(doc_->OnSaveDocument(P("before.cam")));
  // The flag is cleared again after the save, so that the check after the export speaks for the
  // export alone.
  doc_->SetModifiedFlag(false);
  const int objects = doc_->m_listBeams.GetCount();

  DxfExportChoice c;
  c.m_abLayers[1] = 1;
  c.m_nTrace = 0;
  const DxfExportResult r = WriteDxfExportFile(*doc_, c, P("sr.dxf"));
  ASSERT_TRUE(r.m_bWritten);
  // Six copies of the flash, six of the track and the one flash outside the block make 13. The
  // INSERT count is 7 for the same reason.
  EXPECT_EQ(r.m_nObjects, 13);
  const std::string file = Read(P("sr.dxf"));
  EXPECT_EQ(Count(file, "INSERT"), 7u);
  EXPECT_EQ(Count(file, "POLYLINE\r\n  8\r\ntop"), 6u);
  for (const char* x : {"0.100000", "0.600000"})
    for (const char* y : {"0.100000", "0.350000", "0.600000"})
      EXPECT_NE(file.find(std::string("D10\r\n 10\r\n") + x + "\r\n 20\r\n" + y + "\r\n"), std::string::npos)
          << x << "," << y;

  EXPECT_FALSE(doc_->IsModified());
  EXPECT_EQ(doc_->m_listBeams.GetCount(), objects);
  ASSERT_TRUE(doc_->OnSaveDocument(P("after.cam")));
  EXPECT_EQ(Read(P("after.cam")), Read(P("before.cam")));
}

TEST_F(DxfExportCommandTest, CancelInTheProgressWindowWritesNothingAndKeepsTheOldFile) {
  Layer(1, "top");
  for (int i = 0; i < 20; ++i) Flash(1, 0.01 * i, 0.0, 10);
  ASSERT_TRUE(WriteFileAtomic(P("keep.dxf"), "old drawing\r\n"));
  // The click comes at the third pump, early enough that not all of the 20 flashes have been
  // handled.
  host_.ClickAtPump(3, res::IDD_PROGRESS, res::IDC_PROGRESS_CANCEL);
  DxfExportChoice c;
  c.m_abLayers[1] = 1;
  const DxfExportResult r = WriteDxfExportFile(*doc_, c, P("keep.dxf"));
  EXPECT_TRUE(r.m_bCancelled);
  EXPECT_FALSE(r.m_bWritten);
  EXPECT_LT(r.m_nObjects, 20);
  EXPECT_EQ(Read(P("keep.dxf")), "old drawing\r\n");
  // The filter accepts every entry, so a leftover temporary file would show up here.
  const std::vector<std::string> left = FolderEntries(dir_, [](const std::string&) { return true; });
  EXPECT_EQ(left, (std::vector<std::string>{"keep.dxf", "Vorplex.ini"}));
}

TEST_F(DxfExportCommandTest, AFileThatCannotBeWrittenIsReportedWithItsPath) {
  Layer(1, "top");
  Flash(1, 0.1, 0.1, 10);
  OnDialog([](HeadlessDialog& d) { d.Click(ui::IDOK); });
  const std::string path = P("no-such-folder/out.dxf");
  SaveAs(path);
  ASSERT_TRUE(target_.ExecuteCommand(ID_FILE_EXPORT_DXF));
  ASSERT_FALSE(host_.Messages().empty());
  const std::string prefix = "PLEASE NOTE:\nCannot Open File for DXF Output!\nFile: " + path + "\n";
  // Only the beginning is compared, because the reason that follows comes from the failure itself.
  EXPECT_EQ(host_.Messages().back().substr(0, prefix.size()), prefix);
  EXPECT_GT(host_.Messages().back().size(), prefix.size());  // and the reason
  EXPECT_FALSE(FileExists(path));
}

}  // namespace
}  // namespace vorplex
