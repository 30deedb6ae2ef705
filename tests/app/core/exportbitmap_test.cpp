// The bitmap export of a list of objects: its dialog's sizes and checks,
// the BMP file it writes (the same bytes as camdrive render), and what
// Cancel, a refused size and a failed write leave behind.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/core/exportbitmap.h"
#include "document/orvanedoc.h"
#include "fakes.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/ui/headless_dialog.h"
#include "platform/ui/uihost.h"
#include "resources/gerberio.h"
#include "view/functionregistry.h"
#include "view/orvaneview.h"
#include "view/viewwindow.h"

namespace shelltest {
namespace {

using namespace vorplex;
namespace r = vorplex::res;

// Reads four bytes as a little-endian number, lowest byte first. Each goes through unsigned char,
// because a byte of 0x80 or more in a signed char would fill the upper bits with ones.
uint32_t U32(const std::string& b, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
uint16_t U16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

// Gives each test a document, a view on a headless window and a host that answers dialogs from
// scripts.
class ExportBitmapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::SetHost(&host);
    WriteProfileString("PrefGeneral", "Path", folder.dir + "/");
    doc.OnNewDocument();
    view = std::make_unique<COrvaneView>(&doc, &window);
  }
  void TearDown() override {
    // The view holds pointers to the document and the window, so it goes first, while the host is
    // still set.
    view.reset();
    ui::SetHost(nullptr);
  }
  // A board of two layers: flashes and a track 2 by 1 inches apart.
  std::string Board() {
    folder.Write("top.gbr",
                 "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.0500*%\n%ADD11R,0.0400X0.0200*%\nD10*\nX10000Y10000D03*\n"
                 "X30000Y20000D03*\nD11*\nX10000Y20000D02*\nX30000Y10000D01*\nM02*\n");
    folder.Write("bot.gbr", "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.0300*%\nD10*\nX20000Y15000D03*\nM02*\n");
    doc.m_astrLayerName[1] = folder.Path("top.gbr");
    doc.m_astrLayerName[2] = folder.Path("bot.gbr");
    Import();
    // The quotes between the two paths are meant for a caller that puts the whole string in single
    // quotes: the shell then sees two quoted file names.
    return folder.Path("top.gbr") + "' '" + folder.Path("bot.gbr");
  }
  // As the command line imports: the dialect told by the files.
  void Import() {
    doc.m_bQuickLoad = 1;
    doc.SetNumberFormat(3);
    doc.RunGerberImport();
    doc.m_bQuickLoad = 0;
  }
  // Queues the actions for the next export dialog. This has to happen before the export is called,
  // because the dialog runs modally inside that call.
  void Dialog(std::function<void(ui::HeadlessDialog&)> act) { host.dialogScripts.push_back({r::IDD_EXPORTBITMAP, act}); }

  ProfileFolder folder;
  ui::HeadlessHost host;
  COrvaneDoc doc;
  HeadlessViewWindow window;
  std::unique_ptr<COrvaneView> view;
};

// Tries values just outside and exactly on the limits of 10 and 1000. The width of 2000 and height
// of 1000 are in mils, so 300 dots an inch give 600 by 300 pixels and 100 give a width of 200.
TEST_F(ExportBitmapTest, DialogShowsTheSizesAndChecksTheDpi) {
  WriteProfileString("ExportBitmap", "DPI", "300");
  struct Case {
    const char* dpi;
    bool accepted;
  } cases[] = {{"5", false}, {"1001", false}, {"10", true}, {"1000", true}};
  for (const Case& c : cases) {
    host.messageAnswers.clear();
    // The host keeps messages from earlier rounds, so a refusal is recognised by exactly one more.
    const size_t messages = host.Messages().size();
    std::string x, y, xAfter;
    int colorShown = -1, dpiItems = 0;
    bool ended = false;
    Dialog([&](ui::HeadlessDialog& d) {
      EXPECT_EQ(d.GetCaption(), "Export Bitmap...");
      x = d.GetText(r::IDC_EXPBMP_SIZEX);
      y = d.GetText(r::IDC_EXPBMP_SIZEY);
      colorShown = d.GetCurSel(r::IDC_EXPBMP_COLOR);
      dpiItems = d.GetCount(r::IDC_EXPBMP_DPI);
      d.Type(r::IDC_EXPBMP_DPI, "100");
      d.FocusOn(r::IDC_EXPBMP_COLOR);  // leaving the box recomputes the sizes
      xAfter = d.GetText(r::IDC_EXPBMP_SIZEX);
      d.Select(r::IDC_EXPBMP_COLOR, 0);
      d.Type(r::IDC_EXPBMP_DPI, c.dpi);
      d.Click(ui::IDOK);
      ended = d.Ended();
    });
    CExportBitmap dlg;
    dlg.m_nWidth = 2000;
    dlg.m_nHeight = 1000;
    const int result = dlg.DoModal();
    EXPECT_EQ(x, "X: 600");
    EXPECT_EQ(y, "Y: 300");
    EXPECT_EQ(xAfter, "X: 200");
    EXPECT_EQ(dpiItems, 12);
    // A refused value leaves the dialog open after OK, so it has not ended when the script is
    // through.
    EXPECT_EQ(ended, c.accepted) << c.dpi;
    if (c.accepted) {
      EXPECT_EQ(result, ui::IDOK);
      EXPECT_EQ(dlg.m_nDpi, std::atoi(c.dpi));
      EXPECT_EQ(dlg.m_nColor, 0);
      EXPECT_EQ(GetProfileString("ExportBitmap", "DPI", ""), c.dpi);
      EXPECT_EQ(GetProfileInt("ExportBitmap", "Color", -1), 0);
      // An accepted value was stored as the new default. Putting back 300 and colour lets the next
      // round open with the same sizes.
      WriteProfileString("ExportBitmap", "DPI", "300");
      WriteProfileInt("ExportBitmap", "Color", 1);
    } else {
      EXPECT_NE(result, ui::IDOK);
      ASSERT_EQ(host.Messages().size(), messages + 1) << c.dpi;
      EXPECT_EQ(host.Messages().back(),
                "Invalid DPI (Dots per Inch)\n\nDPI (Dots per Inch) must be between the range of 10 - 1000.");
      // A refused value must not replace the stored one.
      EXPECT_EQ(GetProfileString("ExportBitmap", "DPI", ""), "300");
    }
    EXPECT_EQ(colorShown, 1);
  }
}

// Checks the file dialog's request and the BMP header field by field, then compares the whole file
// with what the command line program renders from the same inputs.
TEST_F(ExportBitmapTest, SelectAllExportEqualsCamdriveRender) {
  const std::string camdrive = std::string(VORPLEX_BIN_DIR) + "/camdrive";
  const std::string inputs = Board();
  const std::string path = folder.Path("board.bmp");
  Dialog([](ui::HeadlessDialog& d) {
    d.Type(r::IDC_EXPBMP_DPI, "300");
    d.Click(ui::IDOK);
  });
  host.fileAnswers.push_back({true, {path}, 1, false});
  ASSERT_TRUE(ExportViewBitmap(*view, doc.m_listBeams));
  ASSERT_EQ(host.fileRequests.size(), 1u);
  EXPECT_EQ(host.fileRequests[0].filter, "Bitmap File(*.bmp)|*.bmp||");
  EXPECT_EQ(host.fileRequests[0].defaultExt, "bmp");
  EXPECT_TRUE(host.fileRequests[0].overwritePrompt);
  EXPECT_FALSE(host.fileRequests[0].open);
  std::string b;
  ASSERT_TRUE(ReadFileBytes(path, b));
  // Guards the fixed offsets read below: a BMP begins with a file header of 14 bytes and an info
  // header of 40, 54 together.
  ASSERT_GT(b.size(), 54u);
  EXPECT_EQ(b.substr(0, 2), "BM");
  EXPECT_EQ(U32(b, 2), b.size());
  EXPECT_EQ(U32(b, 10), 54u);
  EXPECT_EQ(U32(b, 14), 40u);
  const uint32_t w = U32(b, 18), h = U32(b, 22);
  // 2 x 1 inches between the centres, plus the apertures' reach, at 300 dots an inch.
  EXPECT_NEAR(static_cast<double>(w), 2.05 * 300, 2);
  // The outermost centres carry the round aperture of 0.05 inch, which reaches 0.025 inch past
  // them on both sides: 1.05 times 300 is 315 rows.
  EXPECT_NEAR(static_cast<double>(h), 1.05 * 300, 2);
  EXPECT_EQ(U16(b, 26), 1);
  EXPECT_EQ(U16(b, 28), 24);
  EXPECT_EQ(U32(b, 30), 0u);  // BI_RGB
  // Rows of 24-bit pixels are padded to a multiple of four bytes. A width of 615 needs 1845 bytes
  // and takes 1848.
  EXPECT_EQ(U32(b, 34), (w * 3 + 3) / 4 * 4 * h);
  EXPECT_EQ(b.size(), 54 + static_cast<size_t>(U32(b, 34)));
  // A second opinion from ImageMagick, taken only where its identify program is installed.
  if (std::system("command -v identify >/dev/null 2>&1") == 0) {
    EXPECT_EQ(std::system(("identify '" + path + "' >/dev/null").c_str()), 0);
  }
  // The checks above have already run by now; only the comparison is skipped when the program was
  // not built.
  if (!FileExists(camdrive)) GTEST_SKIP() << "no " << camdrive;
  const std::string theirs = folder.Path("render.bmp");
  // Setting XDG_CONFIG_HOME to the test's folder keeps the child process away from the user's own
  // settings.
  const std::string command = "XDG_CONFIG_HOME='" + folder.dir + "' '" + camdrive + "' render '" + inputs +
                              "' --dpi 300 --out '" + theirs + "' >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::string t;
  ASSERT_TRUE(ReadFileBytes(theirs, t));
  EXPECT_TRUE(b == t) << "the export differs from camdrive render --dpi 300";
}

// File > Export > Bitmap as a function: the command starts the selection,
// Select All and Execute hand it to the worker, which writes the same file
// as the worker called on the objects directly.
TEST_F(ExportBitmapTest, ExportBitmapCommandRunsTheWorkerOnTheSelection) {
  Board();
  // Connects the export worker to the menu function; the direct call below does not go through the
  // registry.
  RegisterExportBitmapWork(GetFunctionRegistry());
  const std::string direct = folder.Path("direct.bmp"), menu = folder.Path("menu.bmp");
  // Scripts and file answers are used in the order they are queued: the direct call takes the
  // first pair, the menu command the second.
  for (const std::string& path : {direct, menu}) {
    Dialog([](ui::HeadlessDialog& d) {
      d.Type(r::IDC_EXPBMP_DPI, "200");
      d.Click(ui::IDOK);
    });
    host.fileAnswers.push_back({true, {path}, 1, false});
  }
  ASSERT_TRUE(ExportViewBitmap(*view, doc.m_listBeams));
  CommandState state;
  ASSERT_TRUE(view->UpdateCommand(33011, state));
  EXPECT_TRUE(state.m_bEnabled);
  // Starts the export function, selects everything, then executes it. The order matters, since the
  // last two act on the function that the first one started.
  for (int command : {33011, 32873, 32878}) ASSERT_TRUE(view->ExecuteCommand(command)) << command;
  // Step 0 means that the function has finished and no selection is pending.
  EXPECT_EQ(view->m_nSelectStep, 0);
  std::string a, b;
  ASSERT_TRUE(ReadFileBytes(direct, a));
  ASSERT_TRUE(ReadFileBytes(menu, b));
  EXPECT_GT(a.size(), 54u);
  EXPECT_TRUE(a == b) << "the menu's export differs from the worker's";
}

// Each part stops the export at a later point, and the existing file must keep its contents
// throughout.
TEST_F(ExportBitmapTest, CancelARefusedSizeAndAFailedWriteLeaveNoFile) {
  Board();
  const std::string path = folder.Path("kept.bmp");
  folder.Write("kept.bmp", "the user's file");
  // Cancel in the export dialog: no file dialog, nothing written.
  Dialog([](ui::HeadlessDialog& d) { d.Click(ui::IDCANCEL); });
  EXPECT_FALSE(ExportViewBitmap(*view, doc.m_listBeams));
  EXPECT_TRUE(host.fileRequests.empty());
  // Cancel in the file dialog.
  Dialog([](ui::HeadlessDialog& d) { d.Click(ui::IDOK); });
  // The leading false is the user's Cancel.
  host.fileAnswers.push_back({false, {}, 1, false});
  EXPECT_FALSE(ExportViewBitmap(*view, doc.m_listBeams));
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(path, bytes));
  EXPECT_EQ(bytes, "the user's file");
  // 60 inches at 1000 dots an inch: refused before any bitmap is made.
  folder.Write("wide.gbr", "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.0100*%\nD10*\nX-300000Y0D03*\nX300000Y0D03*\nM02*\n");
  doc.m_astrLayerName[3] = folder.Path("wide.gbr");
  Import();
  Dialog([](ui::HeadlessDialog& d) {
    d.Type(r::IDC_EXPBMP_DPI, "1000");
    d.Click(ui::IDOK);
  });
  host.fileAnswers.push_back({true, {path}, 1, false});
  EXPECT_FALSE(ExportViewBitmap(*view, doc.m_listBeams));
  ASSERT_FALSE(host.Messages().empty());
  // The flashes lie at -30 and +30 inches, and their aperture of 0.01 inch adds half its size at
  // each end: 60.01 inches times 1000 is 60010 pixels.
  EXPECT_NE(host.Messages().back().find("Cannot export the bitmap: a bitmap of 60010 x "), std::string::npos)
      << host.Messages().back();
  ASSERT_TRUE(ReadFileBytes(path, bytes));
  EXPECT_EQ(bytes, "the user's file");
  // A folder that does not exist: the path and the reason, no file.
  doc.m_astrLayerName[3].clear();
  const std::string missing = folder.Path("no/such/folder/x.bmp");
  // Passing only layer 1 leaves out the wide objects still in the document. With them the size
  // would be refused before any write is tried.
  BeamList top;
  for (COrvaneBeam* p : doc.m_listBeams)
    if (p->m_nLayer == 1) top.AddTail(p);
  Dialog([](ui::HeadlessDialog& d) { d.Click(ui::IDOK); });
  host.fileAnswers.push_back({true, {missing}, 1, false});
  EXPECT_FALSE(ExportViewBitmap(*view, top));
  EXPECT_NE(host.Messages().back().find("Cannot write " + missing), std::string::npos) << host.Messages().back();
  EXPECT_FALSE(FileExists(missing));
}

}  // namespace
}  // namespace shelltest

namespace shelltest {
namespace {

using namespace vorplex;

TEST_F(ExportBitmapTest, CopyToClipboardGivesTheWindowAsTheBackBufferHoldsIt) {
  Board();
  view->Invalidate();
  // Draws what Invalidate marked, so the back buffer holds the board before it is copied and
  // compared.
  view->PaintStale();
  ASSERT_TRUE(CopyViewToClipboard(*view));
  ASSERT_EQ(host.clipboardImages.size(), 1u);
  const CBitmap& clip = host.clipboardImages[0];
  const CBitmap& back = view->GetBackBuffer();
  EXPECT_EQ(clip.Width(), 1000);
  EXPECT_EQ(clip.Height(), 700);
  EXPECT_TRUE(clip == back);
  // The board is on it: not every pixel is the background.
  bool marks = false;
  // Stops at the first pixel that is not black. The mask leaves the top byte out, since it is not
  // part of the colour.
  for (int y = 0; y < clip.Height() && !marks; ++y)
    for (int x = 0; x < clip.Width() && !marks; ++x) marks = (clip.Row(y)[x] & 0xFFFFFF) != 0;
  EXPECT_TRUE(marks);
}

}  // namespace
}  // namespace shelltest
