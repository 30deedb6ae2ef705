// The drill export dialogs and commands, driven by scripts on the headless
// host: the layer list, the header preview and its rebuilds, header files,
// the checks of OK and the profile, and the two commands around the writer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/commandtarget.h"
#include "gerber/gerbsetting.h"
#include "nc/drillexport.h"
#include "nc/drillwrite.h"
#include "nc/ncobjects.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "resources/resource.h"
#include "tests/nc/fixture.h"

namespace nctest {
namespace {

using namespace vorplex;
using ui::HeadlessDialog;

// Runs the two export dialogs and the two export commands against a document whose only tool is
// T01. Each test queues its dialog scripts and file dialog answers first, because DoModal and the
// export commands run to their end inside one call and take the queued items as they go. Checks
// inside a script see the open dialog, and checks after the call see what was left in the profile,
// the tool table and the written files. The document's number format differs on purpose from the
// one the dialogs start with, so a mix-up of the two shows in the expected texts.
class DrillExportTest : public NcDocTest {
 protected:
  void SetUp() override {
    NcDocTest::SetUp();
    doc_->m_nIntDigits = 3;
    doc_->m_nUnits = 0;
    doc_->m_nZeroSuppression = 0;
    doc_->m_nCoordMode = 0;
    // Four decimals with three integer digits make the document 3.4, while the dialogs open with
    // 2.3; the restore checks after an export rely on that difference.
    doc_->SetNumberFormat(4);
    doc_->m_dOriginX = doc_->m_dOriginY = 0.0;
    // Sizes are in tenths of a mil: 350 is 35 mils, which the header prints as T01C0.0350.
    Aperture(500, "Round", 350, 350);
    BindTool(1, 500, 350);
    // One path has backslashes and the other slashes, so the layer list must cut the folder off
    // both. Layer 2 stays unnamed, which makes list positions and layer numbers differ.
    NameLayer(1, "C:\\boards\\top.drl", "Drill Top");
    NameLayer(3, "/work/inner.drl", "Drill Top");
  }
  // Queues one reply for the next file dialog. An empty path stands for Cancel, since ok is then
  // false and no path is given.
  void Answer(const std::string& path) {
    ui::FileDialogResult r;
    r.ok = !path.empty();
    if (r.ok) r.paths = {path};
    host_.fileAnswers.push_back(r);
  }
  // Places a flash and marks it as a drill hit, which a plain flash is not. Positions are in mils,
  // so 1000 is one inch.
  COrvaneBeam* Hit(int dcode, int xMils, int yMils, int layer = 1) {
    COrvaneBeam* b = Flash(dcode, layer, xMils, yMils);
    b->m_nNcCode = NcDrillHit;
    return b;
  }
  // A failed read is reported with the path but does not stop the test, so the comparison that
  // follows may fail as well.
  std::string Read(const std::string& path) const {
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(path, bytes)) << path;
    return bytes;
  }
  static std::vector<std::string> Items(HeadlessDialog& d, int id) {
    std::vector<std::string> out;
    for (int i = 0; i < d.GetCount(id); ++i) out.push_back(d.GetItemText(id, i));
    return out;
  }
};

TEST_F(DrillExportTest, AdvancedDialogOpensWithTheLayersAndTheHeaderPreview) {
  Script(res::IDD_DRILL_EXPORT, [this](HeadlessDialog& d) {
    EXPECT_EQ(d.GetCaption(), "Export Drill Data...");
    EXPECT_TRUE(d.IsCentered());
    // The blank first entry means no layer chosen. Layer 3 therefore sits at index 2, and later
    // scripts select by index and not by layer number.
    EXPECT_EQ(Items(d, res::IDC_DRILLEXP_LAYER), (std::vector<std::string>{"", "L1: top.drl", "L3: inner.drl"}));
    EXPECT_EQ(d.GetCurSel(res::IDC_DRILLEXP_LAYER), 0);
    EXPECT_EQ(d.GetText(res::IDC_DRILLEXP_FORMAT), "2.3 Trailing Abs Inch");
    // The format says Trailing because trailing zeros are left out; the header names the zeros
    // that are kept, hence LZ.
    EXPECT_EQ(d.GetText(res::IDC_DRILLEXP_HEADER),
              "G92\r\nM48\r\nINCH,LZ\r\nFMAT,2\r\nT01C0.0350\r\nDETECT,ON\r\n%\r\n");
    EXPECT_EQ(d.GetCheck(res::IDC_DRILLEXP_STEP), 0);
    EXPECT_EQ(d.GetCheck(res::IDC_DRILLEXP_REPORT), 1);
    EXPECT_EQ(d.State(ui::IDOK)->bitmap, res::IDB_OK);
    EXPECT_EQ(d.State(ui::IDCANCEL)->bitmap, res::IDB_CANCEL);
    // OK without a layer stays in the dialog.
    d.Click(ui::IDOK);
    EXPECT_EQ(Messages().back(),
              "No Drill Layer has been Selected!\nPlease Select an Existing Layer for Drill Data Output.");
    d.Click(ui::IDCANCEL);
  });
  CDrillExport dlg;
  EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
  EXPECT_EQ(GetProfileInt("DrillExport", "Lead", -1), -1);  // written only on OK
}

// Both buttons open a nested dialog and then build the header anew, which discards typed text. The
// text is edited before each click so that a missing rebuild would leave the edit visible.
TEST_F(DrillExportTest, UnitsAndToolTableRebuildAnEditedHeader) {
  Script(res::IDD_DRILL_EXPORT, [](HeadlessDialog& d) {
    EXPECT_TRUE(d.Type(res::IDC_DRILLEXP_HEADER, "M48\r\nmine\r\n"));
    d.Click(res::IDC_DRILLEXP_UNITS);
    // The settings dialog chose zero 0 (leading zeros left out): ",TZ".
    EXPECT_EQ(d.GetText(res::IDC_DRILLEXP_FORMAT), "2.3 Leading Abs Inch");
    EXPECT_EQ(d.GetText(res::IDC_DRILLEXP_HEADER),
              "G92\r\nM48\r\nINCH,TZ\r\nFMAT,2\r\nT01C0.0350\r\nDETECT,ON\r\n%\r\n");
    EXPECT_TRUE(d.Type(res::IDC_DRILLEXP_HEADER, "edited"));
    d.Click(res::IDC_DRILLEXP_UNITS);  // zero 2: no zero word
    EXPECT_EQ(d.GetText(res::IDC_DRILLEXP_HEADER), "G92\r\nM48\r\nINCH\r\nFMAT,2\r\nT01C0.0350\r\nDETECT,ON\r\n%\r\n");
    EXPECT_TRUE(d.Type(res::IDC_DRILLEXP_HEADER, "edited again"));
    d.Click(res::IDC_DRILLEXP_TOOLTABLE);  // a tool added in the table
    EXPECT_EQ(d.GetText(res::IDC_DRILLEXP_HEADER),
              "G92\r\nM48\r\nINCH\r\nFMAT,2\r\nT01C0.0350\r\nT02C0.0500\r\nDETECT,ON\r\n%\r\n");
    d.Click(ui::IDCANCEL);
  });
  // The two settings scripts share one dialog id and are used in the order queued: the first Units
  // click gets leading, the second gets none.
  Script(CGerbSetting::IDD, [](HeadlessDialog& d) {
    d.Click(CGerbSetting::IDC_LEADING);
    d.Click(ui::IDOK);
  });
  Script(CGerbSetting::IDD, [](HeadlessDialog& d) {
    d.Click(CGerbSetting::IDC_NONE);
    d.Click(ui::IDOK);
  });
  Script(res::IDD_MILLTABLE, [](HeadlessDialog& d) {
    // Grid rows count from 0, so row 1 is tool 2; 0.05 inch typed there comes back as T02C0.0500
    // in the rebuilt header.
    ASSERT_TRUE(d.TypeCell(res::IDC_MILLTABLE_GRID, 1, 1, "0.05"));
    d.Click(ui::IDOK);
  });
  CDrillExport dlg;
  dlg.DoModal();
}

TEST_F(DrillExportTest, HeaderFilesAreConvertedForTheBox) {
  // With true, a tab becomes five spaces, and the control byte and the byte above ASCII become one
  // space each. Both LF and CRLF end up as CRLF, without doubling the CR. The literal is split
  // after \x01 because the following 1 would otherwise be read as part of the hex escape.
  EXPECT_EQ(NcHeaderFileText("M48\nT\x01" "1\tC\r\nX\xE9\n", true), "M48\r\nT 1     C\r\nX \r\n");
  // With false the high byte is kept. A CR without LF is no line end here and turns into a space.
  EXPECT_EQ(NcHeaderFileText("X\xE9\rY", false), "X\xE9 Y");
  const std::string hdr = Path("my.hdr");
  ASSERT_TRUE(WriteFileAtomic(hdr, "M48\nINCH,LZ\tx\n\xB0%\n"));
  // The three answers serve the three menu calls in order: a readable file, a missing one, and
  // Cancel.
  Answer(hdr);
  Answer(Path("missing.hdr"));
  Answer("");
  Script(res::IDD_DRILL_EXPORT, [&](HeadlessDialog& d) {
    EXPECT_TRUE(d.ChooseMenu(res::IDM_HEADERFILE_OPEN));
    EXPECT_EQ(d.GetText(res::IDC_DRILLEXP_HEADER), "M48\r\nINCH,LZ     x\r\n %\r\n");
    // A depth of zero shows that every wait cursor begun for the load was also ended.
    EXPECT_EQ(host_.waitCursorDepth, 0);
    // A file that cannot be read: the message, the box as it was.
    EXPECT_TRUE(d.ChooseMenu(res::IDM_HEADERFILE_OPEN));
    EXPECT_EQ(Messages().back(), "PLEASE NOTE:\nCannot Open File for Reading!\nFile: " + Path("missing.hdr"));
    EXPECT_EQ(d.GetText(res::IDC_DRILLEXP_HEADER), "M48\r\nINCH,LZ     x\r\n %\r\n");
    // Cancel in the file dialog changes nothing.
    EXPECT_TRUE(d.ChooseMenu(res::IDM_HEADERFILE_OPEN));
    EXPECT_EQ(d.GetText(res::IDC_DRILLEXP_HEADER), "M48\r\nINCH,LZ     x\r\n %\r\n");
    d.Click(ui::IDCANCEL);
  });
  CDrillExport dlg;
  dlg.DoModal();
  // The failed and the cancelled attempt count too, since a request is recorded when the file
  // dialog is shown.
  ASSERT_EQ(host_.fileRequests.size(), 3u);
  EXPECT_EQ(host_.fileRequests[0].filter, "Header File (*.hdr) |*.hdr|All Files(*.*)|*.*||");
  EXPECT_EQ(host_.fileRequests[0].defaultExt, "hdr");
  EXPECT_TRUE(host_.fileRequests[0].open);
  EXPECT_FALSE(host_.fileRequests[0].showReadOnly);
}

TEST_F(DrillExportTest, OkStoresTheSettingsAndTheLayer) {
  Script(res::IDD_DRILL_EXPORT, [](HeadlessDialog& d) {
    // Index 2 is "L3: inner.drl", so the dialog must report layer 3 by reading the number from the
    // text, not by using the index.
    EXPECT_TRUE(d.Select(res::IDC_DRILLEXP_LAYER, 2));
    // Step starts off and Report starts on, so one click on each reverses both defaults and the
    // stored values cannot be mistaken for them.
    d.Click(res::IDC_DRILLEXP_STEP);
    d.Click(res::IDC_DRILLEXP_REPORT);
    d.Click(ui::IDOK);
  });
  CDrillExport dlg;
  ASSERT_EQ(dlg.DoModal(), ui::IDOK);
  EXPECT_EQ(dlg.m_nLayer, 3);
  EXPECT_TRUE(dlg.m_bStepRepeat);
  EXPECT_FALSE(dlg.m_bReport);
  EXPECT_EQ(GetProfileInt("DrillExport", "Step", -1), 1);
  EXPECT_EQ(GetProfileInt("DrillExport", "Report", -1), 0);
  EXPECT_EQ(GetProfileInt("DrillExport", "Lead", -1), 2);
  EXPECT_EQ(GetProfileInt("DrillExport", "Zero", -1), 1);
  // The next dialog opens with them.
  Script(res::IDD_DRILL_EXPORT, [](HeadlessDialog& d) {
    EXPECT_EQ(d.GetCheck(res::IDC_DRILLEXP_STEP), 1);
    EXPECT_EQ(d.GetCheck(res::IDC_DRILLEXP_REPORT), 0);
    d.Click(ui::IDCANCEL);
  });
  CDrillExport again;
  again.DoModal();
}

TEST_F(DrillExportTest, ALayerTextThatDoesNotReadIsASystemError) {
  // Clearing both layers leaves just the blank entry in the list.
  NameLayer(1, "", "");
  NameLayer(3, "", "");
  Script(res::IDD_DRILL_EASY, [this](HeadlessDialog& d) {
    EXPECT_EQ(d.GetCaption(), "Export Drill Data - Basic...");
    EXPECT_EQ(Items(d, res::IDC_DRILLEASY_LAYER), std::vector<std::string>{""});
    d.Click(ui::IDOK);
    EXPECT_EQ(Messages().back(),
              "No Drill Layer has been Selected!\nPlease Select an Existing Layer for Drill Data Output.");
    // This entry has no number after the L, so it passes the check for an empty selection and then
    // fails when the layer number is read. Either message leaves the dialog open, which is why
    // Cancel is still needed.
    d.AddString(res::IDC_DRILLEASY_LAYER, "Layer one");
    EXPECT_TRUE(d.Select(res::IDC_DRILLEASY_LAYER, 1));
    d.Click(ui::IDOK);
    EXPECT_EQ(Messages().back(),
              "System Error\n\nError Processing Drill Layer Information.\nPlease Exit and Try Again!");
    d.Click(ui::IDCANCEL);
  });
  CDrillEasy dlg;
  EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
}

TEST_F(DrillExportTest, AdvancedExportChecksToolsAndTheUserOrder) {
  // A D-code and size of 0 free the slot, and T01 was the only tool bound.
  BindTool(1, 0, 0);
  doc_->OnExportDrillAdvanced();
  EXPECT_EQ(Messages(), std::vector<std::string>{
                            "Export Drill: No Drill Tools have been defined!\n\nPlease Assign Drill Tool(s) before "
                            "proceeding.\n\nRefer to Help for more information."});
  BindTool(1, 500, 350);
  // Mode 2 is the user sort, which needs chosen objects; none are chosen here. No dialog script is
  // queued because both checks end the command before the export dialog.
  doc_->m_nNcOrderMode = 2;
  doc_->OnExportDrillAdvanced();
  EXPECT_EQ(Messages().back(),
            "Export Drill: No objects have been selected for User Sort!\n\nPlease re-select the proper sort/optimize "
            "method and objects if neccessary.");
  EXPECT_TRUE(host_.fileRequests.empty());
}

TEST_F(DrillExportTest, AdvancedExportWritesAbsoluteInTheDialogsFormatAndRestoresTheDocuments) {
  Hit(500, 1000, 2000);
  Hit(500, 1500, 2000);
  doc_->m_nNcOrderMode = 1;
  WriteProfileInt("DrillExport", "Type", 1);  // incremental: stored and shown, never written
  Script(res::IDD_DRILL_EXPORT, [](HeadlessDialog& d) {
    EXPECT_EQ(d.GetText(res::IDC_DRILLEXP_FORMAT), "2.3 Trailing Inc Inch");
    d.Select(res::IDC_DRILLEXP_LAYER, 1);
    d.Click(ui::IDOK);
  });
  const std::string out = Path("top.drl");
  Answer(out);
  doc_->OnExportDrillAdvanced();
  ASSERT_EQ(host_.fileRequests.size(), 1u);
  EXPECT_FALSE(host_.fileRequests[0].open);
  // The suggested name is the layer's file name without folder and extension.
  EXPECT_EQ(host_.fileRequests[0].fileName, "top");
  EXPECT_EQ(host_.fileRequests[0].filter, "Drill Data File(*.drl)|*.drl||");
  EXPECT_EQ(host_.fileRequests[0].defaultExt, "drl");
  EXPECT_TRUE(host_.fileRequests[0].overwritePrompt);
  // In 2.3 format 1.000 inch is 01000, and dropping trailing zeros gives X01; 1.500 gives X015.
  // The second hit omits Y because it has not changed. G90 stands although the profile says
  // incremental.
  EXPECT_EQ(Read(out), "G92\r\nM48\r\nINCH,LZ\r\nFMAT,2\r\nT01C0.0350\r\nDETECT,ON\r\n%\r\n"
                       "G90\r\nT01\r\nX01Y02\r\nX015\r\nM30\r\n");
  EXPECT_TRUE(FileExists(Path("top.rpt")));
  EXPECT_EQ(GetProfileInt("DrillExport", "Type", -1), 1);
  // The export works with the dialog's format for a while, so the document must get its own 3.4
  // format, zero mode and coordinate mode back afterwards.
  EXPECT_EQ(doc_->m_nIntDigits, 3);
  EXPECT_EQ(doc_->m_nDecimals, 4);
  EXPECT_EQ(doc_->m_nZeroSuppression, 0);
  EXPECT_EQ(doc_->m_nCoordMode, 0);
}

TEST_F(DrillExportTest, CancelInTheSaveDialogWritesNothing) {
  Script(res::IDD_DRILL_EXPORT, [](HeadlessDialog& d) {
    d.Select(res::IDC_DRILLEXP_LAYER, 1);
    d.Click(ui::IDOK);
  });
  Answer("");
  doc_->OnExportDrillAdvanced();
  EXPECT_FALSE(FileExists(Path("top.drl")));
  EXPECT_FALSE(FileExists(Path("top.rpt")));
}

TEST_F(DrillExportTest, BasicExportBindsTheFirstFreeToolsToTheLayersFlashes) {
  Aperture(12, "Round", 250, 250);
  Aperture(15, "Square", 400, 400);
  // Slot 2 is explicitly empty, so the first free slot comes right after T01.
  BindTool(2, 0, 0);
  Flash(12, 1, 1000, 1000);   // plain flashes: the basic export writes every flash of a tool
  Flash(15, 1, 2000, 1000);
  Flash(12, 1, 3000, 1000);
  Flash(16, 2, 0, 0);         // another layer: not bound
  Script(res::IDD_DRILL_EASY, [](HeadlessDialog& d) {
    EXPECT_EQ(d.GetText(res::IDC_DRILLEASY_FORMAT), "2.3 Trailing Abs Inch");
    d.Select(res::IDC_DRILLEASY_LAYER, 1);
    d.Click(ui::IDOK);
  });
  const std::string out = Path("basic.drl");
  Answer(out);
  doc_->OnExportDrillBasic();
  EXPECT_EQ(Tool(2).m_nDcode, 12);
  EXPECT_DOUBLE_EQ(Tool(2).m_dSize, 250.0);
  EXPECT_EQ(Tool(3).m_nDcode, 15);
  EXPECT_DOUBLE_EQ(Tool(3).m_dSize, 400.0);
  // The second flash of D-code 12 reuses tool 2, and the flash on layer 2 takes no slot, so tool 4
  // stays free.
  EXPECT_EQ(Tool(4).m_nDcode, 0);
  // T01 is listed in the header because it is in the tool table, but it gets no block in the body
  // since nothing on the layer uses it. After a tool change both coordinates are written again, so
  // T03 starts with X02Y01 although Y is still 1.
  EXPECT_EQ(Read(out), "G92\r\nM48\r\nINCH,LZ\r\nFMAT,2\r\nT01C0.0350\r\nT02C0.0250\r\nT03C0.0400\r\n"
                       "DETECT,ON\r\n%\r\nG90\r\nT02\r\nX03Y01\r\nX01\r\nT03\r\nX02Y01\r\nM30\r\n");
  // Automatic order: the band of y 1 in runs right to left.
  EXPECT_TRUE(FileExists(Path("basic.rpt")));
}

TEST_F(DrillExportTest, CommandsRegisterOnATarget) {
  CommandTarget target;
  RegisterDrillExportCommands(target, *doc_);
  BindTool(1, 0, 0);
  // The result tells that the command was handled, not that a file was written: it is true even
  // though the tool check stops the export.
  EXPECT_TRUE(target.ExecuteCommand(ID_FILE_EXPORT_DRILL_ADVANCED));
  EXPECT_EQ(Messages().size(), 1u);  // the no-tools message
  // The basic command opens its dialog even with an empty tool table, as it binds tools itself
  // once a layer is chosen.
  Script(res::IDD_DRILL_EASY, [](HeadlessDialog& d) { d.Click(ui::IDCANCEL); });
  EXPECT_TRUE(target.ExecuteCommand(ID_FILE_EXPORT_DRILL_BASIC));
  EXPECT_TRUE(host_.fileRequests.empty());
}

}  // namespace
}  // namespace nctest
